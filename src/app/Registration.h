// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{
class Engine;
}

namespace app
{

/// Registers every component type of the engine and the game under the names content uses.
void RegisterAllComponents(engine::Engine& engine);

} // namespace app
