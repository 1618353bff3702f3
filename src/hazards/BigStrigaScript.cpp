// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/BigStrigaScript.h"

namespace game
{

void BigStrigaScript::BossStart()
{
    started = true;
}

} // namespace game
