// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{
class ComponentRegistry;
}

namespace game
{

/// Registers the menu controller, its pointer and touch driver, its pages, the ten kinds of menu button, the
/// cutscene and the end credits, with the operations their animations call by name.
void RegisterMenuComponents(engine::ComponentRegistry& registry);

} // namespace game
