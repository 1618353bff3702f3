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
    static_cast<DrawItemValues&>(item) = DrawItemValues{};
    item.points.clear();
    item.pointColors.clear();
    item.text.clear();
    return item;
}

} // namespace engine
