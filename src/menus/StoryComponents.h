// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{
class ComponentRegistry;
}

namespace game
{

/// Registers the cutscene and the end credits with the operations their animations call.
void RegisterStoryComponents(engine::ComponentRegistry& registry);

} // namespace game
