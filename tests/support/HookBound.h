// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace game::test
{

/// Whether the content binds the event to this operation of this component, as a scene's wiring would.
inline bool Bound(const engine::EventHook& hook, const engine::Component* target,
                  const std::string& operation)
{
    return std::any_of(hook.targets.begin(), hook.targets.end(),
                       [&](const engine::EventHook::Target& t)
                       { return t.component.Get() == target && t.operation == operation; });
}

} // namespace game::test
