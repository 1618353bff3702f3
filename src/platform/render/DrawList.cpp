// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/render/DrawList.h"

namespace engine
{

DrawItem& DrawList::Add()
{
    if (count == items.size())
    {
        items.emplace_back();
        return items[count++];
    }
    DrawItem& item = items[count++];
    // Keep the vectors' and string's storage, reset every value.
    std::vector<Vec2> points = std::move(item.points);
    std::vector<Color> colors = std::move(item.pointColors);
    std::string text = std::move(item.text);
    points.clear();
    colors.clear();
    text.clear();
    item = DrawItem{};
    item.points = std::move(points);
    item.pointColors = std::move(colors);
    item.text = std::move(text);
    return item;
}

} // namespace engine
