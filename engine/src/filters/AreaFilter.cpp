#include "filters/AreaFilter.h"

#include <array>
#include <bit>
#include <cstddef>

#include "frame/SaturatingCast.h"

// The filter builds the max-tree of the plane (one node per 4-connected component of every upper
// level set {v >= h}) by a depth-first flood over a 256-level hierarchical queue, in the manner
// of Nister and Stewenius' linear-time flood: from the current pixel it climbs at once into any
// brighter unvisited neighbour, so that a component is always finished before the flood returns
// below its level. Each node's area is counted on the way; afterwards every node learns its output
// level (its own level when its area reaches the threshold, its parent's output otherwise), and
// every pixel takes the output of its node.
//
// Layout of the working memory, for a plane of W x H pixels:
// - levels: the plane with a one-pixel sentinel frame, rows W + 1 apart (the pad column on the
//   left of a row is also the right neighbour of the row above). Bit 8 marks a pixel as visited;
//   the frame is marked from the start, so the flood needs no bounds tests.
// - slots: one block per level L, as long as the number of pixels at level L. The finished nodes of
//   level L fill the block from its start; above them the block holds the stack of level-L pixels
//   still to be visited. A node is only finished while that stack is empty, and every node owns at
//   least one pixel of its own level, so the two never collide.
// - pixelNodes: the slot index of the node that each pixel belongs to.

namespace ov {

namespace {

constexpr int kLevels = 256;
constexpr std::uint32_t kVisited = 0x100;
// A finished node whose area reached the threshold is recorded as kLargeNode | level; any other
// finished node is recorded as the slot index of its parent.
constexpr std::uint32_t kLargeNode = 0xFFFFFF00u;

class MaxTreeFlood {
public:
    MaxTreeFlood(AreaFilterScratch& scratch, std::int32_t width, std::int32_t height, std::uint32_t threshold)
        : width_(width), height_(height), stride_(static_cast<std::size_t>(width) + 1), threshold_(threshold),
          levels_(scratch.levels()), pixelNodes_(scratch.pixelNodes()), slots_(scratch.slots())
    {}

    void load(PlaneView<const std::uint8_t> plane);
    void flood();
    void resolveNodes();
    void store(PlaneView<std::uint8_t> plane) const;

private:
    struct Component {
        int level;
        std::uint32_t area;
    };

    void push(int level, std::uint32_t pixel)
    {
        slots_[stackTop_[level]++] = pixel;
        markPending(level);
    }
    void markPending(int level) { pending_[level >> 6] |= std::uint64_t{1} << (level & 63); }
    bool hasPending(int level) const { return stackTop_[level] != nodeBase_[level]; }
    int highestPendingLevel(int atMost);
    void finishNode(const Component& node, std::uint32_t parent);
    void descendTo(int level);
    void finishAll();

    const std::int32_t width_;
    const std::int32_t height_;
    const std::size_t stride_;
    const std::uint32_t threshold_;
    std::uint16_t* const levels_;
    std::uint32_t* const pixelNodes_;
    std::uint32_t* const slots_;

    std::array<std::uint32_t, kLevels> levelStart_{};
    // Slot of the node under construction at each level, which is also the bottom of that
    // level's stack of pending pixels.
    std::array<std::uint32_t, kLevels> nodeBase_{};
    std::array<std::uint32_t, kLevels> stackTop_{};
    // Levels whose stack may be non-empty (cleared lazily when found empty); the level the flood
    // works at is marked only when the flood leaves it upward.
    std::array<std::uint64_t, kLevels / 64> pending_{};

    // Components under construction, strictly increasing in level, above a sentinel at -1.
    std::array<Component, kLevels + 1> components_{};
    int top_ = 0;
};

void MaxTreeFlood::load(PlaneView<const std::uint8_t> plane)
{
    std::array<std::uint32_t, kLevels> histogram{};
    const std::size_t stride = stride_;
    std::uint16_t* row = levels_;
    for (std::size_t i = 0; i < stride; ++i)  // top frame row
        row[i] = kVisited;
    for (std::int32_t y = 0; y < height_; ++y) {
        row += stride;
        const std::uint8_t* src = plane.row(y);
        row[0] = kVisited;  // left pad, also the right neighbour of the row above
        for (std::int32_t x = 0; x < width_; ++x) {
            row[x + 1] = src[x];
            ++histogram[src[x]];
        }
    }
    row += stride;
    for (std::size_t i = 0; i < stride; ++i)  // bottom frame row
        row[i] = kVisited;

    std::uint32_t start = 0;
    for (int level = 0; level < kLevels; ++level) {
        levelStart_[level] = nodeBase_[level] = stackTop_[level] = start;
        start += histogram[level];
    }
}

int MaxTreeFlood::highestPendingLevel(int atMost)
{
    for (int word = atMost >> 6; word >= 0; --word) {
        std::uint64_t bits = pending_[word];
        if (word == atMost >> 6)
            bits &= (std::uint64_t{2} << (atMost & 63)) - 1;  // levels <= atMost
        while (bits) {
            const int bit = 63 - std::countl_zero(bits);
            const int level = word * 64 + bit;
            if (hasPending(level))
                return level;
            bits &= ~(std::uint64_t{1} << bit);
            pending_[word] &= ~(std::uint64_t{1} << bit);
        }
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
    // The root, at the plane's minimum level, always gives 0.
    const std::uint32_t root = nodeBase_[components_[1].level]++;
    slots_[root] = kLargeNode | 0;
}

void MaxTreeFlood::flood()
{
    std::uint16_t* const levels = levels_;
    std::uint32_t* const pixelNodes = pixelNodes_;
    std::uint32_t* const slots = slots_;
    const std::uint32_t stride = static_cast<std::uint32_t>(stride_);

    std::uint32_t pixel = stride + 1;  // pixel (0, 0): any start gives the same tree
    int current = levels[pixel];
    levels[pixel] |= kVisited;
    components_[0] = {-1, 0};
    components_[1] = {current, 0};
    top_ = 1;

    // The current level's stack top and node slot and the current component's area live in
    // registers; the arrays hold them only while the flood works at another level.
    std::uint32_t currentTop = stackTop_[current];
    std::uint32_t currentNode = nodeBase_[current];
    std::uint32_t area = 0;

    for (;;) {
        // Visit the neighbours right, up, left, down; climb at once into a brighter one.
        const std::uint32_t neighbours[4] = {pixel + 1, pixel - stride, pixel - 1, pixel + stride};
        bool climbed = false;
        for (const std::uint32_t neighbour : neighbours) {
            const std::uint32_t value = levels[neighbour];
            if (value & kVisited)
                continue;
            levels[neighbour] = static_cast<std::uint16_t>(value | kVisited);
            const int level = static_cast<int>(value);
            if (level == current) {
                slots[currentTop++] = neighbour;
            } else if (level < current) {
                push(level, neighbour);
            } else {
                // Come back to this pixel's other neighbours once the brighter component is done.
                slots[currentTop++] = pixel;
                stackTop_[current] = currentTop;
                markPending(current);
                components_[top_].area = area;
                components_[++top_] = {level, 0};
                pixel = neighbour;
                current = level;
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
        pixelNodes[pixel] = currentNode;
        if (currentTop != currentNode) {
            pixel = slots[--currentTop];
            continue;
        }

        // This level is done: go on at the highest level still pending.
        stackTop_[current] = currentTop;
        components_[top_].area = area;
        const int next = highestPendingLevel(current);
        if (next < 0)
            break;
        pixel = slots[--stackTop_[next]];
        descendTo(next);
        current = next;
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
    for (std::int32_t y = 0; y < height_; ++y) {
        const std::uint32_t* nodes = pixelNodes_ + (static_cast<std::size_t>(y) + 1) * stride_ + 1;
        std::uint8_t* dst = plane.row(y);
        for (std::int32_t x = 0; x < width_; ++x)
            dst[x] = static_cast<std::uint8_t>(slots_[nodes[x]]);
    }
}

}  // namespace

int areaFilter(const AreaFilterParams& params, PlaneView<std::uint8_t> plane, AreaFilterScratch& scratch)
{
    if (plane.width <= 0 || plane.height <= 0)
        return 0;
    const std::size_t padded =
        (static_cast<std::size_t>(plane.height) + 2) * (static_cast<std::size_t>(plane.width) + 1);
    if (padded >= kLargeNode || !scratch.reserve(padded))
        return kAreaFilterOutOfMemory;

    MaxTreeFlood flood(scratch, plane.width, plane.height, saturatingTrunc<std::uint32_t>(params.threshold));
    flood.load(plane);
    flood.flood();
    flood.resolveNodes();
    flood.store(plane);
    return 0;
}

int areaFilter(const AreaFilterParams& params, GIMG<std::uint8_t>& plane, AreaFilterScratch& scratch)
{
    return areaFilter(params, PlaneView<std::uint8_t>{plane.buffer, plane.step, plane.width, plane.height}, scratch);
}

}  // namespace ov
