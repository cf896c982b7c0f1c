#pragma once

#include <exception>
#include <vector>

namespace ov {

// Runs body(i) for i = 0 ... count - 1 on the OpenMP worker threads, one index at a time.
// An exception must not leave an OpenMP region (it would end the process), so each
// iteration's failure is caught and kept; after the loop the failure of the lowest failing
// index is raised again on the calling thread. Every iteration runs even when another one
// failed, so which failure comes out never depends on the number of threads.
template <class Body>
void parallelFor(int count, Body&& body)
{
    if (count <= 0)
        return;
    std::vector<std::exception_ptr> failures(static_cast<size_t>(count));
#pragma omp parallel for schedule(dynamic, 1)
    for (int i = 0; i < count; ++i) {
        try {
            body(i);
        } catch (...) {
            failures[static_cast<size_t>(i)] = std::current_exception();
        }
    }
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

// The three colour planes of a tile.
inline constexpr int kPlaneCount = 3;

}  // namespace ov
