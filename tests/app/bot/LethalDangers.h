// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "app/bot/RoomView.h"
#include "platform/core/Math.h"

namespace app::test
{

/// How many of the room view's lethal dangers hold the point in their box.
inline int LethalDangersAt(const RoomView& room, engine::Vec2 at)
{
    int n = 0;
    for (const RoomView::Danger& d : room.dangers)
    {
        n += d.lethal && RoomView::DistanceToBox(at, d.extent) == 0.0f ? 1 : 0;
    }
    return n;
}

} // namespace app::test
