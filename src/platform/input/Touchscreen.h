// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/input/InputDevice.h"

namespace engine
{

/// A touch screen and its primary touch (the first finger down), in screen units of the logical
/// resolution: primaryTouch/press, primaryTouch/position, primaryTouch/startPosition (where the touch
/// began), primaryTouch/delta (movement this frame). "press", "position" and "delta" name the same
/// controls. Position and start position keep their last values after the finger lifts.
class Touchscreen final : public InputDevice
{
public:
    Touchscreen();

    /// A finger goes down at a point: the position and start position jump there.
    void BeginTouch(Vec2 screenPosition);
    /// The finger moves.
    void MoveTouch(Vec2 screenPosition);
    /// The finger lifts.
    void EndTouch();

    int press;
    int position;
    int startPosition;
    int delta;

protected:
    /// A press that starts through the press control alone (a script) begins at the current position.
    void RawChanged(int control, Vec2 before) override;
};

} // namespace engine
