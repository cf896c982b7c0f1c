#include "filters/AreaFilter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

#include "frame/SaturatingCast.h"

// The filter builds the max-tree of the plane (one node per 4-connected component of every upper
// level set {v >= h}) by a depth-first flood over a 256-level hierarchical queue, in the manner
// of Nister and Stewenius' linear-time flood: from the current pixel it climbs at once into a
// brighter unreached neighbour, so that a component is always finished before the flood returns
// below its level. Each node's area is counted on the way; afterwards every node learns its output
// level (its own level when its area reaches the threshold, its parent's output otherwise), and
// every pixel takes the output of its node.
//
// Layout of the working memory, for a plane of W x H pixels:
// - cells: the plane with a one-pixel sentinel frame, rows W + 1 apart (the pad column on the
//   left of a row is also the right neighbour of the row above). A cell holds its pixel's level
//   until the flood reaches the pixel; then bit 31 is set, and once the pixel is finished the
//   cell holds kReached | the slot of the pixel's node. The frame is reached from the start, so
//   the flood needs no bounds tests.
// - slots: one block per level L, as long as the number of pixels at level L. The finished nodes of
//   level L fill the block from its start; above them the block holds the stack of level-L pixels
//   still to be visited. A node is only finished while that stack is empty, and every node owns at
//   least one pixel of its own level, so the two never collide.
// The level and the node of a pixel share one cell, so that the flood reads and writes one array
// per pixel and its working memory is 8 bytes per pixel.

namespace ov {

namespace {

constexpr int kLevels = 256;
constexpr std::uint32_t kReached = 0x80000000u;
// A finished node whose area reached the threshold is recorded as kLargeNode | level; any other
// finished node is recorded as the slot index of its parent.
constexpr std::uint32_t kLargeNode = 0xFFFFFF00u;
// Bright features are filtered as they are, dark ones on the complement: v ^ 0xFF = 255 - v.
constexpr std::uint8_t kNoFlip = 0x00;
constexpr std::uint8_t kComplement = 0xFF;

// One max-tree flood after another on one plane: load puts the plane into the cells for the
// first step; after each step's flood and resolveNodes, either reload puts the step's result
// into the cells for the next step, or store writes it to the plane.
class MaxTreeFlood {
public:
    MaxTreeFlood(AreaFilterScratch& scratch, std::int32_t width, std::int32_t height)
        : width_(width), height_(height), stride_(static_cast<std::size_t>(width) + 1), cells_(scratch.cells()),
          slots_(scratch.slots())
    {}

    void load(PlaneView<const std::uint8_t> plane, const AreaFilterParams& step);
    void reload(const AreaFilterParams& step);
    void flood();
    void resolveNodes();
    void store(PlaneView<std::uint8_t> plane) const;

private:
    struct Component {
        int level;
        std::uint32_t area;
    };

    void setStep(const AreaFilterParams& step);
    template <class Source>
    void fillCells(Source source);
    bool hasPending(int level) const { return stackTop_[level] != nodeBase_[level]; }
    int highestPendingLevel(int atMost, std::uint64_t& groups) const;
    void finishNode(const Component& node, std::uint32_t parent);
    void descendTo(int level);
    void finishAll();

    const std::int32_t width_;
    const std::int32_t height_;
    const std::size_t stride_;
    std::uint32_t threshold_ = 0;
    std::uint8_t flip_ = kNoFlip;
    bool keepMinimum_ = false;
    std::uint32_t* const cells_;
    std::uint32_t* const slots_;

    std::array<std::uint32_t, kLevels> levelStart_{};
    // Slot of the node under construction at each level, which is also the bottom of that
    // level's stack of pending pixels.
    std::array<std::uint32_t, kLevels> nodeBase_{};
    std::array<std::uint32_t, kLevels> stackTop_{};

    // Components under construction, strictly increasing in level, above a sentinel at -1.
    std::array<Component, kLevels + 1> components_{};
    int top_ = 0;
};

void MaxTreeFlood::setStep(const AreaFilterParams& step)
{
    threshold_ = saturatingTrunc<std::uint32_t>(step.threshold);
    flip_ = step.polarity == FeaturePolarity::Dark ? kComplement : kNoFlip;
    keepMinimum_ = step.keepMinimum;
}

// Sets every interior cell to source(row, x), the level of pixel x of that row as the step sees
// it, and counts the levels. The counts are split four ways, so that a run of equal levels does
// not make one long chain of increments of one counter.
template <class Source>
void MaxTreeFlood::fillCells(Source source)
{
    constexpr int kWays = 4;
    std::array<std::array<std::uint32_t, kLevels>, kWays> counts{};
    for (std::int32_t y = 0; y < height_; ++y) {
        std::uint32_t* cells = cells_ + (static_cast<std::size_t>(y) + 1) * stride_ + 1;
        std::int32_t x = 0;
        for (; x + kWays <= width_; x += kWays)
            for (int k = 0; k < kWays; ++k) {
                const std::uint8_t v = source(y, cells, x + k);
                cells[x + k] = v;
                ++counts[k][v];
            }
        for (; x < width_; ++x) {
            const std::uint8_t v = source(y, cells, x);
            cells[x] = v;
            ++counts[0][v];
        }
    }

    std::uint32_t start = 0;
    for (int level = 0; level < kLevels; ++level) {
        levelStart_[level] = nodeBase_[level] = stackTop_[level] = start;
        for (int k = 0; k < kWays; ++k)
            start += counts[k][level];
    }
}

// The frame and the plane (complemented for dark features) into the cells.
void MaxTreeFlood::load(PlaneView<const std::uint8_t> plane, const AreaFilterParams& step)
{
    setStep(step);
    const std::size_t stride = stride_;
    std::fill_n(cells_, stride, kReached);  // top frame row
    for (std::int32_t y = 0; y < height_; ++y)
        cells_[(static_cast<std::size_t>(y) + 1) * stride] = kReached;  // left pad, also right of the row above
    std::fill_n(cells_ + (static_cast<std::size_t>(height_) + 1) * stride, stride, kReached);  // bottom frame row
    const std::uint8_t flip = flip_;
    fillCells([&](std::int32_t y, const std::uint32_t*, std::int32_t x) {
        return static_cast<std::uint8_t>(plane.row(y)[x] ^ flip);
    });
}

// The finished step's result into the cells for the next step; the frame stays as it is.
void MaxTreeFlood::reload(const AreaFilterParams& step)
{
    const std::uint8_t before = flip_;
    setStep(step);
    const std::uint8_t flip = static_cast<std::uint8_t>(before ^ flip_);
    const std::uint32_t* const slots = slots_;
    fillCells([&](std::int32_t, const std::uint32_t* cells, std::int32_t x) {
        return static_cast<std::uint8_t>(static_cast<std::uint8_t>(slots[cells[x] & ~kReached]) ^ flip);
    });
}

// The levels whose stacks may hold pixels are kept as groups of four (bit g of `groups` for the
// levels 4g ... 4g + 3), so that the flood keeps them in a register; a group's bit is cleared when
// its stacks are found empty. Returns the highest level at most `atMost` with pixels on its stack,
// or -1.
int MaxTreeFlood::highestPendingLevel(int atMost, std::uint64_t& groups) const
{
    // Nothing above atMost is pending: the flood never leaves a brighter pixel behind.
    std::uint64_t candidates = groups & ((std::uint64_t{2} << (atMost >> 2)) - 1);
    while (candidates != 0) {
        const int group = 63 - std::countl_zero(candidates);
        for (int level = std::min(group * 4 + 3, atMost); level >= group * 4; --level)
            if (hasPending(level))
                return level;
        const std::uint64_t bit = std::uint64_t{1} << group;
        groups &= ~bit;
        candidates &= ~bit;
    }
    return -1;
}

void MaxTreeFlood::finishNode(const Component& node, std::uint32_t parent)
{
    const std::uint32_t slot = nodeBase_[node.level];
    slots_[slot] = node.area >= threshold_ ? (kLargeNode | static_cast<std::uint32_t>(node.level)) : parent;
    // The level's stack is empty here: the next node and the stack start above this one.
    nodeBase_[node.level] = stackTop_[node.level] = slot + 1;
}

// Finishes every component above `level`, the level of the next pixel to visit.
void MaxTreeFlood::descendTo(int level)
{
    while (level < components_[top_].level) {
        Component& node = components_[top_];
        Component& below = components_[top_ - 1];
        if (below.level >= level) {
            finishNode(node, nodeBase_[below.level]);
            below.area += node.area;
            --top_;
        } else {
            // The parent is a new component at `level`, which starts with this node's area.
            finishNode(node, nodeBase_[level]);
            node.level = level;
        }
    }
}

void MaxTreeFlood::finishAll()
{
    while (top_ > 1) {
        Component& node = components_[top_];
        Component& below = components_[top_ - 1];
        finishNode(node, nodeBase_[below.level]);
        below.area += node.area;
        --top_;
    }
    // The root, at the plane's minimum level, gives 0 or keeps its level.
    const int rootLevel = components_[1].level;
    const std::uint32_t root = nodeBase_[rootLevel]++;
    slots_[root] = kLargeNode | (keepMinimum_ ? static_cast<std::uint32_t>(rootLevel) : 0u);
}

void MaxTreeFlood::flood()
{
    std::uint32_t* const cells = cells_;
    std::uint32_t* const slots = slots_;
    const std::uint32_t stride = static_cast<std::uint32_t>(stride_);

    std::uint32_t pixel = stride + 1;  // pixel (0, 0): any start gives the same tree
    std::uint32_t current = cells[pixel];
    cells[pixel] = current | kReached;
    components_[0] = {-1, 0};
    components_[1] = {static_cast<int>(current), 0};
    top_ = 1;

    // The current level's stack top and node slot, the current component's area and the pending
    // groups live in registers; the arrays hold the first three only while the flood works at
    // another level.
    std::uint32_t currentTop = stackTop_[current];
    std::uint32_t currentNode = nodeBase_[current];
    std::uint32_t area = 0;
    std::uint64_t pendingGroups = 0;

    for (;;) {
        // Visit the neighbours right, up, left, down; climb at once into a brighter one.
        const std::uint32_t neighbours[4] = {pixel + 1, pixel - stride, pixel - 1, pixel + stride};
        bool climbed = false;
        for (const std::uint32_t neighbour : neighbours) {
            const std::uint32_t cell = cells[neighbour];
            if (cell & kReached)
                continue;
            cells[neighbour] = cell | kReached;
            if (cell == current) {
                slots[currentTop++] = neighbour;
            } else if (cell < current) {
                slots[stackTop_[cell]++] = neighbour;
                pendingGroups |= std::uint64_t{1} << (cell >> 2);
            } else {
                // Come back to this pixel's other neighbours once the brighter component is done.
                slots[currentTop++] = pixel;
                stackTop_[current] = currentTop;
                pendingGroups |= std::uint64_t{1} << (current >> 2);
                components_[top_].area = area;
                components_[++top_] = {static_cast<int>(cell), 0};
                pixel = neighbour;
                current = cell;
                currentTop = stackTop_[current];  // empty: nothing brighter is ever left pending
                currentNode = nodeBase_[current];
                area = 0;
                climbed = true;
                break;
            }
        }
        if (climbed)
            continue;

        // Every neighbour is seen: the pixel belongs to the component under construction.
        ++area;
        cells[pixel] = kReached | currentNode;
        if (currentTop != currentNode) {
            pixel = slots[--currentTop];
            continue;
        }

        // This level is done: go on at the highest level still pending.
        stackTop_[current] = currentTop;
        components_[top_].area = area;
        const int next = highestPendingLevel(static_cast<int>(current), pendingGroups);
        if (next < 0)
            break;
        pixel = slots[--stackTop_[next]];
        descendTo(next);
        current = static_cast<std::uint32_t>(next);
        currentTop = stackTop_[current];
        currentNode = nodeBase_[current];
        area = components_[top_].area;
    }
    finishAll();
}

// Parents lie at lower levels and so earlier in the slots than their children: one ascending pass
// turns every node record into the node's output level.
void MaxTreeFlood::resolveNodes()
{
    std::uint32_t* const slots = slots_;
    for (int level = 0; level < kLevels; ++level) {
        for (std::uint32_t slot = levelStart_[level]; slot < nodeBase_[level]; ++slot) {
            const std::uint32_t record = slots[slot];
            slots[slot] = record >= kLargeNode ? (record & 0xFF) : slots[record];
        }
    }
}

void MaxTreeFlood::store(PlaneView<std::uint8_t> plane) const
{
    const std::uint8_t flip = flip_;
    for (std::int32_t y = 0; y < height_; ++y) {
        const std::uint32_t* cells = cells_ + (static_cast<std::size_t>(y) + 1) * stride_ + 1;
        std::uint8_t* dst = plane.row(y);
        for (std::int32_t x = 0; x < width_; ++x)
            dst[x] = static_cast<std::uint8_t>(slots_[cells[x] & ~kReached]) ^ flip;
    }
}

}  // namespace

int areaFilterSequence(std::span<const AreaFilterParams> steps, PlaneView<std::uint8_t> plane,
                       AreaFilterScratch& scratch)
{
    if (plane.width <= 0 || plane.height <= 0 || steps.empty())
        return 0;
    const std::size_t padded =
        (static_cast<std::size_t>(plane.height) + 2) * (static_cast<std::size_t>(plane.width) + 1);
    if (padded >= kReached || !scratch.reserve(padded))
        return kAreaFilterOutOfMemory;

    MaxTreeFlood flood(scratch, plane.width, plane.height);
    flood.load(plane, steps.front());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0)
            flood.reload(steps[i]);
        flood.flood();
        flood.resolveNodes();
    }
    flood.store(plane);
    return 0;
}

int areaFilter(const AreaFilterParams& params, PlaneView<std::uint8_t> plane, AreaFilterScratch& scratch)
{
    return areaFilterSequence({&params, 1}, plane, scratch);
}

int areaFilter(const AreaFilterParams& params, GIMG<std::uint8_t>& plane, AreaFilterScratch& scratch)
{
    return areaFilter(params, PlaneView<std::uint8_t>{plane.buffer, plane.step, plane.width, plane.height}, scratch);
}

}  // namespace ov
