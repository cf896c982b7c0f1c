/*
 * Replicates edge pixels into the outer bands of a plane. Both the float and the 8-bit entry
 * points wrap their data in a PlaneView and hand it to one template.
 */
#include "utils/ReplicateBorder.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "primitives/PlaneView.h"

namespace ov {

namespace {

template <class T>
void replicateBands(PlaneView<T> plane, int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept
{
    const int32_t w = plane.width;
    const int32_t h = plane.height;
    // A negative width gives zero bytes per row, so the row copies do nothing.
    const size_t rowBytes = static_cast<size_t>(w > 0 ? w : 0) * sizeof(T);
    // Rows are copied before columns. The column pass then also runs over the copied top and
    // bottom rows, so the corner blocks take the inner corner pixel.
    for (int32_t y = 0; y < top; ++y)
        std::memcpy(plane.row(y), plane.row(top), rowBytes);
    for (int32_t y = h - bottom; y < h; ++y)
        std::memcpy(plane.row(y), plane.row(h - bottom - 1), rowBytes);
    for (int32_t y = 0; y < h; ++y) {
        T* row = plane.row(y);
        // The row loops skip non-positive bands by their bounds; the column fills need these
        // explicit checks.
        if (left > 0)
            std::fill(row, row + left, row[left]);
        if (right > 0)
            std::fill(row + (w - right), row + w, row[w - right - 1]);
    }
}

}  // namespace

void replicateBorder(GIMG<float>& plane, int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept
{
    replicateBands(roiView(plane), left, top, right, bottom);
}

void replicateBorder8u(uint8_t* data, int32_t step, int32_t width, int32_t height, int32_t top, int32_t bottom,
                       int32_t left, int32_t right) noexcept
{
    // The 8-bit entry point receives its bands as top, bottom, left, right and passes them on as
    // left, top, right, bottom.
    replicateBands(PlaneView<uint8_t>{data, step, width, height}, left, top, right, bottom);
}

}  // namespace ov
