// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{
class ComponentRegistry;
}

namespace game
{

/// Registers the apparatus machine under its content name, with the operations its animations call.
void RegisterAparatusComponents(engine::ComponentRegistry& registry);

} // namespace game
