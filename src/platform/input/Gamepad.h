// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "platform/input/InputDevice.h"

namespace engine
{

/// A gamepad with buttons named by position: buttonSouth (bottom), buttonEast, buttonWest, buttonNorth,
/// start, select, leftShoulder, rightShoulder, leftTrigger, rightTrigger (0 to 1), leftStickPress,
/// rightStickPress, dpad/up, dpad/down, dpad/left, dpad/right, and the 2D controls leftStick, rightStick
/// (each with x, y, up, down, left, right) and dpad (made from its four buttons).
/// The on-screen touch controls feed a gamepad of their own.
class Gamepad final : public InputDevice
{
public:
    Gamepad();

    /// Sets a stick, each axis in [-1, 1], y up.
    void SetLeftStick(Vec2 value) { SetVector(leftStick, value); }
    void SetRightStick(Vec2 value) { SetVector(rightStick, value); }

    int buttonSouth;
    int buttonEast;
    int buttonWest;
    int buttonNorth;
    int start;
    int select;
    int leftStick;
    int rightStick;
};

} // namespace engine
