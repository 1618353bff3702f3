// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/input/Gamepad.h"

namespace engine
{

// Resolves the named controls to integers once, at construction. The InputDevice base is built
// before the members, so FindControl can be called in their initialisers.
Gamepad::Gamepad()
    : InputDevice(DeviceKind::Gamepad), buttonSouth(FindControl("buttonSouth")),
      buttonEast(FindControl("buttonEast")), buttonWest(FindControl("buttonWest")),
      buttonNorth(FindControl("buttonNorth")), start(FindControl("start")), select(FindControl("select")),
      leftStick(FindControl("leftStick")), rightStick(FindControl("rightStick"))
{
}

} // namespace engine
