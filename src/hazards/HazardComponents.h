// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{
class ComponentRegistry;
}

namespace game
{

/// Registers the hazards (the boss, its waves and wipes) under their content names.
void RegisterHazardComponents(engine::ComponentRegistry& registry);

} // namespace game
