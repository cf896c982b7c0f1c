#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <utility>

namespace ov {

// Float-to-integer conversions of the engine. A plain cast of NaN or of a value outside the
// target's range is undefined behaviour in C++, and the values come from outside (scripting,
// presets), so every conversion goes through these: NaN gives 0, values beyond the range give
// the nearest end of the range.

// Truncation toward zero.
template <std::integral I, std::floating_point F>
constexpr I saturatingTrunc(F x) noexcept
{
    using L = std::numeric_limits<I>;
    if (x != x)
        return I(0);
    // F(max) is either max itself or, for wide types, the power of two just above it.
    if (x >= static_cast<F>(L::max()))
        return L::max();
    if (x <= static_cast<F>(L::min()))
        return L::min();
    return static_cast<I>(x);
}

// Rounding to nearest with ties to even. Clamps in floating point first, so the rounding
// never sees an out-of-range value. For samples (16 bits or less, from float) the rounding is
// the exact add-and-subtract of 1.5 * 2^23, which vectorises; otherwise std::nearbyint in
// the default rounding mode.
template <std::integral I, std::floating_point F>
inline I saturatingRound(F x) noexcept
{
    using L = std::numeric_limits<I>;
    if (x != x)
        return I(0);
    if constexpr (sizeof(I) <= 2 && std::same_as<F, float>) {
        constexpr float lo = static_cast<float>(L::min());
        constexpr float hi = static_cast<float>(L::max());
        const float clamped = x < lo ? lo : (x > hi ? hi : x);
        constexpr float magic = 12582912.0f;  // 1.5 * 2^23: exact for |v| < 2^22
        return static_cast<I>((clamped + magic) - magic);
    } else {
        if (x >= static_cast<F>(L::max()))
            return L::max();
        if (x <= static_cast<F>(L::min()))
            return L::min();
        return static_cast<I>(std::nearbyint(x));
    }
}

// Integer narrowing: values beyond the target's range give the nearest end of the range.
template <std::integral I, std::integral J>
constexpr I saturatingNarrow(J v) noexcept
{
    using L = std::numeric_limits<I>;
    if (std::cmp_less(v, L::min()))
        return L::min();
    if (std::cmp_greater(v, L::max()))
        return L::max();
    return static_cast<I>(v);
}

}  // namespace ov
