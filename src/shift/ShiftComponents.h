// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{
class ComponentRegistry;
}

namespace game
{

/// Registers the repair-shift components (director, generators, overlay, camera) under their content names.
void RegisterShiftComponents(engine::ComponentRegistry& registry);

} // namespace game
