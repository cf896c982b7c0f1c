// The per-tile pipeline against a plain reference that calls the stages' own entries one after
// the other, in the order the pipeline documents: the same floats, whatever the pipeline deals
// out to the threads.

#include "pipeline/RunTilePipeline.h"

#include "SamplePhoto.h"
#include "colour/ColourStage.h"
#include "detail/DetailStage.h"
#include "detail/Luminance.h"
#include "edges/EdgeStage.h"
#include "frame/SaturatingCast.h"
#include "smoothing/ColourTwist.h"
#include "smoothing/SmoothingStage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace ov {
namespace {

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 128;

PlaneSet setOf(const OwnedPlanes& planes) { return {planes[0].get(), planes[1].get(), planes[2].get()}; }

OwnedPlanes photoTile()
{
    const test::HostImage photo = test::samplePhoto(PS_RGB8, 512, 512);
    OwnedPlanes planes;
    for (std::unique_ptr<GIMG<float>>& plane : planes)
        plane = std::make_unique<GIMG<float>>(kWidth, kHeight);
    const PlaneSet set = {planes[0].get(), planes[1].get(), planes[2].get()};
    EXPECT_EQ(psTileToPlanes(photo.type, photo.bytes.data(), photo.rowBytes, photo.width, photo.height, 180, 150, set),
              1);
    return planes;
}

OwnedPlanes copyOf(const PlaneSet& planes)
{
    OwnedPlanes copy;
    for (size_t k = 0; k < 3; ++k) {
        copy[k] = std::make_unique<GIMG<float>>(kWidth, kHeight);
        for (int32_t y = 0; y < kHeight; ++y)
            std::memcpy(copy[k]->row(y), planes[k]->row(y), sizeof(float) * kWidth);
    }
    return copy;
}

// Every sample p of plane k at (x, y) becomes f(p, k, x, y).
template <class F>
void forEachSample(const PlaneSet& planes, F f)
{
    for (size_t k = 0; k < 3; ++k)
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                planes[k]->row(y)[x] = f(planes[k]->row(y)[x], k, x, y);
}

// The steps one by one, each stage through its own entry.
void referencePipeline(const PlaneSet& planes, const OvFilterValues& v)
{
    const EdgeFlags flags = decodeEdgeFlags(v.edgeFlags);
    OwnedPlanes edges;
    if (v.edgeStrength > 0.01f)
        edges = copyOf(planes);
    std::unique_ptr<GIMG<float>> luminance;
    if (v.detailStrength > 0.01f) {
        luminance = std::make_unique<GIMG<float>>(kWidth, kHeight);
        computeLuminance(*planes[0], *planes[1], *planes[2], *luminance);
    }

    if (v.brightness > 0.99f || v.brightness < -0.99f) {
        const float paint = v.brightness > 0.99f ? 1.0f : 0.0f;
        forEachSample(planes, [paint](float, size_t, int32_t, int32_t) { return paint; });
    } else {
        if (v.smoothArea >= 1.0f || v.featureBoost > 0.01f) {
            if (v.colorSpace == 1)
                twistToLumaChroma(planes);
            for (size_t k = 0; k < 3; ++k) {
                AreaFilterScratch scratch;
                smoothPlane(*planes[k], {v.featureBoost, saturatingTrunc<int32_t>(v.smoothArea)}, scratch);
            }
            if (v.colorSpace == 1)
                twistToRgb(planes);
        }
        adjustColour(planes, v.contrast, v.brightness, v.saturation, v.saturationBoostInv);
    }

    if (luminance) {
        AreaFilterScratch scratch;
        extractDetails(*luminance,
                       {saturatingTrunc<int32_t>(v.smallDetailArea), v.weakDetail,
                        saturatingTrunc<int32_t>(v.detailArea), v.detailStrength, v.detailBoostInv},
                       scratch);
        forEachSample(planes, [&](float p, size_t, int32_t x, int32_t y) { return p + luminance->row(y)[x]; });
    }

    if (edges[0]) {
        for (size_t k = 0; k < 3; ++k) {
            AreaFilterScratch scratch;
            edgePlane(*edges[k],
                      {flags.kind, v.edgeSmoothArea, v.edgeStrength, v.weakEdgeLevel, v.smallEdgeLength, v.edgeFatten},
                      scratch);
        }
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                float m = edges[0]->row(y)[x];
                for (size_t k = 1; k < 3; ++k)
                    if (edges[k]->row(y)[x] > m)
                        m = edges[k]->row(y)[x];
                for (size_t k = 0; k < 3; ++k) {
                    const float e = flags.mono ? m : edges[k]->row(y)[x];
                    float& p = planes[k]->row(y)[x];
                    p = flags.inverse ? p + e : p * (1.0f - e);
                }
            }
    }
}

struct Case {
    std::string name;
    OvFilterValues values;
};

const Case kCases[] = {
    {"flattened in luma and chroma, details, colour edges",
     {1, 0.5f, 400.0f, 1.1f, 0.05f, 1.2f, 0.8f, 0.5f, 0.7f, 200.0f, 10.0f, 0.1f, 0, 50.0f, 0.6f, 10, 20.0f, 1.5f}},
    {"flattened in RGB with boosted features, fine lines",
     {0, 2.3f, 900.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 3, 0.0f, 1.0f, 5, 0.0f, 0.0f}},
    {"mono inverse lines on black, details",
     {0, 0.0f, 0.0f, 0.0f, -1.0f, 1.0f, 1.0f, 0.8f, 1.3f, 500.0f, 4.0f, 0.3f, 1006, 20.0f, 0.8f, 5, 10.0f, 0.0f}},
    {"mono edges on white",
     {0, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.1f, 4, 30.0f, 2.0f, 3, 30.0f, 2.0f}},
    {"colour only, inverse colour edges",
     {1, 0.0f, 0.5f, 0.8f, 0.1f, 1.5f, 2.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1001, 0.0f, 0.5f, 0, 3.0f, 0.5f}},
};

TEST(TilePipelineOnAPhoto, FollowsTheStagesStepByStep)
{
    const OwnedPlanes tile = photoTile();
    for (const Case& c : kCases) {
        const OwnedPlanes expected = copyOf(setOf(tile));
        referencePipeline(setOf(expected), c.values);
        const OwnedPlanes got = copyOf(setOf(tile));
        TileScratch scratch;
        runTilePipeline(setOf(got), c.values, scratch);
        ASSERT_NE(got[1]->row(40)[50], tile[1]->row(40)[50]) << c.name;
        for (size_t k = 0; k < 3; ++k)
            for (int32_t y = 0; y < kHeight; ++y)
                for (int32_t x = 0; x < kWidth; ++x)
                    ASSERT_EQ(got[k]->row(y)[x], expected[k]->row(y)[x])
                        << c.name << ": plane " << k << " at " << x << ", " << y;
    }
}

}  // namespace
}  // namespace ov
