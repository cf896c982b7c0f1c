#include "primitives/ChannelConversion.h"

#include "frame/SaturatingCast.h"
#include "primitives/SampleAccess.h"

namespace ov {

template <class S>
void widenChannel(const InterleavedChannel<const uint8_t>& src, PlaneView<float> dst) noexcept
{
    const ptrdiff_t pixelBytes = static_cast<ptrdiff_t>(src.samplesPerPixel) * static_cast<ptrdiff_t>(sizeof(S));
    for (int32_t y = 0; y < dst.height; ++y) {
        const uint8_t* s = src.first + static_cast<ptrdiff_t>(y) * src.rowBytes;
        float* d = dst.row(y);
        for (int32_t x = 0; x < dst.width; ++x)
            d[x] = static_cast<float>(loadSample<S>(s + x * pixelBytes));
    }
}

template <class S>
void narrowChannel(PlaneView<const float> src, const InterleavedChannel<uint8_t>& dst, S maxValue) noexcept
{
    const ptrdiff_t pixelBytes = static_cast<ptrdiff_t>(dst.samplesPerPixel) * static_cast<ptrdiff_t>(sizeof(S));
    for (int32_t y = 0; y < src.height; ++y) {
        const float* s = src.row(y);
        uint8_t* d = dst.first + static_cast<ptrdiff_t>(y) * dst.rowBytes;
        for (int32_t x = 0; x < src.width; ++x) {
            const S v = saturatingRound<S>(s[x]);
            storeSample<S>(d + x * pixelBytes, v < maxValue ? v : maxValue);
        }
    }
}

template void widenChannel<uint8_t>(const InterleavedChannel<const uint8_t>&, PlaneView<float>) noexcept;
template void widenChannel<uint16_t>(const InterleavedChannel<const uint8_t>&, PlaneView<float>) noexcept;
template void narrowChannel<uint8_t>(PlaneView<const float>, const InterleavedChannel<uint8_t>&, uint8_t) noexcept;
template void narrowChannel<uint16_t>(PlaneView<const float>, const InterleavedChannel<uint8_t>&, uint16_t) noexcept;

namespace {

// The rows of a plane of bytes and a float plane of one size, with `convert` applied sample by
// sample; contiguous rows, so that the loops vectorise.
template <class From, class To, class Convert>
void convertRows(PlaneView<const From> src, PlaneView<To> dst, Convert convert) noexcept
{
    for (int32_t y = 0; y < src.height; ++y) {
        const From* s = src.row(y);
        To* d = dst.row(y);
        for (int32_t x = 0; x < src.width; ++x)
            d[x] = convert(s[x]);
    }
}

// v rounded to nearest with ties to even and saturated to 0 ... 255, NaN giving 0: the value of
// saturatingRound<uint8_t>, in a form that vectorises (the comparisons take NaN to 0).
inline uint8_t roundToByte(float v) noexcept
{
    constexpr float kMagic = 12582912.0f;  // 1.5 * 2^23: adding and subtracting it rounds exactly
    v = v > 0.0f ? v : 0.0f;
    v = v < 255.0f ? v : 255.0f;
    return static_cast<uint8_t>(static_cast<int32_t>((v + kMagic) - kMagic));
}

}  // namespace

void narrowPlane(PlaneView<const float> src, PlaneView<uint8_t> dst) noexcept
{
    convertRows(src, dst, [](float v) { return roundToByte(v); });
}

void widenPlane(PlaneView<const uint8_t> src, PlaneView<float> dst) noexcept
{
    convertRows(src, dst, [](uint8_t v) { return static_cast<float>(v); });
}

void scaleToBytes(PlaneView<const float> src, float scale, PlaneView<uint8_t> dst) noexcept
{
    convertRows(src, dst, [scale](float v) { return roundToByte(v * scale); });
}

void scaleFromBytes(PlaneView<const uint8_t> src, float scale, PlaneView<float> dst) noexcept
{
    convertRows(src, dst, [scale](uint8_t v) { return static_cast<float>(v) * scale; });
}

}  // namespace ov
