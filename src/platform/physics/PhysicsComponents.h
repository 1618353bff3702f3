// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{

class ComponentRegistry;

/// Registers Rigidbody2D, CircleCollider2D and BoxCollider2D under their class names, for scenes and
/// templates.
void RegisterPhysicsComponents(ComponentRegistry& registry);

} // namespace engine
