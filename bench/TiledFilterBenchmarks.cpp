// Speed of the tiled filter export's body (ovBrevinorRGB2 without the library's dlopen) on
// whole images made from the sample photograph, at the values of the default parameters.
// "threads" 1 runs everything on one thread, 0 on all of OpenMP's threads. Times are wall time.

#include "BenchPlanes.h"

#include "image/EngineValues.h"
#include "ovbridge/ParamsTable.h"
#include "pipeline/FilterValues.h"
#include "tiledfilter/EngineTiledFilter.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace ov::bench {
namespace {

// The 18 values that the editor makes of the default parameters (OMD 0, SCS 0, BVSZ 0,
// FTBT 0, DTK 0, DTBT 1, DTLG 0.2, DTSM 0, DTTH 0.1, LB 0, LK 1, SAT 1, STBT 1, DMD 0,
// DINV 0, DK 0, DBRV 0.3, DT 10, DS 0.2, EFTN 0) for an image whose longer side is 6000
// pixels: w = 6000 x 0.1 = 600 and g(x) = 0.75 x^4 + 0.25 x, all in single precision:
//   smoothArea (g(0) w)^2 = 0; detailArea (g(0.2) w)^2 = (0.0512 x 600)^2 = 943.718;
//   smallDetailArea (0 g(0.2) w)^2 = 0; edgeSmoothArea (g(0.3) w)^2 = (0.081075 x 600)^2 =
//   2366.34; smallEdgeLength g(0.2) x 0.5 x 6000 = 153.6; the boosts 1 / 1 = 1; edgeFlags
//   DINV x 1000 + DMD = 0; weakEdgeLevel trunc(10). The rest are the parameters themselves.
// So the defaults run the colour stage only (no smoothing, details or edges).
constexpr FilterValues kDefaultValues{
    0,                // colorSpace: SCS
    0.0f,             // featureBoost: FTBT
    0.0f,             // smoothArea
    1.0f,             // contrast: LK
    0.0f,             // brightness: LB
    1.0f,             // saturation: SAT
    1.0f,             // saturationBoostInv: 1 / STBT
    0.0f,             // detailStrength: DTK
    1.0f,             // detailBoostInv: 1 / DTBT
    0x1.d7dbf6p+9f,   // detailArea: 943.718445
    0.0f,             // smallDetailArea
    0.1f,             // weakDetail: DTTH
    0,                // edgeFlags
    0x1.27cac4p+11f,  // edgeSmoothArea: 2366.33643
    0.0f,             // edgeStrength: DK
    10,               // weakEdgeLevel: DT
    0x1.333334p+7f,   // smallEdgeLength: 153.600006
    0.0f,             // edgeFatten: EFTN
};

// The photograph resized to width x height, as host rows of pixel type 1 or 3 (8-bit samples
// times 128: the host's 16-bit range), rows padded as the editor pads them.
struct HostPhoto {
    HostPhoto(int type, int width, int height) : type(type), width(width), height(height)
    {
        const int sampleBytes = type == PS_RGB16 ? 2 : 1;
        rowBytes = (width * 3 * sampleBytes) / 16 * 16 + 16;
        src.assign(size_t(rowBytes) * height, 0);
        dst.assign(size_t(rowBytes) * height, 0);
        const RgbImage photo = samplePhoto(width, height);
        for (int y = 0; y < height; ++y)
            for (int i = 0; i < width * 3; ++i) {
                const uint8_t v = photo.pixels[size_t(y) * photo.rowBytes() + i];
                uint8_t* at = &src[size_t(y) * rowBytes + size_t(i) * sampleBytes];
                if (sampleBytes == 1) {
                    *at = v;
                } else {
                    const uint16_t wide = uint16_t(v * 128);
                    std::memcpy(at, &wide, 2);
                }
            }
    }
    PSFilterJob job(int dec)
    {
        PSFilterJob j{};
        j.type = type;
        j.src = src.data();
        j.srcRowBytes = rowBytes;
        j.dst = dst.data();
        j.dstRowBytes = rowBytes;
        j.width = width;
        j.height = height;
        j.dec = dec;
        return j;
    }

    int type, width, height, rowBytes;
    std::vector<uint8_t> src, dst;
};

// Sets the OpenMP threads for one case and puts them back after it.
class Threads {
public:
    explicit Threads(int count) : before_(omp_get_max_threads()) { omp_set_num_threads(count > 0 ? count : before_); }
    ~Threads() { omp_set_num_threads(before_); }

private:
    int before_;
};

// A typical flattening: Brevinor Size 0.8 and Edge Strength 1, the rest at the defaults, mapped
// by the editor's own mapping for an image whose longer side is lmax.
FilterValues flatteningValues(int lmax)
{
    piParam params = ov::defaultParams();
    params.BVSZ = 0.8;
    params.DK = 1.0;
    const EngineValues v = mapParams(params, lmax);
    return FilterValues{v.colorSpace,      v.featureBoost,       v.smoothArea,     v.contrast,       v.brightness,
                        v.saturation,      v.saturationBoostInv, v.detailStrength, v.detailBoostInv, v.detailArea,
                        v.smallDetailArea, v.weakDetail,         v.edgeFlags,      v.edgeSmoothArea, v.edgeStrength,
                        v.weakEdgeLevel,   v.smallEdgeLength,    v.edgeFatten};
}

// args: pixel type, width, height, dec, threads (0: all).
void runTiled(benchmark::State& state, const FilterValues& values)
{
    const int type = int(state.range(0));
    HostPhoto image(type, int(state.range(1)), int(state.range(2)));
    const int dec = int(state.range(3));
    const Threads threads(int(state.range(4)));
    PSFilterJob job = image.job(dec);
    for (auto _ : state) {
        if (runTiledFilter(&job, values) != 1)
            state.SkipWithError("the filter failed");
        benchmark::DoNotOptimize(image.dst.data());
    }
    state.counters["threads"] = omp_get_max_threads();
    state.counters["per_pixel"] =
        benchmark::Counter(double(image.width) * image.height,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void tiledFilter(benchmark::State& state) { runTiled(state, kDefaultValues); }

void tiledFilterFlattening(benchmark::State& state)
{
    runTiled(state, flatteningValues(int(std::max(state.range(1), state.range(2)))));
}

// The whole 6000 x 4000 image, as OK computes it.
BENCHMARK(tiledFilter)
    ->ArgNames({"type", "width", "height", "dec", "threads"})
    ->Args({PS_RGB8, 6000, 4000, 1, 1})
    ->Args({PS_RGB8, 6000, 4000, 1, 0})
    ->Args({PS_RGB16, 6000, 4000, 1, 1})
    ->Args({PS_RGB16, 6000, 4000, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// Previews: a 1000 x 800 region at dec 1, and a 4000 x 3200 region at dec 4 (every fourth pixel,
// so also 1000 x 800 pixels, with the areas divided by 16).
BENCHMARK(tiledFilter)
    ->Name("tiledFilterPreview")
    ->ArgNames({"type", "width", "height", "dec", "threads"})
    ->Args({PS_RGB8, 1000, 800, 1, 0})
    ->Args({PS_RGB8, 1000, 800, 4, 0})
    ->Args({PS_RGB16, 1000, 800, 1, 0})
    ->Args({PS_RGB8, 1000, 800, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The whole 6000 x 4000 image, as OK computes it, with a typical flattening (every stage runs).
BENCHMARK(tiledFilterFlattening)
    ->ArgNames({"type", "width", "height", "dec", "threads"})
    ->Args({PS_RGB8, 6000, 4000, 1, 1})
    ->Args({PS_RGB8, 6000, 4000, 1, 0})
    ->Args({PS_RGB8, 1000, 800, 1, 0})
    ->Args({PS_RGB8, 1000, 800, 4, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace ov::bench
