// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{
class ComponentRegistry;
}

namespace game
{

/// Registers the repair-shift components under their content names: the director, the generators, the
/// apparatus machines, the cinematic overlay, the door and the camera, with the operations their animations
/// call by name.
void RegisterShiftComponents(engine::ComponentRegistry& registry);

} // namespace game
