// What happens when the library is loaded, and the two set-up exports.

#include <type_traits>

#include "frame/FloatMode.h"
#include "ovibrevinor30.h"

namespace {

// Runs when the library is loaded (dlopen), on the loading thread: switches that thread to
// flush-to-zero and denormals-are-zero. Kept in the same file as exports so that it is always
// linked in. Our own primitives need no processor-specific set-up at load.
//
// On Linux a new thread inherits the floating-point mode (MXCSR) of the thread that creates
// it. OpenMP creates its worker pool at the first parallel region, from the thread that calls
// the engine, after the load; so the workers run in this mode too, and every engine thread
// shares one mode. We accept this: results then never depend on which thread runs which
// plane, and the effect on 8-bit and 16-bit output is nil in practice.
__attribute__((constructor)) void onLibraryLoad() { ov::enableFlushToZero(); }

}  // namespace

extern "C" {

OV_EXPORT int32_t ovSetupLib(int32_t /*unused*/) { return 0; }

OV_EXPORT int32_t setDebugTrace(void) { return 0; }

}  // extern "C"

static_assert(std::is_same_v<decltype(&ovSetupLib), OvSetupLibFunc>);
static_assert(std::is_same_v<decltype(&setDebugTrace), SetDebugTraceFunc>);
