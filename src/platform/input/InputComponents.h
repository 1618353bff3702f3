// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{

class ComponentRegistry;

/// Registers the input service's components by the names content uses.
void RegisterInputComponents(ComponentRegistry& registry);

} // namespace engine
