// Speed of the engine's filters on one full tile of 1280 x 864 pixels, in nanoseconds per pixel
// (the "per_pixel" column). Single-threaded unless a case says otherwise.
// Run: build/bench/ov_engine_bench (add --benchmark_filter=REGEX to pick cases).

#include "BenchPlanes.h"

#include "colour/ColourStage.h"
#include "detail/DetailStage.h"
#include "detail/Luminance.h"
#include "edges/EdgeStage.h"
#include "filters/AreaFilter.h"
#include "frame/ParallelFor.h"
#include "primitives/GreyDilation.h"
#include "smoothing/SmoothingStage.h"
#include "utils/GaussianStructuringElement.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace ov::bench {
namespace {

enum class PlaneKind { Photo, Noise, Blocky };

const BytePlane& tilePlane(PlaneKind kind)
{
    static const BytePlane photo = channelOf(resizedSamplePhoto(kTileWidth, kTileHeight), 1);
    static const BytePlane noise = noisePlane(kTileWidth, kTileHeight, 7);
    static const BytePlane blocky = blockyPlane(kTileWidth, kTileHeight, 7);
    switch (kind) {
    case PlaneKind::Photo:
        return photo;
    case PlaneKind::Noise:
        return noise;
    case PlaneKind::Blocky:
        return blocky;
    }
    return photo;
}

void reportPerPixel(benchmark::State& state, double pixelsPerIteration)
{
    state.counters["per_pixel"] = benchmark::Counter(pixelsPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                                             benchmark::Counter::kInvert);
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
        AreaFilterScratch scratch;
        state.ResumeTiming();
        if (areaFilter(params, plane, scratch) != 0)
            state.SkipWithError("area filter failed");
        benchmark::DoNotOptimize(work.pixels.data());
    }
    reportPerPixel(state, double(source.width) * source.height);
}

// The smoothing stage's six removals of one plane (bright and dark features at areas 250, 500
// and 1000): as six calls with argument 0; as one sequence with argument 1, its flood's units
// chosen by the plane (as the stages run it), with 2 on pixels only, with 3 on runs only.
// "per_pixel" is per pixel and step.
void areaFilterSmoothingSteps(benchmark::State& state, PlaneKind kind)
{
    const BytePlane& source = tilePlane(kind);
    BytePlane work = source;
    AreaFilterScratch scratch;
    std::vector<AreaFilterParams> steps;
    for (const double area : {250.0, 500.0, 1000.0}) {
        steps.push_back({area, FeaturePolarity::Bright, true});
        steps.push_back({area, FeaturePolarity::Dark, true});
    }
    const bool together = state.range(0) != 0;
    constexpr FloodUnits kUnits[] = {FloodUnits::Choose, FloodUnits::Choose, FloodUnits::Pixels, FloodUnits::Runs};
    const FloodUnits units = kUnits[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(source.pixels.begin(), source.pixels.end(), work.pixels.begin());
        state.ResumeTiming();
        const PlaneView<std::uint8_t> plane{work.pixels.data(), work.width, work.width, work.height};
        int result = 0;
        if (together)
            result = areaFilterSequence(steps, plane, scratch, units);
        else
            for (const AreaFilterParams& step : steps)
                result |= areaFilter(step, plane, scratch);
        if (result != 0)
            state.SkipWithError("area filter failed");
        benchmark::DoNotOptimize(work.pixels.data());
    }
    reportPerPixel(state, double(source.width) * source.height * double(steps.size()));
}

// The photo's three channels as the tile fetch makes them: (v + 0.49) / 256.
struct FloatTile {
    FloatTile()
    {
        const RgbImage photo = resizedSamplePhoto(kTileWidth, kTileHeight);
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
void smoothingStageOnTile(benchmark::State& state, bool reuseScratch)
{
    FloatTile tile;
    PlaneScratch scratch;
    const float featureBoost = float(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        tile.reload();
        state.ResumeTiming();
        PlaneScratch fresh;
        PlaneScratch& memory = reuseScratch ? scratch : fresh;
        parallelFor(kPlaneCount, [&](int i) { smoothPlane(*tile.planes[i], {featureBoost, 1000}, memory[i]); });
        benchmark::DoNotOptimize(tile.planes[0]->data);
    }
    reportPerPixel(state, double(kTileWidth) * kTileHeight);
}

// The colour stage on one tile: contrast 1.2, brightness 0.05, saturation 1.3 and the
// saturation curve of 0.7 (on the calling thread).
void adjustColourOnTile(benchmark::State& state)
{
    FloatTile tile;
    for (auto _ : state) {
        state.PauseTiming();
        tile.reload();
        state.ResumeTiming();
        adjustColour(tile.set(), 1.2f, 0.05f, 1.3f, 0.7f);
        benchmark::DoNotOptimize(tile.planes[0]->data);
    }
    reportPerPixel(state, double(kTileWidth) * kTileHeight);
}

// The detail stage on one tile, its luminance included: details between 4 and 400 pixels,
// weak detail 0.2, strength 0.8, detail curve 0.7 (on the calling thread).
void extractDetailsOnTile(benchmark::State& state)
{
    FloatTile tile;
    GIMG<float> lum(kTileWidth, kTileHeight);
    AreaFilterScratch scratch;
    tile.reload();
    for (auto _ : state) {
        computeLuminance(*tile.planes[0], *tile.planes[1], *tile.planes[2], lum);
        extractDetails(lum, {4, 0.2f, 400, 0.8f, 0.7f}, scratch);
        benchmark::DoNotOptimize(lum.data);
    }
    reportPerPixel(state, double(kTileWidth) * kTileHeight);
}

// The edge stage on one tile, its three planes in the parallel plane loop (wall time): the
// kind is the first argument, edgeFatten the second; pre-smoothing area 16, strength 1, weak
// level 8, small-edge length 10.
void edgeStageOnTile(benchmark::State& state)
{
    FloatTile tile;
    PlaneScratch scratch;
    const EdgeParams params{static_cast<int32_t>(state.range(0)), 16.0f, 1.0f, 8, 10.0f, float(state.range(1))};
    for (auto _ : state) {
        state.PauseTiming();
        tile.reload();
        state.ResumeTiming();
        parallelFor(kPlaneCount, [&](int i) { edgePlane(*tile.planes[i], params, scratch[i]); });
        benchmark::DoNotOptimize(tile.planes[0]->data);
    }
    reportPerPixel(state, double(kTileWidth) * kTileHeight);
}

// The grey dilation of the edge fattening on one photo plane; the radius is the argument
// (15 is the slider's maximum, edgeFatten 10).
void greyDilateOnTile(benchmark::State& state)
{
    const BytePlane& source = tilePlane(PlaneKind::Photo);
    BytePlane out = source;
    const auto r = static_cast<int32_t>(state.range(0));
    const SignalPtr<int32_t> element = gaussianStructuringElement(float(r) / 1.5f, 2 * r + 1, 255);
    for (auto _ : state) {
        greyDilate(PlaneView<const std::uint8_t>{source.pixels.data(), source.width, source.width, source.height},
                   PlaneView<std::uint8_t>{out.pixels.data(), out.width, out.width, out.height}, {element.get(), r});
        benchmark::DoNotOptimize(out.pixels.data());
    }
    reportPerPixel(state, double(source.width) * source.height);
}

BENCHMARK_CAPTURE(areaFilterOnTile, photo, PlaneKind::Photo)
    ->Arg(16)
    ->Arg(256)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(areaFilterOnTile, noise, PlaneKind::Noise)
    ->Arg(16)
    ->Arg(256)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(areaFilterOnTile, blocky, PlaneKind::Blocky)
    ->Arg(16)
    ->Arg(256)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(areaFilterOnTileFreshMemory, photo, PlaneKind::Photo)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(areaFilterSmoothingSteps, photo, PlaneKind::Photo)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(smoothingStageOnTile, fresh, false)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(smoothingStageOnTile, reused, true)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(greyDilateOnTile)->Arg(1)->Arg(3)->Arg(15)->Unit(benchmark::kMillisecond);
BENCHMARK(adjustColourOnTile)->Unit(benchmark::kMillisecond);
BENCHMARK(extractDetailsOnTile)->Unit(benchmark::kMillisecond);
BENCHMARK(edgeStageOnTile)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({0, 2})
    ->Args({0, 10})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace ov::bench

BENCHMARK_MAIN();
