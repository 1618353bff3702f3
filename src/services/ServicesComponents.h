// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{
class ComponentRegistry;
}

namespace game
{
/// The game-services components under the names content uses.
void RegisterServicesComponents(engine::ComponentRegistry& registry);
} // namespace game
