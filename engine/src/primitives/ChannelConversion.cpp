/*
 * Moves samples between interleaved host channels or byte planes and float planes. widenChannel
 * and narrowChannel process host rows through parallelRows, stepping samplesPerPixel samples per
 * pixel and touching only the addressed channel. Byte-plane widening goes through combineSamples.
 * Byte-plane narrowing goes through roundRowsToBytes, which rounds in chunks with roundToRange.
 */
#include "primitives/ChannelConversion.h"

#include "frame/ParallelRows.h"
#include "frame/SaturatingCast.h"
#include "primitives/PlaneLoops.h"
#include "primitives/SampleAccess.h"
#include "primitives/SampleRounding.h"

#include <algorithm>

namespace ov {

template <class S>
void widenChannel(const InterleavedChannel<const uint8_t>& src, PlaneView<float> dst) noexcept
{
    // The bytes from one pixel's sample to the next; e.g. three two-byte samples per pixel give 6.
    const ptrdiff_t pixelBytes = static_cast<ptrdiff_t>(src.samplesPerPixel) * static_cast<ptrdiff_t>(sizeof(S));
    parallelRows(dst.height, [&](int32_t y) noexcept {
        const uint8_t* s = src.first + static_cast<ptrdiff_t>(y) * src.rowBytes;
        float* d = dst.row(y);
        for (int32_t x = 0; x < dst.width; ++x)
            d[x] = static_cast<float>(loadSample<S>(s + x * pixelBytes));
    });
}

template <class S>
void narrowChannel(PlaneView<const float> src, const InterleavedChannel<uint8_t>& dst, S maxValue) noexcept
{
    const ptrdiff_t pixelBytes = static_cast<ptrdiff_t>(dst.samplesPerPixel) * static_cast<ptrdiff_t>(sizeof(S));
    parallelRows(src.height, [&](int32_t y) noexcept {
        const float* s = src.row(y);
        uint8_t* d = dst.first + static_cast<ptrdiff_t>(y) * dst.rowBytes;
        for (int32_t x = 0; x < src.width; ++x) {
            // The cap matters for 16 bits: a plane value of 40000 fits uint16_t after rounding and
            // is then cut to 32768.
            const S v = saturatingRound<S>(s[x]);
            storeSample<S>(d + x * pixelBytes, v < maxValue ? v : maxValue);
        }
    });
}

// The template bodies live in this file, so other files can use them only for these two sample
// types.
template void widenChannel<uint8_t>(const InterleavedChannel<const uint8_t>&, PlaneView<float>) noexcept;
template void widenChannel<uint16_t>(const InterleavedChannel<const uint8_t>&, PlaneView<float>) noexcept;
template void narrowChannel<uint8_t>(PlaneView<const float>, const InterleavedChannel<uint8_t>&, uint8_t) noexcept;
template void narrowChannel<uint16_t>(PlaneView<const float>, const InterleavedChannel<uint8_t>&, uint16_t) noexcept;

namespace {

// Each row of src times scale (one single-precision product; none when scale is 1), rounded and
// saturated to bytes, a chunk of samples at a time.
void roundRowsToBytes(PlaneView<const float> src, float scale, PlaneView<uint8_t> dst) noexcept
{
    constexpr int32_t kChunk = 256;
    // Fixed-size stack buffers; a row of width 600 is handled as chunks of 256, 256 and 88
    // samples.
    float scaled[kChunk];
    int32_t rounded[kChunk];
    for (int32_t y = 0; y < src.height; ++y) {
        const float* s = src.row(y);
        uint8_t* d = dst.row(y);
        for (int32_t first = 0; first < src.width; first += kChunk) {
            const int32_t n = std::min(kChunk, src.width - first);
            const float* in = s + first;
            // With scale 1 the source is rounded directly, skipping the copy, so narrowPlane
            // performs no multiplication.
            if (scale != 1.0f) {
                for (int32_t j = 0; j < n; ++j)
                    scaled[j] = in[j] * scale;
                in = scaled;
            }
            // Rounds the n values with 255 as the upper bound, so each result is stored as a byte
            // unchanged below.
            roundToRange(in, n, 255.0f, rounded);
            for (int32_t j = 0; j < n; ++j)
                d[first + j] = static_cast<uint8_t>(rounded[j]);
        }
    }
}

}  // namespace

void narrowPlane(PlaneView<const float> src, PlaneView<uint8_t> dst) noexcept { roundRowsToBytes(src, 1.0f, dst); }

void widenPlane(PlaneView<const uint8_t> src, PlaneView<float> dst) noexcept
{
    // The destination's old value is ignored; each byte converts to float exactly.
    combineSamples(src, dst, [](uint8_t v, float) { return static_cast<float>(v); });
}

void scaleToBytes(PlaneView<const float> src, float scale, PlaneView<uint8_t> dst) noexcept
{
    roundRowsToBytes(src, scale, dst);
}

void scaleFromBytes(PlaneView<const uint8_t> src, float scale, PlaneView<float> dst) noexcept
{
    combineSamples(src, dst, [scale](uint8_t v, float) { return static_cast<float>(v) * scale; });
}

}  // namespace ov
