#pragma once

#include <cstddef>
#include <cstdint>

#include "primitives/PlaneView.h"

namespace ov {

// One channel of interleaved host rows: the address of the channel's sample in the region's
// top-left pixel, the row byte count and the samples per pixel. S is the sample type
// (uint8_t or uint16_t); samples may lie at any byte address.
template <class Byte>
struct InterleavedChannel {
    Byte* first;
    ptrdiff_t rowBytes;
    int32_t samplesPerPixel;
};

// Extracts the channel and widens it, exactly, into the plane (the region is the plane's size).
template <class S>
void widenChannel(const InterleavedChannel<const uint8_t>& src, PlaneView<float> dst) noexcept;

// Narrows the plane into the channel: rounded to nearest with ties to even, values below 0
// (and NaN) become 0, values at or above maxValue become maxValue. The pixels' other samples
// are left as they were.
template <class S>
void narrowChannel(PlaneView<const float> src, const InterleavedChannel<uint8_t>& dst, S maxValue) noexcept;

// The same on a plane of bytes: dst = src rounded to nearest with ties to even and saturated
// to 0 ... 255 (NaN gives 0), and its exact widening back.
void narrowPlane(PlaneView<const float> src, PlaneView<uint8_t> dst) noexcept;
void widenPlane(PlaneView<const uint8_t> src, PlaneView<float> dst) noexcept;

// A float plane to bytes and back with a scale in the same pass: dst = src x scale (one
// single-precision product) rounded and saturated as narrowPlane does, and dst = src x scale
// from the exact widening. Each gives the bytes and floats that multiplyC and narrowPlane, or
// widenPlane and multiplyC, give one after the other.
void scaleToBytes(PlaneView<const float> src, float scale, PlaneView<uint8_t> dst) noexcept;
void scaleFromBytes(PlaneView<const uint8_t> src, float scale, PlaneView<float> dst) noexcept;

}  // namespace ov
