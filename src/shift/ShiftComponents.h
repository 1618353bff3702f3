// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{
class ComponentRegistry;
}

namespace game
{

/// Registers the repair-shift components (director, generators) under their content names; the overlay, the
/// door and the camera register in RegisterCinematicsComponents.
void RegisterShiftComponents(engine::ComponentRegistry& registry);

} // namespace game
