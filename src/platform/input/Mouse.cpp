// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/input/Mouse.h"

namespace engine
{

// Looks up the mouse's control indices once, then turns pointer moves into position and delta
// values.
Mouse::Mouse()
    : InputDevice(DeviceKind::Mouse), leftButton(FindControl("leftButton")),
      rightButton(FindControl("rightButton")), middleButton(FindControl("middleButton")),
      position(FindControl("position")), delta(FindControl("delta")), scroll(FindControl("scroll"))
{
}

void Mouse::SetPosition(Vec2 screenPosition)
{
    SetVector(position, screenPosition);
}

void Mouse::MoveTo(Vec2 screenPosition)
{
    // Must come before position is overwritten. Moves in x from 10 to 15 to 12 add 5, then -3.
    AddVector(delta, screenPosition - GetRaw(position));
    SetVector(position, screenPosition);
}

} // namespace engine
