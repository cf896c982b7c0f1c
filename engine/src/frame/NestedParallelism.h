#pragma once

#include <omp.h>

namespace ov {

// Whether a parallel loop started here would run on the calling thread alone: inside a
// parallel region when nested regions are not active (the default), or with one thread.
inline bool parallelLoopsRunSerially() noexcept
{
    return omp_get_active_level() >= omp_get_max_active_levels() || omp_get_max_threads() == 1;
}

}  // namespace ov
