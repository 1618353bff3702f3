// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/MenuComponents.h"

#include "menus/BindingText.h"
#include "menus/ChapterButton.h"
#include "menus/ControlsPrompt.h"
#include "menus/CreditButton.h"
#include "menus/CutsceneScript.h"
#include "menus/EndCreditsScript.h"
#include "menus/GalleryButton.h"
#include "menus/LoadLevelButton.h"
#include "menus/MenuPointer.h"
#include "menus/MenuScript.h"
#include "menus/NextMenuButton.h"
#include "menus/PrefButton.h"
#include "menus/ProgressButton.h"
#include "menus/RebindWarning.h"
#include "menus/ResolutionButton.h"
#include "menus/ReturnButton.h"
#include "menus/SubmenuScript.h"
#include "menus/VolumeButton.h"
#include "platform/scene/ComponentRegistry.h"

namespace game
{

// Ties each menu component class to a string name in the registry and attaches named operations to
// some of them. Each Op belongs to the Register call it is chained to. The method is checked when
// compiling but the string is not, so a changed string still builds while lookups by the old name
// fail.
void RegisterMenuComponents(engine::ComponentRegistry& registry)
{
    // ResetControls changes only the live action set and does not itself write the stored rebinds.
    registry.Register<MenuScript>("MenuScript")
        .Op<&MenuScript::ResetControls>("ResetControls")
        .Op<&MenuScript::InputConfirm>("InputConfirm");
    // Its update order comes from its own ExecutionOrder, not from its place in this list.
    registry.Register<MenuPointer>("MenuPointer");
    registry.Register<BindingText>("BindingText");
    registry.Register<ControlsPrompt>("ControlsPrompt");
    registry.Register<RebindWarning>("RebindWarning");
    registry.Register<SubmenuScript>("SubmenuScript").Op<&SubmenuScript::MenuRefresh>("MenuRefresh");
    registry.Register<ChapterButton>("ChapterButton");
    registry.Register<GalleryButton>("GalleryButton").Op<&GalleryButton::PageRefresh>("PageRefresh");
    // Needs no operation of its own: MenuScript::InputConfirm reaches it through the virtual
    // ButtonConfirm.
    registry.Register<LoadLevelButton>("LoadLevelButton");
    registry.Register<NextMenuButton>("NextMenuButton");
    registry.Register<PrefButton>("PrefButton");
    registry.Register<ProgressButton>("ProgressButton");
    registry.Register<ResolutionButton>("ResolutionButton");
    registry.Register<ReturnButton>("ReturnButton");
    registry.Register<VolumeButton>("VolumeButton");
    registry.Register<CreditButton>("CreditButton");
    // This InputConfirm is separate from the MenuScript operation of the same name.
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
