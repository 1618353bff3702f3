// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "enemies/EnemyComponents.h"

#include "enemies/AiScript.h"
#include "enemies/GhostAiScript.h"
#include "platform/scene/ComponentRegistry.h"

namespace game
{

void RegisterEnemyComponents(engine::ComponentRegistry& registry)
{
    registry.Register<AiScript>("AiScript").Op<&AiScript::SpawnAudio>("SpawnAudio");
    registry.Register<GhostAiScript>("GhostAiScript")
        .Base<AiScript>()
        .Op<&GhostAiScript::WipeEvent>("WipeEvent");
}

} // namespace game
