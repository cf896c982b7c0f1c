#pragma once

#include <cstdint>
#include <type_traits>

namespace ov {

// Runs body(y) for y = 0 ... count - 1 on the OpenMP worker threads, the rows divided
// statically into one contiguous block per thread. The body must be noexcept: an exception
// must not leave an OpenMP region. Each row's work must not depend on which thread runs it,
// so the result never depends on the number of threads.
template <class Body>
void parallelRows(int32_t count, Body&& body) noexcept
{
    static_assert(std::is_nothrow_invocable_v<Body&, int32_t>, "the row body must be noexcept");
#pragma omp parallel for schedule(static)
    for (int32_t y = 0; y < count; ++y)
        body(y);
}

}  // namespace ov
