// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace engine
{

class InputSystem;

/// Scripted input for tests, the headless runner and the bot: presses, releases and moves controls by
/// path ("<Keyboard>/space", "<Gamepad>/leftStick") on the system's own devices, so scripted input goes
/// through the bindings, overrides included, exactly as a player's would. Changes are seen at the next
/// InputSystem::Update, like the back end's. An error for a path that names no control or a control
/// that is worked out from others ("<Gamepad>/leftStick/up": set the stick).
class VirtualInput final
{
public:
    explicit VirtualInput(InputSystem& system);

    /// Holds a button down.
    [[nodiscard]] Status Press(std::string_view path);
    [[nodiscard]] Status Release(std::string_view path);
    /// Presses and releases before the next frame: the action sees one press and one release then.
    [[nodiscard]] Status Tap(std::string_view path);
    /// Sets a button or axis to a value (a half-pulled trigger).
    [[nodiscard]] Status SetValue(std::string_view path, float value);
    /// Sets a 2D control (a stick, a position).
    [[nodiscard]] Status SetVector(std::string_view path, Vec2 value);
    /// A finger goes down at a point on the touch screen, moves, and lifts.
    void TouchDown(Vec2 screenPosition);
    void TouchMove(Vec2 screenPosition);
    void TouchUp();
    /// Releases every button and centres every stick of every built-in device.
    void ReleaseAll();

private:
    InputSystem* system;
};

} // namespace engine
