// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{
class ComponentRegistry;
}

namespace game
{

/// Registers the menu controller, its pointer and touch driver, its pages and the ten kinds of menu button.
void RegisterMenuComponents(engine::ComponentRegistry& registry);

} // namespace game
