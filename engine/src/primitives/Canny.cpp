#include "primitives/Canny.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "frame/SaturatingCast.h"
#include "primitives/WorkBuffer.h"

namespace ov {

namespace {

// Pixel states in the map, which has a one-pixel frame of kNotEdge around the plane.
constexpr uint8_t kCandidate = 0;
constexpr uint8_t kNotEdge = 1;
constexpr uint8_t kEdge = 2;

constexpr int kFixedShift = 15;
constexpr int32_t kTan22 = 13573;  // tan(22.5 degrees) * 2^15, rounded

struct Layout {
    size_t mapWidth;
    size_t mapCells;
    size_t pixels;
    size_t magnitudeRow;
};

Layout layoutOf(int32_t width, int32_t height)
{
    const size_t w = static_cast<size_t>(std::max(width, 0));
    const size_t h = static_cast<size_t>(std::max(height, 0));
    return {w + 2, (w + 2) * (h + 2), w * h, w + 2};
}

int32_t thresholdOf(float t) { return saturatingTrunc<int32_t>(std::floor(t)); }

// |dx| + |dy| of one row into m[0 ... w - 1]; m[-1] and m[w] stay 0.
void magnitudeRow(const int16_t* dx, const int16_t* dy, int32_t* m, int32_t w)
{
    for (int32_t x = 0; x < w; ++x)
        m[x] = std::abs(static_cast<int32_t>(dx[x])) + std::abs(static_cast<int32_t>(dy[x]));
}

// Whether the pixel with magnitude m at column x of the middle row is a local maximum along
// its gradient direction.
bool isLocalMaximum(int32_t m, int16_t gx, int16_t gy, const int32_t* above, const int32_t* here, const int32_t* below,
                    int32_t x)
{
    const int32_t ax = std::abs(static_cast<int32_t>(gx));
    const int32_t ay = std::abs(static_cast<int32_t>(gy)) << kFixedShift;
    const int64_t tan22x = static_cast<int64_t>(ax) * kTan22;
    if (ay < tan22x)  // nearly horizontal gradient: left and right
        return m > here[x - 1] && m >= here[x + 1];
    const int64_t tan67x = tan22x + (static_cast<int64_t>(ax) << (kFixedShift + 1));
    if (ay > tan67x)  // nearly vertical gradient: above and below
        return m > above[x] && m >= below[x];
    // Diagonal: up-left and down-right when dx and dy share a sign, else up-right and down-left.
    const int s = (gx ^ gy) < 0 ? -1 : 1;
    return m > above[x - s] && m > below[x + s];
}

// The working memory of one call, carved from the caller's buffer: three rolling rows of
// magnitudes (zero outside the plane), the stack of the hysteresis and the state map.
struct CannyWork {
    CannyWork(const Layout& l, int32_t w, std::span<uint8_t> work)
    {
        WorkCarver carver(work);
        for (int32_t*& row : magnitudes) {
            row = carver.take<int32_t>(l.magnitudeRow) + 1;
            std::fill(row - 1, row + w + 1, 0);
        }
        stack = carver.take<size_t>(l.pixels);
        map = carver.take<uint8_t>(l.mapCells);
        std::fill(map, map + l.mapCells, kNotEdge);
    }
    int32_t* magnitudes[3];
    size_t* stack;
    size_t stackSize = 0;
    uint8_t* map;
};

// Non-maximum suppression with the two thresholds: local maxima above `high` become edges (and
// seeds of the hysteresis), those above `low` candidates; every other pixel stays no edge.
// The plane is w x h pixels, the size of the edge plane.
void suppressNonMaxima(PlaneView<const int16_t> dx, PlaneView<const int16_t> dy, int32_t w, int32_t h, const Layout& l,
                       int32_t low, int32_t high, CannyWork& work)
{
    // Rolling rows of magnitudes: above (y - 1), here (y), below (y + 1); zero outside.
    int32_t* above = work.magnitudes[0];
    int32_t* here = work.magnitudes[1];
    int32_t* below = work.magnitudes[2];
    magnitudeRow(dx.row(0), dy.row(0), here, w);
    for (int32_t y = 0; y < h; ++y) {
        if (y + 1 < h)
            magnitudeRow(dx.row(y + 1), dy.row(y + 1), below, w);
        else
            std::fill(below, below + w, 0);
        const int16_t* gx = dx.row(y);
        const int16_t* gy = dy.row(y);
        uint8_t* mapRow = work.map + (static_cast<size_t>(y) + 1) * l.mapWidth + 1;
        for (int32_t x = 0; x < w; ++x) {
            const int32_t m = here[x];
            if (m > low && isLocalMaximum(m, gx[x], gy[x], above, here, below, x)) {
                if (m > high) {
                    mapRow[x] = kEdge;
                    work.stack[work.stackSize++] = static_cast<size_t>(mapRow + x - work.map);
                } else {
                    mapRow[x] = kCandidate;
                }
            }
        }
        int32_t* done = above;
        above = here;
        here = below;
        below = done;
    }
}

// Hysteresis: grows the seeds through 8-connected candidates. Each cell is pushed at most once,
// as it turns from candidate to edge.
void growEdges(const Layout& l, CannyWork& work)
{
    const ptrdiff_t mw = static_cast<ptrdiff_t>(l.mapWidth);
    const ptrdiff_t neighbours[8] = {-mw - 1, -mw, -mw + 1, -1, 1, mw - 1, mw, mw + 1};
    while (work.stackSize > 0) {
        const size_t cell = work.stack[--work.stackSize];
        for (ptrdiff_t offset : neighbours) {
            const size_t n = static_cast<size_t>(static_cast<ptrdiff_t>(cell) + offset);
            if (work.map[n] == kCandidate) {
                work.map[n] = kEdge;
                work.stack[work.stackSize++] = n;
            }
        }
    }
}

// The edge pixels as 255, every other pixel as 0.
void writeEdges(const Layout& l, const uint8_t* map, PlaneView<uint8_t> edges)
{
    for (int32_t y = 0; y < edges.height; ++y) {
        const uint8_t* mapRow = map + (static_cast<size_t>(y) + 1) * l.mapWidth + 1;
        uint8_t* out = edges.row(y);
        for (int32_t x = 0; x < edges.width; ++x)
            out[x] = mapRow[x] == kEdge ? 255 : 0;
    }
}

}  // namespace

size_t cannyBufferSize(int32_t width, int32_t height) noexcept
{
    const Layout l = layoutOf(width, height);
    return 3 * l.magnitudeRow * sizeof(int32_t) + l.pixels * sizeof(size_t) + l.mapCells + 2 * alignof(size_t);
}

void canny(PlaneView<const int16_t> dx, PlaneView<const int16_t> dy, PlaneView<uint8_t> edges, float lowThreshold,
           float highThreshold, std::span<uint8_t> work)
{
    const int32_t w = edges.width;
    const int32_t h = edges.height;
    if (w <= 0 || h <= 0)
        return;
    int32_t low = thresholdOf(lowThreshold);
    int32_t high = thresholdOf(highThreshold);
    if (low > high)
        std::swap(low, high);

    const Layout l = layoutOf(w, h);
    CannyWork state(l, w, work);
    suppressNonMaxima(dx, dy, w, h, l, low, high, state);
    growEdges(l, state);
    writeEdges(l, state.map, edges);
}

}  // namespace ov
