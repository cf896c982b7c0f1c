#pragma once

#include <omp.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ov {

// One T per OpenMP worker thread, for scratch state that a parallel loop's rows reuse: a row
// takes that of the thread it runs on. What a row computes must not depend on what an earlier
// row of the same thread left there, so the result never depends on the number of threads.
template <class T>
class PerThread {
public:
    explicit PerThread(const T& initial) : items_(static_cast<size_t>(std::max(1, omp_get_max_threads())), initial) {}

    T& ofThisThread() { return items_[static_cast<size_t>(omp_get_thread_num())]; }

private:
    std::vector<T> items_;
};

}  // namespace ov
