// The three callbacks the editor hands to the engine in every PSFilterJob. They run on the
// thread that called the engine, the GUI thread.
#pragma once

#include <cstdint>

extern "C" {

// Calls showProgress(done, total) of the window in user (a ProgressHost*) and returns 1, or 0 (the
// engine stops at its next tile) once the run's computations are stopped (ComputationStop): the
// user never cancels an engine run, a run whose host is gone does.
int32_t progressProc(int32_t done, int32_t total, void* user);

// A block of size bytes from the C heap, or null (also for a negative size).
void* memAllocProc(int32_t size, void* user);

// Writes the trace line "OQ-memFreeProc, free buffer_p" with the block, then frees it.
void memFreeProc(void* block, void* user);
}
