#include "pipeline/RunTilePipeline.h"

#include <omp.h>

#include <array>
#include <exception>
#include <functional>
#include <optional>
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

// A tile-sized plane for each of the three channels, in the tile's working memory for one call.
class TileWorkPlanes {
public:
    void take(WorkPlanes& work, const PlaneSet& like)
    {
        for (std::optional<WorkPlane<float>>& plane : planes_)
            plane.emplace(work, like[0]->roiWidth, like[0]->roiHeight);
    }
    bool taken() const { return planes_[0].has_value(); }
    GIMG<float>& operator[](size_t k) { return *planes_[k]; }
    PlaneSet set() { return {&*planes_[0], &*planes_[1], &*planes_[2]}; }

private:
    std::array<std::optional<WorkPlane<float>>, kPlaneCount> planes_;
};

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

namespace {

// Which stages a tile's values switch on, and what each stage reads; every threshold compares
// single-precision values.
struct StagePlan {
    explicit StagePlan(const OvFilterValues& v)
        : flags(decodeEdgeFlags(v.edgeFlags)), edges(runsStage(v.edgeStrength)), details(runsStage(v.detailStrength)),
          paintWhite(v.brightness > kPaintThreshold), paintBlack(v.brightness < -kPaintThreshold),
          smoothing(!paintWhite && !paintBlack && (v.smoothArea >= 1.0f || runsStage(v.featureBoost))),
          twisted(smoothing && v.colorSpace == 1), smoothingParams{v.featureBoost,
                                                                   saturatingTrunc<int32_t>(v.smoothArea)},
          detailParams{saturatingTrunc<int32_t>(v.smallDetailArea), v.weakDetail,
                       saturatingTrunc<int32_t>(v.detailArea), v.detailStrength, v.detailBoostInv},
          edgeParams{flags.kind, v.edgeSmoothArea, v.edgeStrength, v.weakEdgeLevel, v.smallEdgeLength, v.edgeFatten}
    {}
    EdgeFlags flags;
    bool edges, details, paintWhite, paintBlack, smoothing, twisted;
    SmoothingParams smoothingParams;
    DetailParams detailParams;
    EdgeParams edgeParams;
    bool painted() const { return paintWhite || paintBlack; }
};

// One piece of the stage work, done in the working memory it is given (`shared`: the memory's
// first area-filter scratch and tile planes serve every piece).
using StageWork = std::function<void(TileScratch& scratch, bool shared)>;

// The stage work that does not depend on the rest: smoothing the base's three planes, turning
// the luminance into details, turning the three copies into edge maps; in the order in which a
// failure is reported.
std::vector<StageWork> independentWork(const StagePlan& plan, const PlaneSet& planes, GIMG<float>* luminance,
                                       TileWorkPlanes& edgeMaps, const TileStages& stages)
{
    std::vector<StageWork> work;
    if (plan.smoothing)
        for (size_t k = 0; k < 3; ++k)
            work.emplace_back([&, k](TileScratch& scratch, bool shared) {
                stages.smoothPlane(*planes[k], plan.smoothingParams, scratch.smoothingOf(k, shared),
                                   scratch.smoothingPlanesOf(k, shared));
            });
    if (plan.details)
        work.emplace_back([&, luminance](TileScratch& scratch, bool shared) {
            stages.extractDetails(*luminance, plan.detailParams, scratch.detailOf(shared),
                                  scratch.detailPlanesOf(shared));
        });
    if (plan.edges)
        for (size_t k = 0; k < 3; ++k)
            work.emplace_back([&, k](TileScratch& scratch, bool shared) {
                stages.edgePlane(edgeMaps[k], plan.edgeParams, scratch.edgesOf(k, shared),
                                 scratch.edgePlanesOf(k, shared));
            });
    return work;
}

// The pieces as OpenMP tasks of the current team, each in the memory of the thread that runs it
// (a thread runs one piece at a time, so its memory is shared by the pieces it runs). The
// failures are carried out of the tasks and the first is raised after all of them.
void runAsTeamTasks(const std::vector<StageWork>& work, TeamScratch team)
{
    std::vector<std::exception_ptr> failures(work.size());
    for (size_t i = 0; i < work.size(); ++i) {
#pragma omp task default(shared) firstprivate(i)
        {
            try {
                work[i](team[static_cast<size_t>(omp_get_thread_num())], true);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    }
#pragma omp taskwait
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

void runIndependentWork(const std::vector<StageWork>& work, TileScratch& scratch, TeamScratch team)
{
    if (!team.empty() && omp_in_parallel() && static_cast<size_t>(omp_get_num_threads()) <= team.size()) {
        runAsTeamTasks(work, team);
        return;
    }
    const bool shared = parallelLoopsRunSerially();
    parallelFor(static_cast<int>(work.size()), [&](int i) { work[static_cast<size_t>(i)](scratch, shared); });
}

}  // namespace

void runTilePipeline(const PlaneSet& planes, const OvFilterValues& v, TileScratch& scratch, const TileStages& stages,
                     TeamScratch team)
{
    const StagePlan plan(v);

    // What the detail and edge stages see: the tile as fetched.
    TileWorkPlanes edgeMaps;
    if (plan.edges) {
        edgeMaps.take(scratch.tilePlanes, planes);
        for (size_t k = 0; k < 3; ++k)
            copyPlane<float>(roiView(*planes[k]), roiView(edgeMaps[k]));
    }
    std::optional<WorkPlane<float>> luminance;
    if (plan.details) {
        luminance.emplace(scratch.tilePlanes, planes[0]->roiWidth, planes[0]->roiHeight);
        stages.computeLuminance(*planes[0], *planes[1], *planes[2], *luminance, scratch.tilePlanes);
    }

    // The base: painted, or smoothed (between the twists) and colour-adjusted; with the details
    // and edge maps made alongside.
    if (plan.painted())
        paint(planes, plan.paintWhite ? 1.0f : 0.0f);
    if (plan.twisted)
        stages.twistToLumaChroma(planes);
    runIndependentWork(independentWork(plan, planes, luminance ? &*luminance : nullptr, edgeMaps, stages), scratch,
                       team);
    if (plan.twisted)
        stages.twistToRgb(planes);
    if (!plan.painted())
        stages.adjustColour(planes, v.contrast, v.brightness, v.saturation, v.saturationBoostInv);

    if (luminance) {
        addDetails(planes, *luminance);
        luminance.reset();
    }
    if (plan.edges)
        drawEdges(planes, edgeMaps.set(), plan.flags);
}

}  // namespace ov
