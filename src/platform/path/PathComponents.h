// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{

class ComponentRegistry;

/// The path-finding components under the names content uses.
void RegisterPathComponents(ComponentRegistry& registry);

} // namespace engine
