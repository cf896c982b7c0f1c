#pragma once

#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace ov {

// Rounds n values to nearest with ties to even, saturated to 0 ... top, NaN giving 0 (the value of
// saturatingRound followed by the limit): the clamp first, then the exact add-and-subtract of
// 1.5 x 2^23; four at a time where SSE2 is there. top must be an integer below 2^22.
inline void roundToRange(const float* in, int32_t n, float top, int32_t* out) noexcept
{
    constexpr float kMagic = 12582912.0f;
    int32_t j = 0;
#ifdef __SSE2__
    // MAXPS gives its second operand when the first is NaN, so NaN becomes 0 here too.
    const __m128 zero = _mm_setzero_ps(), highest = _mm_set1_ps(top), magic = _mm_set1_ps(kMagic);
    for (; j + 4 <= n; j += 4) {
        __m128 v = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(in + j), zero), highest);
        v = _mm_sub_ps(_mm_add_ps(v, magic), magic);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), _mm_cvttps_epi32(v));
    }
#endif
    for (; j < n; ++j) {
        float v = in[j] > 0.0f ? in[j] : 0.0f;
        v = v < top ? v : top;
        out[j] = static_cast<int32_t>((v + kMagic) - kMagic);
    }
}

}  // namespace ov
