/*
 * Brightens an interleaved 8-bit RGB image in place: the largest channel mean sets f = target /
 * (mean + 0.0001), and when f exceeds 1 every sample is multiplied by a gain of trunc(8 f)
 * eighths, capped at 250.
 */
#include "autolevel/PreviewAutoLevel.h"

#include <algorithm>

#include "frame/SaturatingCast.h"
#include "primitives/GainInEighths.h"

namespace ov {

namespace {

// The largest of the three channel means; sums of samples are exact in 64 bits.
double brightestChannelMean(const Rgb8Image& image)
{
    int64_t sums[3] = {0, 0, 0};
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* p = image.row(y);
        for (int32_t x = 0; x < image.width; ++x, p += 3)
            for (int k = 0; k < 3; ++k)
                sums[k] += p[k];
    }
    const double pixels = static_cast<double>(image.width) * static_cast<double>(image.height);
    return static_cast<double>(std::max({sums[0], sums[1], sums[2]})) / pixels;
}

constexpr int32_t kLargestGain = 250;  // 31.25 in eighths

}  // namespace

void previewAutoLevel(const Rgb8Image& image, float target) noexcept
{
    // Worked: target 128 and a brightest mean of 40 give f ≈ 3.2 and k = 25, a gain of 3.125.
    const double f = static_cast<double>(target) / (brightestChannelMean(image) + 0.0001);
    if (!(f > 1.0))
        return;
    const int32_t k = std::min(saturatingTrunc<int32_t>(8.0 * f), kLargestGain);
    multiplyByEighths(image.samples(), k);
}

}  // namespace ov
