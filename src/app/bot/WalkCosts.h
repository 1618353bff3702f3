// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/path/GridAStar.h"
#include "platform/path/NavGrid.h"

namespace app
{

/// The walking cost from a start cell to the cells of a grid, exactly as GridAStar::FillCosts gives it (8
/// neighbours, 10 straight and 14 diagonal, no corner cutting), but found on demand: the flood runs only as
/// far out as the cells asked about so far need, and goes on from there for the next question. The last
/// few floods are kept by their start cell, so coming back to a cell answers from what was flooded then.
class WalkCosts final
{
public:
    static constexpr int kUnreachable = engine::GridAStar::kUnreachable;

    WalkCosts() = default;
    WalkCosts(const WalkCosts&) = delete;
    WalkCosts& operator=(const WalkCosts&) = delete;

    /// Takes the grid's walkability as it stands now (later changes to the grid are not seen) and forgets
    /// every flood; keeps up to floodsKept of them from here on (at least one).
    void Reset(const engine::NavGrid& grid, std::size_t floodsKept);
    /// Floods from start from now on, taking a kept flood from it if there is one; without a start (an
    /// agent off the grid) every cell is unreachable.
    void From(std::optional<engine::GridCell> start);
    /// Whether From was called since the last Reset.
    bool HasFlood() const { return current != nullptr || noStart; }
    /// The cost of the cheapest walk from the start to cell; kUnreachable where no walk leads, off the grid,
    /// and before From.
    int CostTo(engine::GridCell cell);
    /// No walk from the start to cell costs less than this: the steps of the straight line there, as if
    /// nothing stood in the way (kUnreachable without a start).
    int LeastCostTo(engine::GridCell cell) const;
    /// CostTo(cell) != kUnreachable, told from the grid's connected patches without flooding.
    bool CanReach(engine::GridCell cell);

    /// How many cells the floods have settled since the last Reset (diagnostics and tests).
    std::size_t SettledCount() const { return settled; }

private:
    /// One flood: Dijkstra's over a bucket queue, paused between questions.
    struct Flood
    {
        /// The start cell's padded index; -1 for a free slot.
        int start = -1;
        /// When it was last chosen, so the longest unused one is the one given up.
        std::uint64_t used = 0;
        /// Costs by padded index.
        std::vector<int> costs;
        /// Open cells by cost, modulo the bucket count: every open cost lies within 14 of the cheapest, so
        /// 16 buckets used round hold them all.
        std::array<std::vector<int>, 16> buckets;
        /// The cost whose bucket is settled next: every cost below it is final.
        int level = 0;
        std::size_t open = 0;
    };

    /// Settles the cells of f's next cost.
    void SettleLevel(Flood& f);
    int Padded(engine::GridCell cell) const { return (cell.y + 1) * paddedWidth + cell.x + 1; }

    int width = 0;
    int height = 0;
    /// The grid with a border of blocked cells around it, so a step never needs a bounds check.
    int paddedWidth = 0;
    /// For each padded cell, the steps that leave it as bits (bit d: direction d of kSteps).
    std::vector<std::uint8_t> steps;
    /// For each padded cell, the number of the connected patch of walkable cells it lies in (from 1), 0
    /// for a blocked one: the steps go both ways between walkable cells, so a flood reaches exactly its
    /// start's patch.
    std::vector<int> patches;
    /// The start's patch; 0 without a start.
    int startPatch = 0;
    std::array<int, 8> offsets{};
    std::vector<Flood> floods;
    Flood* current = nullptr;
    bool noStart = false;
    std::uint64_t uses = 0;
    std::size_t settled = 0;
};

} // namespace app
