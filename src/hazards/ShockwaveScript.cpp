// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/ShockwaveScript.h"

namespace game
{

void ShockwaveScript::Emit(engine::Vec3 /*origin*/, bool /*advanced*/, engine::Vec2 /*target*/)
{
    // The wave itself (launch, sparks, destruction) arrives with the hazards' component work.
}

} // namespace game
