/*
 * Turns a float plane into an edge plane in [0, 1]. The plane is scaled to bytes and can be
 * smoothed by area filtering. It is then differentiated into dx and dy. Line kinds keep the Canny
 * lines weighted by gradient magnitude. Edge kinds take the magnitudes, drop the weak edges,
 * stretch the rest and filter out short edges. The result can be fattened before being scaled back
 * to floats. The working planes and the primitives' scratch all come from one WorkPlanes.
 */
#include "edges/EdgeStage.h"

#include <algorithm>
#include <span>

#include "edges/EdgeKind.h"
#include "edges/FattenEdges.h"
#include "filters/FeatureRemoval.h"
#include "frame/EngineError.h"
#include "frame/SaturatingCast.h"
#include "primitives/ByteArithmetic.h"
#include "primitives/Canny.h"
#include "primitives/ChannelConversion.h"
#include "primitives/GradientArithmetic.h"
#include "primitives/PlaneCopy.h"
#include "primitives/PlaneView.h"
#include "primitives/ScaledMultiply.h"
#include "primitives/Sobel.h"

namespace ov {

namespace {

constexpr float kToBytes = 255.0f;
constexpr float kFromBytes = 0.003921568859f;  // 1 / 255 in single precision
constexpr float kLeastFatten = 0.33f;
// Extra bytes added to the primitives' scratch beyond their stated sizes.
constexpr size_t kWorkSlack = 100;

// A multiplier of 0 ... 255 from a float product, truncated.
int32_t byteMultiplier(float product) { return std::clamp(saturatingTrunc<int32_t>(product), 0, 255); }

// The scratch of the derivative and Canny primitives, lent by the stage's working memory; code
// 108 when it cannot be had.
WorkPlanes::Lease primitiveScratch(WorkPlanes& work, int32_t w, int32_t h, const EdgeKind& kind)
{
    // One lease has to serve both Sobel and, for line kinds, Canny, so it takes the larger of the
    // two sizes.
    WorkPlanes::Lease lease =
        work.lend(std::max(sobelBufferSize(w, kind.maskSize), kind.lines ? cannyBufferSize(w, h) : 0) + kWorkSlack,
                  WorkPlanes::Memory::signal);
    if (lease.data() == nullptr)
        raiseEngineError(kNoWorkBuffer);
    return lease;
}

// The derivatives of one plane and the scratch of the derivative and Canny primitives.
struct Gradients {
    // Members are built in declaration order, so the scratch lease is requested before the two
    // derivative planes.
    Gradients(WorkPlanes& planes, int32_t w, int32_t h, const EdgeKind& kind)
        : scratch(primitiveScratch(planes, w, h, kind)), dx(planes, w, h), dy(planes, w, h)
    {}
    std::span<uint8_t> work() const { return {scratch.data(), scratch.size()}; }

    WorkPlanes::Lease scratch;
    WorkPlane<int16_t> dx;
    WorkPlane<int16_t> dy;
};

// Line kinds: the magnitudes on the Canny lines.
void lineMagnitudes(Gradients& g, const EdgeKind& kind, GIMG<uint8_t>& a, GIMG<uint8_t>& lines, float edgeStrength,
                    int32_t weakEdgeLevel)
{
    // weakEdgeLevel 10 with gain 32 gives Canny thresholds 352 and 704; the gain puts the byte
    // level on the scale of the kind's unscaled derivatives.
    const float low = (static_cast<float>(weakEdgeLevel) + 1.0f) * static_cast<float>(kind.gain);
    canny(roiView(g.dx), roiView(g.dy), roiView(lines), low, 2.0f * low, g.work());
    // edgeStrength 2 gives a multiplier of 64; a strength of 8 or more reaches the cap of 255.
    const int32_t s = byteMultiplier(std::min(edgeStrength * 32.0f, 255.0f));
    // Shift 0 here keeps the full gradient sum in dy, and the kind's shift is applied in the
    // multiply that follows.
    absSumScaled(roiView(g.dx), roiView(g.dy), 0);
    multiplyCScaled(roiView(g.dy), s, kind.shift + 5);
    shortsToBytes(roiView(g.dy), roiView(a));
    // The Canny output in `lines` masks the magnitudes, so only pixels on lines keep a value.
    multiplyScaled(roiView(lines), roiView(a), 8);
}

// Edge kinds: the magnitudes less the weak edges, stretched so that the strongest edge keeps
// about its magnitude times edgeStrength.
void edgeMagnitudes(Gradients& g, const EdgeKind& kind, GIMG<uint8_t>& a, float edgeStrength, int32_t weakEdgeLevel,
                    float smallEdgeLength, AreaFilterScratch& scratch)
{
    absSumScaled(roiView(g.dx), roiView(g.dy), kind.shift);
    shortsToBytes(roiView(g.dy), roiView(a));
    const uint8_t strongest = maximumOf(roiView(a));
    // Strongest 200 and weak level 50 give f = 200 / 150 ≈ 1.33. At edgeStrength 1, c =
    // trunc(42.67) = 42, and 150 x 42 / 32 ≈ 197 brings the strongest edge back near 200. When
    // nothing exceeds the weak level, f is 0 and the plane becomes 0.
    const float f = strongest > weakEdgeLevel
                        ? static_cast<float>(strongest) /
                              (static_cast<float>(strongest) - static_cast<float>(weakEdgeLevel) + 0.0000001f)
                        : 0.0f;
    // Only the low byte of the weak level is subtracted, and levels at or below it saturate to 0.
    subtractC(roiView(a), static_cast<uint8_t>(weakEdgeLevel & 0xFF));
    const int32_t c = byteMultiplier(std::min(f * (edgeStrength * 32.0f), 255.0f));
    multiplyCScaled(roiView(a), c, 5);
    if (smallEdgeLength > 1.0f) {
        // A length that truncates to 1 or less would remove nothing, so the filter is skipped.
        const int32_t length = saturatingTrunc<int32_t>(smallEdgeLength);
        if (length > 1)
            filterAreas(a, length, scratch);
    }
}

}  // namespace

void edgePlane(GIMG<float>& copy, const EdgeParams& params, AreaFilterScratch& scratch, WorkPlanes& work)
{
    const EdgeKind kind = edgeKindOf(params.kind);
    const PlaneView<float> p = roiView(copy);
    WorkPlane<uint8_t> a(work, p.width, p.height);
    WorkPlane<uint8_t> b(work, p.width, p.height);
    scaleToBytes(p, kToBytes, roiView(a));

    // Areas of 1 or less leave the plane as it is, so no smoothing runs.
    if (params.edgeSmoothArea > 1.0f) {
        const int32_t area = saturatingTrunc<int32_t>(params.edgeSmoothArea);
        removeBrightThenDarkFeatures(a, std::span(&area, 1), scratch);
    }

    {
        // Gradients lives only in this block, so its lease and derivative planes are handed back
        // before fattening borrows from `work`.
        Gradients g(work, p.width, p.height, kind);
        sobelDerivatives(roiView(a), roiView(g.dx), roiView(g.dy), kind.maskSize, g.work());
        if (kind.lines)
            lineMagnitudes(g, kind, a, b, params.edgeStrength, params.weakEdgeLevel);
        else
            edgeMagnitudes(g, kind, a, params.edgeStrength, params.weakEdgeLevel, params.smallEdgeLength, scratch);
    }

    // fattenEdges writes into b, which is copied back so that a holds the result either way.
    if (params.edgeFatten > kLeastFatten) {
        fattenEdges(a, b, params.edgeFatten, work);
        copyPlane<uint8_t>(roiView(b), roiView(a));
    }

    // Multiplying by 1 / 255 maps the byte plane back onto [0, 1].
    scaleFromBytes(roiView(a), kFromBytes, p);
}

void edgePlane(GIMG<float>& copy, const EdgeParams& params, AreaFilterScratch& scratch)
{
    WorkPlanes work;
    edgePlane(copy, params, scratch, work);
}

}  // namespace ov
