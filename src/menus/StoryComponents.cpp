// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/StoryComponents.h"

#include "menus/CutsceneScript.h"
#include "menus/EndCreditsScript.h"
#include "platform/scene/ComponentRegistry.h"

namespace game
{

// Enters two component types in the registry under string names, each with methods that can be
// called by name. A renamed method needs only its pointer changed here; a changed string breaks
// whatever still refers to the old one.
void RegisterStoryComponents(engine::ComponentRegistry& registry)
{
    registry.Register<CutsceneScript>("CutsceneScript")
        .Op<&CutsceneScript::Play>("Play")
        .Op<&CutsceneScript::CutsceneStart>("CutsceneStart")
        .Op<&CutsceneScript::InputConfirm>("InputConfirm")
        .Op<&CutsceneScript::CutsceneReady>("CutsceneReady");
    registry.Register<EndCreditsScript>("EndCreditsScript")
        .Op<&EndCreditsScript::CreditsRefresh>("CreditsRefresh")
        .Op<&EndCreditsScript::BackToMenu>("BackToMenu");
}

} // namespace game
