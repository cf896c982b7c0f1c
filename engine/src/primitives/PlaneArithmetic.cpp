#include "primitives/PlaneArithmetic.h"

namespace ov {

void multiplyC(PlaneView<float> plane, float c) noexcept
{
    for (int32_t y = 0; y < plane.height; ++y) {
        float* p = plane.row(y);
        for (int32_t x = 0; x < plane.width; ++x)
            p[x] = p[x] * c;
    }
}

void multiplyAddC(PlaneView<float> plane, float mul, float add) noexcept
{
    for (int32_t y = 0; y < plane.height; ++y) {
        float* p = plane.row(y);
        for (int32_t x = 0; x < plane.width; ++x) {
            const float scaled = p[x] * mul;
            p[x] = scaled + add;
        }
    }
}

}  // namespace ov
