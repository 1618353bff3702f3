// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "enemies/GhostAiScript.h"

#include "platform/scene/GameObject.h"

namespace game
{

void GhostAiScript::Spawn()
{
    gameObject().SetActive(true);
}

} // namespace game
