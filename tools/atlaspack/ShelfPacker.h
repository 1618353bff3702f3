// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace tools
{

/// One rectangle to place, in pixels. `w` and `h` include any padding the caller wants kept around it.
struct PackItem
{
    std::string name;
    int w = 0;
    int h = 0;
};

/// Where an item landed: page index and top-left corner of its padded rectangle.
struct PackPlacement
{
    int page = 0;
    int x = 0;
    int y = 0;
};

/// One atlas page's final size in pixels.
struct PackPage
{
    int w = 0;
    int h = 0;
};

/// Result of a packing run; `placements` follows the order of the input items.
struct PackResult
{
    std::vector<PackPlacement> placements;
    std::vector<PackPage> pages;
};

/// Shelf packer: items sorted by height, laid left to right in rows, a new page when a page is full.
/// Deterministic for a given input (ties broken by name), so atlases only change when art changes.
class ShelfPacker final
{
public:
    /// `maxSize` bounds both sides of every page. Returns false (and leaves `out` empty) when an item
    /// is larger than a page or has no area.
    [[nodiscard]] static bool Pack(const std::vector<PackItem>& items, int maxSize, PackResult& out,
                                   std::string& error);
};

} // namespace tools
