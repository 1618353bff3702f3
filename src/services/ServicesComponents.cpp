// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "services/ServicesComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "services/AnimSoundScript.h"
#include "services/AudioSourceRemover.h"
#include "services/DesktopScript.h"
#include "services/ManagerScript.h"
#include "services/TextScript.h"

namespace game
{

// Enters the five service components in the registry under fixed names and attaches the operations
// that can be called by name. The strings are what content refers to, so renaming a class or
// method in C++ must leave them unchanged.
void RegisterServicesComponents(engine::ComponentRegistry& registry)
{
    registry.Register<ManagerScript>("ManagerScript")
        .Op<&ManagerScript::LevelComplete>("LevelComplete")
        .Op<&ManagerScript::Reload>("Reload")
        .Op<&ManagerScript::ResolutionSet>("ResolutionSet");
    registry.Register<TextScript>("TextScript");
    registry.Register<DesktopScript>("DesktopScript");
    registry.Register<AudioSourceRemover>("AudioSourceRemover");
    // Each Op ties one name to one member function; a further animation sound needs its own line
    // here.
    registry.Register<AnimSoundScript>("AnimSoundScript")
        .Op<&AnimSoundScript::AnimAudio0>("AnimAudio0")
        .Op<&AnimSoundScript::AnimAudio1>("AnimAudio1")
        .Op<&AnimSoundScript::AnimAudio2>("AnimAudio2")
        .Op<&AnimSoundScript::AnimAudio3>("AnimAudio3");
}

} // namespace game
