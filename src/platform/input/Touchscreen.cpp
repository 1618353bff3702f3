// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/input/Touchscreen.h"

namespace engine
{

// Feeds the primary touch into the device's controls and, through RawChanged, records where each
// touch began.
Touchscreen::Touchscreen()
    : InputDevice(DeviceKind::Touchscreen), press(FindControl("primaryTouch/press")),
      position(FindControl("primaryTouch/position")),
      startPosition(FindControl("primaryTouch/startPosition")), delta(FindControl("primaryTouch/delta"))
{
}

void Touchscreen::BeginTouch(Vec2 screenPosition)
{
    // The position must be set before the press, because the press edge copies it into
    // startPosition.
    SetVector(position, screenPosition);
    SetButton(press, true);
}

void Touchscreen::MoveTouch(Vec2 screenPosition)
{
    AddVector(delta, screenPosition - GetRaw(position));
    SetVector(position, screenPosition);
}

void Touchscreen::EndTouch()
{
    SetButton(press, false);
}

void Touchscreen::RawChanged(int control, Vec2 before)
{
    // Only the change from up to down counts, so startPosition stays fixed while the touch moves.
    if (control == press && before.x < kPressPoint && GetRaw(press).x >= kPressPoint)
    {
        SetRaw(startPosition, GetRaw(position));
    }
}

} // namespace engine
