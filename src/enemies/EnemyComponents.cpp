// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "enemies/EnemyComponents.h"

#include "enemies/AiScript.h"
#include "enemies/CutterScript.h"
#include "enemies/CutwireAiScript.h"
#include "enemies/DogoAiScript.h"
#include "enemies/DoppelAiScript.h"
#include "enemies/FireballScript.h"
#include "enemies/GhostAiScript.h"
#include "enemies/MinionAiScript.h"
#include "enemies/MinionDeathScript.h"
#include "enemies/NikitaAiScript.h"
#include "enemies/PhaseScript.h"
#include "enemies/ProjectileScript.h"
#include "enemies/StrigaAiScript.h"
#include "enemies/ThrowableScript.h"
#include "enemies/ThunderScript.h"
#include "enemies/ZmoraAiScript.h"
#include "platform/scene/ComponentRegistry.h"

namespace game
{

// Fills the registry with the enemy, projectile and effect components, tying each class to a
// string name. Op entries tie further names to member functions, and Base entries link a class to
// one registered above it. The order of the calls therefore matters: a new subclass belongs below
// its base.
void RegisterEnemyComponents(engine::ComponentRegistry& registry)
{
    registry.Register<AiScript>("AiScript").Op<&AiScript::SpawnAudio>("SpawnAudio");
    // WipeEvent is virtual, so calling it through this base entry runs a subclass's own override,
    // as with DogoAiScript, which needs no entry of its own for it.
    registry.Register<GhostAiScript>("GhostAiScript")
        .Base<AiScript>()
        .Op<&GhostAiScript::WipeEvent>("WipeEvent");
    registry.Register<ProjectileScript>("ProjectileScript")
        .Op<&ProjectileScript::PostAnim>("PostAnim")
        .Op<&ProjectileScript::Destruction>("Destruction");
    registry.Register<ThrowableScript>("ThrowableScript").Base<ProjectileScript>();
    // The chain is two links long: FireballScript to ThrowableScript to ProjectileScript, where
    // PostAnim and Destruction are bound.
    registry.Register<FireballScript>("FireballScript").Base<ThrowableScript>();
    registry.Register<DoppelAiScript>("DoppelAiScript")
        .Base<GhostAiScript>()
        .Op<&DoppelAiScript::GrindAudio>("GrindAudio")
        .Op<&DoppelAiScript::GrindEnd>("GrindEnd");
    registry.Register<NikitaAiScript>("NikitaAiScript").Base<GhostAiScript>();
    // Based on AiScript directly, so the WipeEvent entry of GhostAiScript does not extend to
    // minions.
    registry.Register<MinionAiScript>("MinionAiScript").Base<AiScript>();
    registry.Register<MinionDeathScript>("MinionDeathScript");
    // Only the GhostAiScript base is named here; the class's other base, IVulnerable, is not
    // registered.
    registry.Register<DogoAiScript>("DogoAiScript")
        .Base<GhostAiScript>()
        .Op<&DogoAiScript::Landing>("Landing")
        .Op<&DogoAiScript::Shake>("Shake");
    registry.Register<ZmoraAiScript>("ZmoraAiScript").Base<GhostAiScript>();
    registry.Register<CutterScript>("CutterScript").Base<ThrowableScript>();
    registry.Register<CutwireAiScript>("CutwireAiScript").Base<GhostAiScript>();
    registry.Register<StrigaAiScript>("StrigaAiScript").Base<GhostAiScript>();
    registry.Register<PhaseScript>("PhaseScript");
    registry.Register<ThunderScript>("ThunderScript").Op<&ThunderScript::Bolt>("Bolt");
}

} // namespace game
