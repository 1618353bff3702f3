// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "shift/AparatusComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "shift/AparatusScript.h"

namespace game
{

// Registers AparatusScript with Ready and Forged, the two methods callable by name; the strings
// must keep matching the content that uses them.
void RegisterAparatusComponents(engine::ComponentRegistry& registry)
{
    registry.Register<AparatusScript>("AparatusScript")
        .Op<&AparatusScript::Ready>("Ready")
        .Op<&AparatusScript::Forged>("Forged");
}

} // namespace game
