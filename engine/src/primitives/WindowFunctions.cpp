/*
 * Builds sampled window functions: each public function hands windowOf a shape over t in [0, 1],
 * which is sampled at t = k / (n - 1) in double precision and stored as float.
 */
#include "primitives/WindowFunctions.h"

#include <cmath>
#include <numbers>

namespace ov {

namespace {

// A window of n elements from w(k / (n - 1)).
template <class Shape>
std::vector<float> windowOf(int32_t n, Shape shape)
{
    if (n <= 0)
        return {};
    // With one element, k / (n - 1) would divide by zero, so the single value is set to 1
    // directly.
    if (n == 1)
        return {1.0f};
    std::vector<float> window(static_cast<size_t>(n));
    const double last = n - 1;
    for (int32_t k = 0; k < n; ++k)
        window[static_cast<size_t>(k)] = static_cast<float>(shape(k / last));
    return window;
}

}  // namespace

std::vector<float> bartlettWindow(int32_t n)
{
    return windowOf(n, [](double t) { return 1.0 - std::abs(2.0 * t - 1.0); });
}

std::vector<float> blackmanWindow(int32_t n, float alpha)
{
    const double a = alpha;
    return windowOf(n, [a](double t) {
        const double turn = 2.0 * std::numbers::pi * t;
        return (a + 1.0) / 2.0 - 0.5 * std::cos(turn) - (a / 2.0) * std::cos(2.0 * turn);
    });
}

}  // namespace ov
