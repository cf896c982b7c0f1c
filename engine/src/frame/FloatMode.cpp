/*
 * Sets the SSE control register's flush-to-zero and denormals-are-zero bits on SSE2 builds;
 * otherwise does nothing.
 */
#include "frame/FloatMode.h"

#ifdef __SSE2__
#include <xmmintrin.h>
#endif

namespace ov {

void enableFlushToZero() noexcept
{
#ifdef __SSE2__
    constexpr unsigned kFlushToZero = 0x8000;
    constexpr unsigned kDenormalsAreZero = 0x0040;
    _mm_setcsr(_mm_getcsr() | kFlushToZero | kDenormalsAreZero);
#endif
}

}  // namespace ov
