// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/path/NavGrid.h"

namespace app
{

/// A copy of a grid's walkability, kept in step with the cells the bot blocks and opens on it, that tells
/// cheaply whether one cell can be walked to from another by GridAStar's steps (8 neighbours, a diagonal
/// only with both cells beside it open). A search between cells that are not connected floods everything
/// the start reaches through its heap before it fails; this walks those cells with no costs at all.
class OpenCells final
{
public:
    enum class Reach
    {
        Yes,
        No,
        /// More than the budget's cells were looked at without an answer.
        Unknown
    };

    OpenCells() = default;
    OpenCells(const OpenCells&) = delete;
    OpenCells& operator=(const OpenCells&) = delete;

    /// Copies the grid's walkability as it stands now.
    void Reset(const engine::NavGrid& grid);
    /// Marks one cell of the grid open or blocked, as the caller does on the grid itself; does nothing
    /// outside the grid.
    void Set(engine::GridCell cell, bool open);
    /// Whether to can be walked to from from (both on the grid), looking at no more than budget cells.
    Reach Reaches(engine::GridCell from, engine::GridCell to, std::size_t budget);

private:
    int At(engine::GridCell cell) const { return (cell.y + 1) * padded + cell.x + 1; }

    int width = 0;
    int height = 0;
    /// The row length with the ring of blocked cells that stands around the grid, so a step needs no
    /// bounds check.
    int padded = 0;
    std::vector<std::uint8_t> open;
    /// The visit stamp of each cell, and the cells still to look from.
    std::vector<std::uint32_t> visitedAt;
    std::uint32_t visitStamp = 0;
    std::vector<int> pending;
};

} // namespace app
