// Speed of the display conversions as the editor uses them, in nanoseconds per destination
// pixel ("per_pixel"), on all threads: a 1000 x 800 view converted 1:1, plain and
// colour-managed, at 8 and 16 bits; a preview decimated by 4 enlarged back to 1000 x 800; the
// whole source of a 12-megapixel photograph, as the editor converts it once at start-up.

#include <lcms2.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "IccProfiles.h"
#include "display/ColourManagedConversion.h"
#include "display/DisplayConversion.h"
#include "ovibrevinor30.h"

namespace ov::bench {
namespace {

using test::profileBytes;

// A wide-gamut source (Rec. 709 primaries, gamma 1.8) shown on an sRGB display: a transform
// that does real work.
struct ProfilePair {
    ProfilePair()
    {
        const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
        cmsToneCurve* gamma = cmsBuildGamma(nullptr, 1.8);
        cmsToneCurve* curves[3] = {gamma, gamma, gamma};
        source = profileBytes(cmsCreateRGBProfile(cmsD50_xyY(), &primaries, curves));
        cmsFreeToneCurve(gamma);
        display = profileBytes(cmsCreate_sRGBProfile());
    }
    IccProfilePair pair() const
    {
        return {source.data(), static_cast<int32_t>(source.size()), display.data(),
                static_cast<int32_t>(display.size())};
    }
    std::vector<uint8_t> source, display;
};

struct HostPixels {
    HostPixels(int32_t type, int32_t width, int32_t height)
        : type(type), width(width), height(height), rowBytes(width * psBytesPerPixel(type)),
          bytes(static_cast<size_t>(rowBytes) * static_cast<size_t>(height))
    {
        std::mt19937 random(5);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random() & (type == PS_RGB16 ? 0x7F : 0xFF));
    }
    HostImageView view() const { return {type, bytes.data(), rowBytes, width, height}; }
    int32_t type, width, height, rowBytes;
    std::vector<uint8_t> bytes;
};

void displayConversion(benchmark::State& state, int32_t type, int32_t width, int32_t height, float scale, bool managed)
{
    const HostPixels image(type, width, height);
    const ProfilePair profiles;
    const IccProfilePair pair = profiles.pair();
    const auto dstWidth = static_cast<int32_t>(width * scale);
    const auto dstHeight = static_cast<int32_t>(height * scale);
    std::vector<uint8_t> dst(static_cast<size_t>(dstWidth) * 4 * static_cast<size_t>(dstHeight));
    const Pixels8u4View target{dst.data(), ptrdiff_t{4} * dstWidth, dstWidth, dstHeight};
    for (auto _ : state) {
        const int32_t result = managed ? convertToDisplayWithProfiles(&pair, image.view(), target, scale)
                                       : convertToDisplay(image.view(), target, scale);
        if (result != 1)
            state.SkipWithError("conversion failed");
        benchmark::DoNotOptimize(dst.data());
    }
    state.counters["per_pixel"] = benchmark::Counter(
        double(dstWidth) * dstHeight, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(displayConversion, plain8_1000x800, PS_RGB8, 1000, 800, 1.0f, false)->UseRealTime();
BENCHMARK_CAPTURE(displayConversion, icc8_1000x800, PS_RGB8, 1000, 800, 1.0f, true)->UseRealTime();
BENCHMARK_CAPTURE(displayConversion, icc16_1000x800, PS_RGB16, 1000, 800, 1.0f, true)->UseRealTime();
BENCHMARK_CAPTURE(displayConversion, icc8_250x200_x4, PS_RGB8, 250, 200, 4.0f, true)->UseRealTime();
BENCHMARK_CAPTURE(displayConversion, icc8_4000x3000, PS_RGB8, 4000, 3000, 1.0f, true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ov::bench
