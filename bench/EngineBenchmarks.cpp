// Speed of the engine's filters on one full tile of 1280 x 864 pixels, in nanoseconds per pixel
// (the "per_pixel" column). Single-threaded unless a case says otherwise.
// Run: build/bench/ov_engine_bench (add --benchmark_filter=REGEX to pick cases).

#include "BenchPlanes.h"

#include "filters/AreaFilter.h"
#include "smoothing/SmoothingStage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>

namespace ov::bench {
namespace {

enum class PlaneKind { Photo, Noise, Blocky };

const BytePlane& tilePlane(PlaneKind kind)
{
    static const BytePlane photo = channelOf(samplePhoto(kTileWidth, kTileHeight), 1);
    static const BytePlane noise = noisePlane(kTileWidth, kTileHeight, 7);
    static const BytePlane blocky = blockyPlane(kTileWidth, kTileHeight, 7);
    switch (kind) {
    case PlaneKind::Photo: return photo;
    case PlaneKind::Noise: return noise;
    case PlaneKind::Blocky: return blocky;
    }
    return photo;
}

void reportPerPixel(benchmark::State& state, double pixelsPerIteration)
{
    state.counters["per_pixel"] = benchmark::Counter(
        pixelsPerIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One area filter call with its scratch memory reused from the call before, as inside a stage.
void areaFilterOnTile(benchmark::State& state, PlaneKind kind)
{
    const BytePlane& source = tilePlane(kind);
    BytePlane work = source;
    AreaFilterScratch scratch;
    const AreaFilterParams params{double(state.range(0))};
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(source.pixels.begin(), source.pixels.end(), work.pixels.begin());
        state.ResumeTiming();
        if (areaFilter(params, PlaneView<std::uint8_t>{work.pixels.data(), work.width, work.width, work.height},
                       scratch) != 0)
            state.SkipWithError("area filter failed");
        benchmark::DoNotOptimize(work.pixels.data());
    }
    reportPerPixel(state, double(source.width) * source.height);
}

// The same with fresh working memory on every call.
void areaFilterOnTileFreshMemory(benchmark::State& state, PlaneKind kind)
{
    const BytePlane& source = tilePlane(kind);
    BytePlane work = source;
    const AreaFilterParams params{double(state.range(0))};
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(source.pixels.begin(), source.pixels.end(), work.pixels.begin());
        GIMG<std::uint8_t> plane(work.width, work.height, work.pixels.data(), work.width);
        state.ResumeTiming();
        if (areaFilter(params, plane) != 0)
            state.SkipWithError("area filter failed");
        benchmark::DoNotOptimize(work.pixels.data());
    }
    reportPerPixel(state, double(source.width) * source.height);
}

// The photo's three channels as the tile fetch makes them: (v + 0.49) / 256.
struct FloatTile {
    FloatTile()
    {
        const RgbImage photo = samplePhoto(kTileWidth, kTileHeight);
        for (int c = 0; c < 3; ++c) {
            const BytePlane channel = channelOf(photo, c);
            source[c].resize(channel.pixels.size());
            for (size_t i = 0; i < channel.pixels.size(); ++i)
                source[c][i] = (channel.pixels[i] + 0.49f) / 256.0f;
            planes[c] = std::make_unique<GIMG<float>>(kTileWidth, kTileHeight);
        }
    }
    void reload()
    {
        for (int c = 0; c < 3; ++c)
            for (int y = 0; y < kTileHeight; ++y)
                std::copy_n(source[c].begin() + size_t(y) * kTileWidth, kTileWidth, planes[c]->row(y));
    }
    PlaneSet set() const { return {planes[0].get(), planes[1].get(), planes[2].get()}; }

    std::array<std::vector<float>, 3> source;
    std::array<std::unique_ptr<GIMG<float>>, 3> planes;
};

// The smoothing stage on one tile at area 1000, its three planes in the parallel plane loop
// (wall time). featureBoost is the argument. "fresh" takes new working memory as a lone call
// does; "reused" keeps it from the tile before, as the tiles of one export call may.
void smoothPlanesOnTile(benchmark::State& state, bool reuseScratch)
{
    FloatTile tile;
    PlaneScratch scratch;
    const float featureBoost = float(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        tile.reload();
        state.ResumeTiming();
        if (reuseScratch)
            smoothPlanes(ScaleSteps{}, tile.set(), featureBoost, 1000, scratch);
        else
            smoothPlanes(ScaleSteps{}, tile.set(), featureBoost, 1000);
        benchmark::DoNotOptimize(tile.planes[0]->data);
    }
    reportPerPixel(state, double(kTileWidth) * kTileHeight);
}

BENCHMARK_CAPTURE(areaFilterOnTile, photo, PlaneKind::Photo)->Arg(16)->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(areaFilterOnTile, noise, PlaneKind::Noise)->Arg(16)->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(areaFilterOnTile, blocky, PlaneKind::Blocky)->Arg(16)->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(areaFilterOnTileFreshMemory, photo, PlaneKind::Photo)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(smoothPlanesOnTile, fresh, false)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(smoothPlanesOnTile, reused, true)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace ov::bench

BENCHMARK_MAIN();
