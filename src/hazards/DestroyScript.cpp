// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/DestroyScript.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace game
{

// Schedules the removal of its own object once, at Start, so changing lifetime afterwards has no
// effect.
void DestroyScript::Describe(engine::Fields& f)
{
    f("lifetime", lifetime);
}

void DestroyScript::Start()
{
    // A negative lifetime counts as zero.
    GetEngine().Destroy(gameObject(), std::max(0.0, static_cast<double>(lifetime)));
}

} // namespace game
