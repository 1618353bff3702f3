// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{
class ComponentRegistry;
}

namespace game
{

/// Registers the cinematic overlay, the door and the camera components with the operations their
/// animations call by name.
void RegisterCinematicsComponents(engine::ComponentRegistry& registry);

} // namespace game
