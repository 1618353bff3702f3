// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/Registration.h"

#include "platform/scene/Engine.h"

namespace app
{

void RegisterAllComponents(engine::Engine& engine)
{
    engine::ComponentRegistry& registry = engine.Registry();
    (void)registry;
}

} // namespace app
