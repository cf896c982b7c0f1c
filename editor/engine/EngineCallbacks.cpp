/*
 * Implements the engine's C callbacks: progress forwarding with a stop check, and C-heap
 * allocation and release.
 */
#include "engine/EngineCallbacks.h"

#include <cstdlib>
#include <type_traits>

#include "core/Trace.h"
#include "engine/ComputationStop.h"
#include "engine/ProgressHost.h"
#include "ovibrevinor30.h"

// These asserts fail the build if a definition stops matching the engine header's callback type.
static_assert(std::is_same_v<decltype(&progressProc), ProgressCallback>);
static_assert(std::is_same_v<decltype(&memAllocProc), AllocCallback>);
static_assert(std::is_same_v<decltype(&memFreeProc), FreeCallback>);

extern "C" {

int32_t progressProc(int32_t done, int32_t total, void* user)
{
    // The events served while the progress shows may be the news that stops the run.
    if (user && !ov::computationsStopped())
        static_cast<ProgressHost*>(user)->showProgress(done, total);
    // Checked again after showProgress, because events it serves may stop the run; 0 then makes
    // the engine cancel.
    return ov::computationsStopped() ? 0 : 1;
}

void* memAllocProc(int32_t size, void* /*user*/)
{
    if (size < 0)
        return nullptr;
    return std::malloc(std::size_t(size));
}

void memFreeProc(void* block, void* /*user*/)
{
    traceAddr("OQ-memFreeProc, free buffer_p", block);
    std::free(block);
}
}
