// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{
class ComponentRegistry;
}

namespace game
{

/// Registers every game component under the name content uses, folder by folder. Each game folder keeps
/// its own list in one file named after it (ShiftComponents.cpp, EnemyComponents.cpp ...); a new folder
/// adds one line here. The engine's own types register with engine::InstallStandardSystems.
void RegisterGameComponents(engine::ComponentRegistry& registry);

} // namespace game
