/*
 * Builds the grey-dilation element as a flat row-major table of n x n integers and returns it
 * owned by a SignalPtr.
 */
#include "utils/GaussianStructuringElement.h"

#include <cmath>

#include "frame/EngineError.h"
#include "frame/SaturatingCast.h"

namespace ov {

SignalPtr<int32_t> gaussianStructuringElement(float s, int32_t n, int32_t scale)
{
    const int64_t count = static_cast<int64_t>(n) * n;
    // A non-positive n allocates nothing and takes the same error path as a failed allocation.
    SignalPtr<int32_t> table(n > 0 ? sigAlloc32s(count) : nullptr);
    if (!table)
        raiseEngineError(kNoWorkBuffer);
    // The centre lies at 2.0 for n = 5 and at 1.5 for n = 4, so only odd n has an element exactly
    // at the centre.
    const float centre = static_cast<float>(n) * 0.5f - 0.5f;
    const float factor = static_cast<float>(scale);
    for (int32_t j = 0; j < n; ++j) {
        const float dj = static_cast<float>(j) - centre;
        for (int32_t i = 0; i < n; ++i) {
            const float di = static_cast<float>(i) - centre;
            const float distance = dj * dj + di * di;
            const float q = distance * -0.5f / s;
            const float e = std::exp(q);
            // The index is formed in ptrdiff_t so that j x n does not overflow int32.
            table[static_cast<ptrdiff_t>(j) * n + i] = saturatingTrunc<int32_t>((e - 1.0f) * factor);
        }
    }
    return table;
}

}  // namespace ov
