#include "pipeline/RunTilePipeline.h"

#include <functional>
#include <memory>
#include <vector>

#include "frame/NestedParallelism.h"
#include "frame/ParallelFor.h"
#include "frame/ParallelRows.h"
#include "frame/SaturatingCast.h"
#include "primitives/PlaneCopy.h"
#include "primitives/PlaneView.h"

namespace ov {

namespace {

constexpr float kPaintThreshold = 0.99f;
constexpr float kStageThreshold = 0.01f;

bool runsStage(float strength) { return strength > kStageThreshold; }

// A tile-sized plane for each of the three channels, owned by the pipeline for one call.
OwnedPlanes tilePlanes(const PlaneSet& like)
{
    OwnedPlanes owned;
    for (std::unique_ptr<GIMG<float>>& plane : owned)
        plane = std::make_unique<GIMG<float>>(like[0]->roiWidth, like[0]->roiHeight);
    return owned;
}

PlaneSet setOf(const OwnedPlanes& owned) { return {owned[0].get(), owned[1].get(), owned[2].get()}; }

// Every sample of the three planes set to v.
void paint(const PlaneSet& planes, float v)
{
    parallelRows(planes[0]->roiHeight, [&](int32_t y) noexcept {
        for (GIMG<float>* plane : planes) {
            float* p = plane->row(y);
            for (int32_t x = 0; x < plane->roiWidth; ++x)
                p[x] = v;
        }
    });
}

// The detail plane added to every plane.
void addDetails(const PlaneSet& planes, const GIMG<float>& details)
{
    parallelRows(planes[0]->roiHeight, [&](int32_t y) noexcept {
        const float* d = details.row(y);
        for (GIMG<float>* plane : planes) {
            float* p = plane->row(y);
            for (int32_t x = 0; x < plane->roiWidth; ++x)
                p[x] = p[x] + d[x];
        }
    });
}

}  // namespace

void drawEdges(const PlaneSet& planes, const PlaneSet& edgeMaps, const EdgeFlags& flags) noexcept
{
    const int32_t width = planes[0]->roiWidth;
    parallelRows(planes[0]->roiHeight, [&](int32_t y) noexcept {
        if (flags.mono) {
            float* m = edgeMaps[0]->row(y);
            for (int k = 1; k < 3; ++k) {
                const float* e = edgeMaps[static_cast<size_t>(k)]->row(y);
                for (int32_t x = 0; x < width; ++x)
                    if (e[x] > m[x])
                        m[x] = e[x];
            }
        }
        for (size_t k = 0; k < 3; ++k) {
            float* p = planes[k]->row(y);
            const float* e = edgeMaps[flags.mono ? 0 : k]->row(y);
            if (flags.inverse)
                for (int32_t x = 0; x < width; ++x)
                    p[x] = p[x] + e[x];
            else
                for (int32_t x = 0; x < width; ++x)
                    p[x] = p[x] * (1.0f - e[x]);
        }
    });
}

int32_t runTilePipeline(const PlaneSet& planes, const FilterValues& v, TileScratch& scratch,
                        const TileStages& stages)
{
    const EdgeFlags flags = decodeEdgeFlags(v.edgeFlags);
    const bool edges = runsStage(v.edgeStrength);
    const bool details = runsStage(v.detailStrength);
    const bool paintWhite = v.brightness > kPaintThreshold;
    const bool paintBlack = v.brightness < -kPaintThreshold;
    const bool painted = paintWhite || paintBlack;
    const bool smoothing = !painted && (v.smoothArea >= 1.0f || runsStage(v.featureBoost));
    const bool twisted = smoothing && v.colorSpace == 1;

    // What the detail and edge stages see: the tile as fetched.
    OwnedPlanes edgeMaps;
    if (edges) {
        edgeMaps = tilePlanes(planes);
        for (size_t k = 0; k < 3; ++k)
            copyPlane<float>(roiView(*planes[k]), roiView(*edgeMaps[k]));
    }
    std::unique_ptr<GIMG<float>> luminance;
    if (details) {
        luminance = std::make_unique<GIMG<float>>(planes[0]->roiWidth, planes[0]->roiHeight);
        stages.computeLuminance(*planes[0], *planes[1], *planes[2], *luminance);
    }

    if (paintWhite)
        paint(planes, 1.0f);
    else if (paintBlack)
        paint(planes, 0.0f);
    if (twisted)
        stages.twistToLumaChroma(planes);

    // The independent work: smoothing of the base, detail extraction, edge maps; in the order in
    // which a failure is reported.
    const bool shared = parallelLoopsRunSerially();
    std::vector<std::function<void()>> tasks;
    if (smoothing) {
        const int32_t area = saturatingTrunc<int32_t>(v.smoothArea);
        for (size_t k = 0; k < 3; ++k)
            tasks.emplace_back([&, k, area] {
                stages.smoothPlane(ScaleSteps{}, *planes[k], v.featureBoost, area, scratch.smoothingOf(k, shared));
            });
    }
    if (details)
        tasks.emplace_back([&] {
            stages.extractDetails(ScaleSteps{}, *luminance, saturatingTrunc<int32_t>(v.smallDetailArea), v.weakDetail,
                                  saturatingTrunc<int32_t>(v.detailArea), v.detailStrength, v.detailBoostInv,
                                  scratch.detailOf(shared));
        });
    if (edges)
        for (size_t k = 0; k < 3; ++k)
            tasks.emplace_back([&, k] {
                stages.edgePlane(ScaleSteps{}, *edgeMaps[k], flags.kind, v.edgeSmoothArea, v.edgeStrength,
                                 v.weakEdgeLevel, v.smallEdgeLength, v.edgeFatten, scratch.edgesOf(k, shared));
            });
    parallelFor(static_cast<int>(tasks.size()), [&](int i) { tasks[static_cast<size_t>(i)](); });

    if (twisted)
        stages.twistToRgb(planes);
    if (!painted)
        stages.adjustColour(planes, v.contrast, v.brightness, v.saturation, v.saturationBoostInv);
    if (luminance) {
        addDetails(planes, *luminance);
        luminance.reset();
    }
    if (edges)
        drawEdges(planes, setOf(edgeMaps), flags);
    return 1;
}

}  // namespace ov
