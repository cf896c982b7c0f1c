#pragma once

#include <cstring>

#include "frame/ParallelRows.h"
#include "primitives/PlaneView.h"

namespace ov {

// Copies the source region into the destination region of the same size, the rows shared among
// the worker threads.
template <class T>
void copyPlane(PlaneView<const T> src, PlaneView<T> dst) noexcept
{
    if (src.width <= 0)
        return;
    const size_t rowBytes = static_cast<size_t>(src.width) * sizeof(T);
    parallelRows(src.height, [&](int32_t y) noexcept { std::memcpy(dst.row(y), src.row(y), rowBytes); });
}

}  // namespace ov
