// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "ShelfPacker.h"

#include <algorithm>
#include <cmath>
#include <numeric>

// Design notes: a shelf packer wastes some space beside tall items, but our sprites come in a few
// standard heights (tiles, machines, icons, pictures), so rows fill well once items are sorted by
// height. The page width is the smallest power of two that is at least as wide as the widest item and
// roughly square for the total area; the height is then trimmed to what the rows use, so a small
// group does not pay for a full 2048 page.

namespace tools
{

bool ShelfPacker::Pack(const std::vector<PackItem>& items, int maxSize, PackResult& out, std::string& error)
{
    out = {};
    long long area = 0;
    int widest = 1;
    for (const PackItem& item : items)
    {
        if (item.w <= 0 || item.h <= 0)
        {
            error = item.name + ": empty image";
            return false;
        }
        if (item.w > maxSize || item.h > maxSize)
        {
            error = item.name + ": " + std::to_string(item.w) + "x" + std::to_string(item.h) +
                    " does not fit a " + std::to_string(maxSize) + " page";
            return false;
        }
        area += static_cast<long long>(item.w) * item.h;
        widest = std::max(widest, item.w);
    }

    // A little slack for the gaps at row ends.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area) * 1.15)));
    int width = 64;
    while (width < std::max(side, widest) && width < maxSize)
    {
        width *= 2;
    }
    width = std::min(width, maxSize);

    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b)
              {
                  if (items[a].h != items[b].h)
                  {
                      return items[a].h > items[b].h;
                  }
                  if (items[a].w != items[b].w)
                  {
                      return items[a].w > items[b].w;
                  }
                  return items[a].name < items[b].name;
              });

    out.placements.resize(items.size());
    int page = 0;
    int x = 0;
    int shelfY = 0;
    int shelfH = 0;
    int usedW = 0;
    auto closePage = [&]() { out.pages.push_back({usedW, shelfY + shelfH}); };
    for (size_t index : order)
    {
        const PackItem& item = items[index];
        if (x + item.w > width)
        {
            shelfY += shelfH;
            x = 0;
            shelfH = 0;
        }
        if (shelfY + item.h > maxSize)
        {
            closePage();
            ++page;
            x = 0;
            shelfY = 0;
            shelfH = 0;
            usedW = 0;
        }
        out.placements[index] = {page, x, shelfY};
        x += item.w;
        usedW = std::max(usedW, x);
        shelfH = std::max(shelfH, item.h);
    }
    if (!items.empty())
    {
        closePage();
    }
    return true;
}

} // namespace tools
