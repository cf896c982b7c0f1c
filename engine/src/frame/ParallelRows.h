#pragma once

#include <cstdint>
#include <type_traits>

namespace ov {

// Rows below which a loop stays on the calling thread: waking the workers costs more than such
// a loop, and far more when the machine is busy.
inline constexpr int32_t kRowsWorthThreads = 32;

// Runs body(y) for y = 0 ... count - 1 on the OpenMP worker threads, the rows divided
// statically into one contiguous block per thread (on the calling thread alone below
// kRowsWorthThreads rows). The body must be noexcept: an exception must not leave an OpenMP
// region. Each row's work must not depend on which thread runs it, so the result never
// depends on the number of threads.
template <class Body>
void parallelRows(int32_t count, Body&& body) noexcept
{
    static_assert(std::is_nothrow_invocable_v<Body&, int32_t>, "the row body must be noexcept");
#pragma omp parallel for schedule(static) if (count >= kRowsWorthThreads)
    for (int32_t y = 0; y < count; ++y)
        body(y);
}

}  // namespace ov
