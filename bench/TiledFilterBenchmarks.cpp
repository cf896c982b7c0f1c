// Speed of the tiled filter export's body (ovBrevinorRGB2 without the library's dlopen) on
// whole images made from the sample photograph, at the values of the default parameters.
// "threads" 1 runs everything on one thread, 0 on all of OpenMP's threads. Times are wall time.

#include "BenchPlanes.h"

#include "FilterJob.h"
#include "hostrows/HostRowLayout.h"
#include "ovbridge/ParamsTable.h"
#include "parammap/EngineValues.h"
#include "tiledfilter/EngineTiledFilter.h"
#include "tiledfilter/TiledFilter.h"

#include <benchmark/benchmark.h>
#include <omp.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace ov::bench {
namespace {

// The side of the whole image that the previews are regions of.
constexpr int kWholeImageSide = 6000;

// The values that the editor's mapping makes of the default parameters for the whole image: they
// run the colour stage only (no smoothing, details or edges).
OvFilterValues defaultValues() { return mapParams(ov::defaultParams(), kWholeImageSide); }

// The photograph resized to width x height, as host rows of pixel type 1 or 3 (8-bit samples
// times 128: the host's 16-bit range), rows padded as the editor pads them.
struct HostPhoto {
    HostPhoto(int type, int width, int height) : type(type), width(width), height(height)
    {
        const int sampleBytes = psBytesPerPixel(type) / 3;
        rowBytes = int(rowBytesFor(width, psBytesPerPixel(type)));
        src.assign(size_t(rowBytes) * height, 0);
        dst.assign(size_t(rowBytes) * height, 0);
        const RgbImage photo = resizedSamplePhoto(width, height);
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
        return filterJob({type, width, height, dec}, {src.data(), rowBytes}, {dst.data(), rowBytes});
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
OvFilterValues flatteningValues(int lmax)
{
    piParam params = ov::defaultParams();
    params.BVSZ = 0.8;
    params.DK = 1.0;
    return mapParams(params, lmax);
}

// args: pixel type, width, height, dec, threads (0: all).
// The CPU time of every thread of the process so far, in seconds.
double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void runTiled(benchmark::State& state, const OvFilterValues& values)
{
    const int type = int(state.range(0));
    HostPhoto image(type, int(state.range(1)), int(state.range(2)));
    const int dec = int(state.range(3));
    const Threads threads(int(state.range(4)));
    PSFilterJob job = image.job(dec);
    double cpuSeconds = 0;
    for (auto _ : state) {
        const double cpuBefore = processCpuSeconds();
        if (runTiledFilter(&job, values) != 1)
            state.SkipWithError("the filter failed");
        cpuSeconds += processCpuSeconds() - cpuBefore;
        benchmark::DoNotOptimize(image.dst.data());
    }
    state.counters["threads"] = omp_get_max_threads();
    // The CPU time of all threads per call: against one thread's, what working side by side costs.
    state.counters["cpu_s"] = cpuSeconds / double(state.iterations());
    state.counters["per_pixel"] =
        benchmark::Counter(double(image.width) * image.height,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void tiledFilter(benchmark::State& state) { runTiled(state, defaultValues()); }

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

// The whole 6000 x 4000 image, as OK computes it, with a typical flattening (every stage runs), at
// 8 and 16 bits; and the previews.
BENCHMARK(tiledFilterFlattening)
    ->ArgNames({"type", "width", "height", "dec", "threads"})
    ->Args({PS_RGB8, 6000, 4000, 1, 1})
    ->Args({PS_RGB8, 6000, 4000, 1, 0})
    ->Args({PS_RGB8, 1000, 800, 1, 0})
    ->Args({PS_RGB8, 1000, 800, 4, 0})
    ->Args({PS_RGB16, 6000, 4000, 1, 1})
    ->Args({PS_RGB16, 6000, 4000, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The tile queue's pool on the whole 6000 x 4000 image with a typical flattening: a worker for
// each thread and `slots` output slots (the engine uses threads + 2).
void tiledFilterQueue(benchmark::State& state)
{
    HostPhoto image(PS_RGB8, 6000, 4000);
    const OvFilterValues values = flatteningValues(6000);
    const int32_t workers = std::max(omp_get_max_threads(), 1);
    const TileQueueSize queue{workers, workers + int32_t(state.range(0))};
    PSFilterJob job = image.job(1);
    for (auto _ : state) {
        if (runTiledFilter(&job, values, queue) != 1)
            state.SkipWithError("the filter failed");
        benchmark::DoNotOptimize(image.dst.data());
    }
    state.counters["workers"] = queue.workers;
    state.counters["slots"] = queue.slots;
}

BENCHMARK(tiledFilterQueue)
    ->ArgNames({"extraSlots"})
    ->Arg(0)
    ->Arg(2)
    ->Arg(8)
    ->Arg(48)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace ov::bench
