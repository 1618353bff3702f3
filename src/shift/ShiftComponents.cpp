// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "shift/ShiftComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "shift/AparatusScript.h"
#include "shift/CameraCleanScript.h"
#include "shift/CameraScript.h"
#include "shift/EngineScript.h"
#include "shift/RotationScript.h"
#include "shift/TransitionScript.h"
#include "shift/UpscaleAnimatorScript.h"

namespace game
{

// Ties the shift's component classes to the names that content uses for them, and some of their
// methods to names that can be called without knowing the class. Each Op() adds to the component
// registered at the head of its chain. The strings stand apart from the C++ names, so a method can
// be renamed freely, while a changed string breaks the content that still uses the old one.
void RegisterShiftComponents(engine::ComponentRegistry& registry)
{
    registry.Register<RotationScript>("RotationScript")
        .Op<&RotationScript::GameStarter>("GameStarter")
        .Op<&RotationScript::DashCounter>("DashCounter")
        .Op<&RotationScript::GhostIntro>("GhostIntro")
        .Op<&RotationScript::AntiDronebug>("AntiDronebug");
    registry.Register<EngineScript>("EngineScript").Op<&EngineScript::PostRepair>("PostRepair");
    registry.Register<AparatusScript>("AparatusScript")
        .Op<&AparatusScript::Ready>("Ready")
        .Op<&AparatusScript::Forged>("Forged");
    registry.Register<UpscaleAnimatorScript>("UpscaleAnimatorScript")
        .Op<&UpscaleAnimatorScript::Transition>("Transition")
        .Op<&UpscaleAnimatorScript::Victory>("Victory")
        .Op<&UpscaleAnimatorScript::UnlockTime>("UnlockTime")
        .Op<&UpscaleAnimatorScript::IntroLoop>("IntroLoop")
        .Op<&UpscaleAnimatorScript::GameoverAudio>("GameoverAudio");
    // "Transition" is also an operation of the overlay above; that one only forwards to this
    // door's.
    registry.Register<TransitionScript>("TransitionScript")
        .Op<&TransitionScript::Transition>("Transition")
        .Op<&TransitionScript::Starter>("Starter")
        .Op<&TransitionScript::PlayOpen>("PlayOpen")
        .Op<&TransitionScript::Loader>("Loader");
    registry.Register<CameraScript>("CameraScript");
    registry.Register<CameraCleanScript>("CameraCleanScript");
}

} // namespace game
