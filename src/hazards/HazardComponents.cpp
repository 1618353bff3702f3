// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/HazardComponents.h"

#include "enemies/ProjectileScript.h"
#include "hazards/AppearAnimation.h"
#include "hazards/ArmScript.h"
#include "hazards/ArmSummonScript.h"
#include "hazards/BigStrigaScript.h"
#include "hazards/BoilerScript.h"
#include "hazards/BouncerScript.h"
#include "hazards/BulletScript.h"
#include "hazards/BulletSpreadPoolScript.h"
#include "hazards/BulletSpreadScript.h"
#include "hazards/CoilboxScript.h"
#include "hazards/CutterHoloScript.h"
#include "hazards/CutterLineScript.h"
#include "hazards/DestroyScript.h"
#include "hazards/ElectroVfxScript.h"
#include "hazards/ElectroWipeScript.h"
#include "hazards/IceSpikePool.h"
#include "hazards/IceSpikeScript.h"
#include "hazards/IcewaveScript.h"
#include "hazards/PartsScatterScript.h"
#include "hazards/RotoScrapScript.h"
#include "hazards/ScrapBarrageScript.h"
#include "hazards/ShockwaveScript.h"
#include "hazards/SkullbombScript.h"
#include "hazards/TrapScript.h"
#include "platform/scene/ComponentRegistry.h"

namespace game
{

// Binds each hazard component type to a string name and, for some of them, chosen methods to op
// names through chained calls. The method pointers are checked by the compiler but the strings are
// not: renaming a method breaks the build here, while a changed string still compiles and no
// longer matches content that uses the old one. Types whose work starts from engine callbacks or
// direct C++ calls are registered without ops.
void RegisterHazardComponents(engine::ComponentRegistry& registry)
{
    // An op name belongs to its component, not to the whole registry: "WipeEvent" is bound again
    // below for BoilerScript, CoilboxScript, ArmSummonScript and BulletSpreadPoolScript, each time
    // to that type's own method.
    registry.Register<BigStrigaScript>("BigStrigaScript")
        .Op<&BigStrigaScript::AniBossRotation>("AniBossRotation")
        .Op<&BigStrigaScript::AniDoubleSummon>("AniDoubleSummon")
        .Op<&BigStrigaScript::AniSmashKill>("AniSmashKill")
        .Op<&BigStrigaScript::AniRecovery>("AniRecovery")
        .Op<&BigStrigaScript::AniSmallShake>("AniSmallShake")
        .Op<&BigStrigaScript::LastScream>("LastScream")
        .Op<&BigStrigaScript::AniStunEnd>("AniStunEnd")
        .Op<&BigStrigaScript::WipeEvent>("WipeEvent");
    // No op here: Activate needs a position, so it is called from C++ with x and y.
    registry.Register<ElectroWipeScript>("ElectroWipeScript");
    registry.Register<SkullbombScript>("SkullbombScript")
        .Op<&SkullbombScript::Spawn>("Spawn")
        .Op<&SkullbombScript::Death>("Death")
        .Op<&SkullbombScript::Wipe>("Wipe");
    registry.Register<ShockwaveScript>("ShockwaveScript").Op<&ShockwaveScript::Destruction>("Destruction");
    // AnimationEnd is also what Discharge's timer invokes, so the named op and the timer end a
    // spark the same way.
    registry.Register<ElectroVfxScript>("ElectroVfxScript")
        .Op<&ElectroVfxScript::AnimationEnd>("AnimationEnd");
    registry.Register<BoilerScript>("BoilerScript")
        .Op<&BoilerScript::BoilWave>("BoilWave")
        .Op<&BoilerScript::BoilerStartup>("BoilerStartup")
        .Op<&BoilerScript::WipeEvent>("WipeEvent");
    registry.Register<CoilboxScript>("CoilboxScript")
        .Op<&CoilboxScript::BoilWave>("BoilWave")
        .Op<&CoilboxScript::SoundPlay>("SoundPlay")
        .Op<&CoilboxScript::WipeEvent>("WipeEvent");
    registry.Register<BouncerScript>("BouncerScript")
        .Op<&BouncerScript::Destruction>("Destruction")
        .Op<&BouncerScript::PostAnim>("PostAnim");
    registry.Register<ArmSummonScript>("ArmSummonScript").Op<&ArmSummonScript::WipeEvent>("WipeEvent");
    registry.Register<ArmScript>("ArmScript");
    registry.Register<DestroyScript>("DestroyScript");
    // Only Wipe gets a name. Destruction takes a perma flag and is left to C++ callers.
    registry.Register<ScrapBarrageScript>("ScrapBarrageScript").Op<&ScrapBarrageScript::Wipe>("Wipe");
    registry.Register<RotoScrapScript>("RotoScrapScript");
    registry.Register<IceSpikeScript>("IceSpikeScript");
    // The marker has no fields or behaviour, but it still needs an entry for its name to be known
    // to the registry.
    registry.Register<IceSpikePool>("IceSpikePool");
    // Destruction returns at once on a parked wave, so calling this op twice does no more than
    // calling it once.
    registry.Register<IcewaveScript>("IcewaveScript").Op<&IcewaveScript::Destruction>("Destruction");
    registry.Register<PartsScatterScript>("PartsScatterScript");
    registry.Register<AppearAnimation>("AppearAnimation");
    registry.Register<TrapScript>("TrapScript");
    registry.Register<CutterLineScript>("CutterLineScript").Op<&CutterLineScript::PostAnim>("PostAnim");
    registry.Register<CutterHoloScript>("CutterHoloScript");
    // Names ProjectileScript as the base of BulletScript; the base itself gets no entry of its own
    // in this function.
    registry.Register<BulletScript>("BulletScript").Base<ProjectileScript>();
    registry.Register<BulletSpreadScript>("BulletSpreadScript")
        .Op<&BulletSpreadScript::WallSpread>("WallSpread")
        .Op<&BulletSpreadScript::Wipe>("Wipe");
    registry.Register<BulletSpreadPoolScript>("BulletSpreadPoolScript")
        .Op<&BulletSpreadPoolScript::WipeEvent>("WipeEvent");
}

} // namespace game
