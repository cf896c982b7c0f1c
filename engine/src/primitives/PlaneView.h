#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "image/Img.h"

namespace ov {

// What a primitive works on: the first pixel of a single-channel region, its row step in
// bytes and its size. Row addresses are computed in ptrdiff_t.
template <class T>
struct PlaneView {
    T* data;
    ptrdiff_t step;
    int32_t width;
    int32_t height;

    T* row(int32_t y) const
    {
        using Byte = std::conditional_t<std::is_const_v<T>, const uint8_t, uint8_t>;
        return reinterpret_cast<T*>(reinterpret_cast<Byte*>(data) + static_cast<ptrdiff_t>(y) * step);
    }

    operator PlaneView<const T>() const requires(!std::is_const_v<T>) { return {data, step, width, height}; }
};

// The region of interest of a plane.
template <class T>
PlaneView<T> roiView(const GIMG<T>& image)
{
    return {image.data, image.step, image.roiWidth, image.roiHeight};
}

}  // namespace ov
