#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "filters/AreaFilter.h"
#include "frame/SaturatingCast.h"

namespace ov {

// The area filter builds the max-tree of a plane (one node per 4-connected component of every
// upper level set {v >= h}) by a depth-first flood over a 256-level hierarchical queue, in the
// manner of Nister and Stewenius' linear-time flood: from the current unit it climbs at once into
// a brighter unreached neighbour, so that a component is always finished before the flood returns
// below its level. Each node's area is counted on the way; afterwards every node learns its output
// level (its own level when its area reaches the threshold, its parent's output otherwise).
//
// The flood walks a grid of units of equal level, pixels or horizontal runs of pixels (PixelGrid,
// RunGrid). A grid gives every unit a cell: its level until the flood reaches it, then bit 31
// set, and once the unit is finished kReached | the slot of its node. Units of the grid's frame
// are reached from the start, so that the flood needs no bounds tests.
//
// The slots hold one block per level L, as long as the number of units at level L. The finished
// nodes of level L fill the block from its start; above them the block holds the stack of level-L
// units still to be visited. A node is only finished while that stack is empty, and every node
// owns at least one unit of its own level, so the two never collide.

inline constexpr int kLevels = 256;
inline constexpr std::uint32_t kReached = 0x80000000u;

// The number of units at each level.
using LevelCounts = std::array<std::uint32_t, kLevels>;

// Level counts split four ways, so that a run of equal levels does not make one long chain of
// increments of one counter.
class SplitLevelCounts {
public:
    void add(std::uint32_t way, std::uint32_t level) { ++ways_[way & 3][level]; }
    LevelCounts totals() const
    {
        LevelCounts sum{};
        for (const LevelCounts& way : ways_)
            for (int level = 0; level < kLevels; ++level)
                sum[level] += way[level];
        return sum;
    }

private:
    std::array<LevelCounts, 4> ways_{};
};

class MaxTreeFlood {
public:
    explicit MaxTreeFlood(std::uint32_t* slots) : slots_(slots) {}

    // The step's threshold and root rule, and the slot blocks for the grid's units.
    void prepare(const AreaFilterParams& step, const LevelCounts& units);
    template <class Grid>
    void flood(Grid& grid);
    // Turns every node record into the node's output level: slots()[node] & 0xFF.
    void resolveNodes();

private:
    // A finished node whose area reached the threshold is recorded as kLargeNode | level; any
    // other finished node is recorded as the slot index of its parent.
    static constexpr std::uint32_t kLargeNode = 0xFFFFFF00u;

    struct Component {
        int level;
        std::uint32_t area;
    };

    bool hasPending(int level) const { return stackTop_[level] != nodeBase_[level]; }
    int highestPendingLevel(int atMost, std::uint64_t& groups) const;
    void finishNode(const Component& node, std::uint32_t parent);
    void descendTo(int level);
    void finishAll();

    std::uint32_t* const slots_;
    std::uint32_t threshold_ = 0;
    bool keepMinimum_ = false;

    std::array<std::uint32_t, kLevels> levelStart_{};
    // Slot of the node under construction at each level, which is also the bottom of that
    // level's stack of pending units.
    std::array<std::uint32_t, kLevels> nodeBase_{};
    std::array<std::uint32_t, kLevels> stackTop_{};

    // Components under construction, strictly increasing in level, above a sentinel at -1.
    std::array<Component, kLevels + 1> components_{};
    int top_ = 0;
};

inline void MaxTreeFlood::prepare(const AreaFilterParams& step, const LevelCounts& units)
{
    threshold_ = saturatingTrunc<std::uint32_t>(step.threshold);
    keepMinimum_ = step.keepMinimum;
    std::uint32_t start = 0;
    for (int level = 0; level < kLevels; ++level) {
        levelStart_[level] = nodeBase_[level] = stackTop_[level] = start;
        start += units[level];
    }
}

// The levels whose stacks may hold units are kept as groups of four (bit g of `groups` for the
// levels 4g ... 4g + 3), so that the flood keeps them in a register; a group's bit is cleared when
// its stacks are found empty. Returns the highest level at most `atMost` with units on its stack,
// or -1.
inline int MaxTreeFlood::highestPendingLevel(int atMost, std::uint64_t& groups) const
{
    // Nothing above atMost is pending: the flood never leaves a brighter unit behind.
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

inline void MaxTreeFlood::finishNode(const Component& node, std::uint32_t parent)
{
    const std::uint32_t slot = nodeBase_[node.level];
    slots_[slot] = node.area >= threshold_ ? (kLargeNode | static_cast<std::uint32_t>(node.level)) : parent;
    // The level's stack is empty here: the next node and the stack start above this one.
    nodeBase_[node.level] = stackTop_[node.level] = slot + 1;
}

// Finishes every component above `level`, the level of the next unit to visit.
inline void MaxTreeFlood::descendTo(int level)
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

inline void MaxTreeFlood::finishAll()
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

template <class Grid>
void MaxTreeFlood::flood(Grid& grid)
{
    std::uint32_t* const slots = slots_;

    std::uint32_t unit = grid.firstUnit();  // any start gives the same tree
    std::uint32_t current = grid.cell(unit);
    grid.cell(unit) = current | kReached;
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

    // Sees one neighbour of the unit; returns true after climbing into it.
    const auto visit = [&](std::uint32_t neighbour) -> bool {
        const std::uint32_t cell = grid.cell(neighbour);
        if (cell & kReached)
            return false;
        grid.cell(neighbour) = cell | kReached;
        if (cell == current) {
            slots[currentTop++] = neighbour;
        } else if (cell < current) {
            slots[stackTop_[cell]++] = neighbour;
            pendingGroups |= std::uint64_t{1} << (cell >> 2);
        } else {
            // Come back to this unit's other neighbours once the brighter component is done.
            slots[currentTop++] = unit;
            stackTop_[current] = currentTop;
            pendingGroups |= std::uint64_t{1} << (current >> 2);
            components_[top_].area = area;
            components_[++top_] = {static_cast<int>(cell), 0};
            unit = neighbour;
            current = cell;
            currentTop = stackTop_[current];  // empty: nothing brighter is ever left pending
            currentNode = nodeBase_[current];
            area = 0;
            return true;
        }
        return false;
    };

    for (;;) {
        if (grid.visitNeighbours(unit, visit))
            continue;

        // Every neighbour is seen: the unit belongs to the component under construction.
        area += grid.area(unit);
        grid.cell(unit) = kReached | currentNode;
        if (currentTop != currentNode) {
            unit = slots[--currentTop];
            continue;
        }

        // This level is done: go on at the highest level still pending.
        stackTop_[current] = currentTop;
        components_[top_].area = area;
        const int next = highestPendingLevel(static_cast<int>(current), pendingGroups);
        if (next < 0)
            break;
        unit = slots[--stackTop_[next]];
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
inline void MaxTreeFlood::resolveNodes()
{
    std::uint32_t* const slots = slots_;
    for (int level = 0; level < kLevels; ++level) {
        for (std::uint32_t slot = levelStart_[level]; slot < nodeBase_[level]; ++slot) {
            const std::uint32_t record = slots[slot];
            slots[slot] = record >= kLargeNode ? (record & 0xFF) : slots[record];
        }
    }
}

}  // namespace ov
