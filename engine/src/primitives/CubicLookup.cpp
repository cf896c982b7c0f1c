#include "primitives/CubicLookup.h"

#include <algorithm>

namespace ov {

namespace {

constexpr int kSegments = CubicKnots::kCount - 1;

// The polynomial of one segment. The cubic through four knots in Lagrange form:
// p(v) = sum over t of weight[t] * prod over u != t of (v - x[u]), with
// weight[t] = y[t] / prod over u != t of (x[t] - x[u]). Where the cubic does not exist, the
// line from knot k to knot k + 1.
struct Segment {
    bool cubic = false;
    std::array<double, 4> x{};
    std::array<double, 4> weight{};
    double from = 0.0, to = 0.0, fromValue = 0.0, toValue = 0.0;
};

bool risesStrictly(const std::array<double, 4>& x) { return x[0] < x[1] && x[1] < x[2] && x[2] < x[3]; }

Segment segmentOf(const CubicKnots& knots, int k)
{
    Segment s;
    s.from = knots.level[k];
    s.to = knots.level[k + 1];
    s.fromValue = knots.value[k];
    s.toValue = knots.value[k + 1];
    const int first = std::min(std::max(k - 1, 0), kSegments - 3);
    for (int t = 0; t < 4; ++t)
        s.x[t] = knots.level[first + t];
    s.cubic = risesStrictly(s.x);
    if (s.cubic) {
        for (int t = 0; t < 4; ++t) {
            double denominator = 1.0;
            for (int u = 0; u < 4; ++u)
                if (u != t)
                    denominator *= s.x[t] - s.x[u];
            s.weight[t] = static_cast<double>(knots.value[first + t]) / denominator;
        }
    }
    return s;
}

// Only called for from <= v < to.
double evaluate(const Segment& s, double v)
{
    if (!s.cubic)
        return s.fromValue + (v - s.from) * ((s.toValue - s.fromValue) / (s.to - s.from));
    const double d0 = v - s.x[0];
    const double d1 = v - s.x[1];
    const double d2 = v - s.x[2];
    const double d3 = v - s.x[3];
    return s.weight[0] * (d1 * d2 * d3) + s.weight[1] * (d0 * d2 * d3) + s.weight[2] * (d0 * d1 * d3) +
           s.weight[3] * (d0 * d1 * d2);
}

}  // namespace

void cubicLookup(PlaneView<float> plane, const CubicKnots& knots) noexcept
{
    std::array<Segment, kSegments> segments;
    for (int k = 0; k < kSegments; ++k)
        segments[k] = segmentOf(knots, k);
    for (int32_t y = 0; y < plane.height; ++y) {
        float* p = plane.row(y);
        for (int32_t x = 0; x < plane.width; ++x) {
            const float v = p[x];
            for (int k = 0; k < kSegments; ++k) {
                if (knots.level[k] <= v && v < knots.level[k + 1]) {
                    p[x] = static_cast<float>(evaluate(segments[k], v));
                    break;
                }
            }
        }
    }
}

}  // namespace ov
