// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "platform/input/InputDevice.h"

namespace engine
{

/// The keyboard, its keys named by physical position (scancode): "w", "space", "leftShift", "enter",
/// "escape", "upArrow", "f1", "numpad0"... Bindings read `<Keyboard>/name`.
class Keyboard final : public InputDevice
{
public:
    Keyboard() : InputDevice(DeviceKind::Keyboard) {}

    /// The index of a key by name, or -1 (look it up once, then set by index).
    int FindKey(std::string_view keyName) const { return FindControl(keyName); }
    /// Sets a key down or up.
    void SetKey(int key, bool down) { SetButton(key, down); }
};

} // namespace engine
