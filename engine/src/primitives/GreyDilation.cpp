#include "primitives/GreyDilation.h"

#include <algorithm>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "primitives/WorkBuffer.h"

namespace ov {

namespace {

// The plane with r replicated pixels on every side, rows of w + 2r bytes.
struct PaddedPlane {
    PaddedPlane(PlaneView<const uint8_t> src, int32_t r)
        : width(static_cast<size_t>(src.width) + 2 * static_cast<size_t>(r)),
          buffer(width * (static_cast<size_t>(src.height) + 2 * static_cast<size_t>(r)))
    {
        for (int32_t y = -r; y < src.height + r; ++y) {
            const uint8_t* from = src.row(std::min(std::max(y, 0), src.height - 1));
            uint8_t* to = row(y + r);
            std::memset(to, from[0], static_cast<size_t>(r));
            std::memcpy(to + r, from, static_cast<size_t>(src.width));
            std::memset(to + r + src.width, from[src.width - 1], static_cast<size_t>(r));
        }
    }

    uint8_t* row(int32_t y) const { return buffer.bytes().data() + static_cast<size_t>(y) * width; }

    size_t width;
    WorkBuffer buffer;
};

// acc = max(acc, saturate(src + e)) over one row; e > -255.
void dilateRow(const uint8_t* __restrict src, int32_t e, uint8_t* __restrict acc, int32_t w)
{
    int32_t x = 0;
    if (e <= 0) {
        const auto drop = static_cast<uint8_t>(-e);
#ifdef __SSE2__
        const __m128i dropVector = _mm_set1_epi8(static_cast<char>(drop));
        for (; x + 16 <= w; x += 16) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(acc + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(acc + x), _mm_max_epu8(a, _mm_subs_epu8(s, dropVector)));
        }
#endif
        for (; x < w; ++x) {
            const uint8_t v = src[x] > drop ? static_cast<uint8_t>(src[x] - drop) : uint8_t{0};
            acc[x] = std::max(acc[x], v);
        }
    } else {
        const auto rise = static_cast<uint8_t>(std::min(e, 255));
#ifdef __SSE2__
        const __m128i riseVector = _mm_set1_epi8(static_cast<char>(rise));
        for (; x + 16 <= w; x += 16) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(acc + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(acc + x), _mm_max_epu8(a, _mm_adds_epu8(s, riseVector)));
        }
#endif
        for (; x < w; ++x) {
            const int32_t v = std::min(src[x] + rise, 255);
            acc[x] = std::max(acc[x], static_cast<uint8_t>(v));
        }
    }
}

}  // namespace

void greyDilate(PlaneView<const uint8_t> src, PlaneView<uint8_t> dst, const StructuringElement& element)
{
    const int32_t w = src.width;
    const int32_t h = src.height;
    if (w <= 0 || h <= 0)
        return;
    const int32_t r = element.radius;
    const int32_t size = 2 * r + 1;
    const PaddedPlane padded(src, r);
    // An offset whose value is -255 or less gives 0 wherever it lands: it never raises a
    // maximum that starts at 0, the least saturated value, so it is skipped.
    struct Offset {
        int32_t i, j, value;
    };
    std::vector<Offset> offsets;
    for (int32_t j = 0; j < size; ++j)
        for (int32_t i = 0; i < size; ++i) {
            const int32_t value = element.values[static_cast<size_t>(j) * static_cast<size_t>(size) + i];
            if (value > -255)
                offsets.push_back({i, j, value});
        }
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* out = dst.row(y);
        std::memset(out, 0, static_cast<size_t>(w));
        for (const Offset& o : offsets)
            dilateRow(padded.row(y + o.j) + o.i, o.value, out, w);
    }
}

}  // namespace ov
