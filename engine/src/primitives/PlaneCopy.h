#pragma once

#include <cstring>

#include "primitives/PlaneView.h"

namespace ov {

// Copies the source region into the destination region of the same size, row by row.
template <class T>
void copyPlane(PlaneView<const T> src, PlaneView<T> dst) noexcept
{
    if (src.width <= 0)
        return;
    const size_t rowBytes = static_cast<size_t>(src.width) * sizeof(T);
    for (int32_t y = 0; y < src.height; ++y)
        std::memcpy(dst.row(y), src.row(y), rowBytes);
}

}  // namespace ov
