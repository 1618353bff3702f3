// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/input/InputDevice.h"

namespace engine
{

/// The mouse: leftButton, rightButton, middleButton, forwardButton, backButton, position (screen units),
/// delta and scroll (per-frame amounts, cleared after each frame).
class Mouse final : public InputDevice
{
public:
    Mouse();

    /// The pointer's position in screen units of the logical resolution.
    void SetPosition(Vec2 screenPosition);
    /// Moves the pointer and adds the movement to this frame's delta.
    void MoveTo(Vec2 screenPosition);
    /// Adds wheel movement to this frame's scroll.
    void Scroll(Vec2 amount) { AddVector(scroll, amount); }

    int leftButton;
    int rightButton;
    int middleButton;
    int position;
    int delta;
    int scroll;
};

} // namespace engine
