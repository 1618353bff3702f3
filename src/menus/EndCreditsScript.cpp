// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/EndCreditsScript.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/render/TextLabel.h"
#include "player/InputScript.h"
#include "services/ManagerScript.h"
#include "shift/TransitionScript.h"

namespace game
{
namespace
{
/// A name line that reads exactly this marks a credit the language's text table leaves out.
constexpr const char* kLeftOutMarker = "X";
} // namespace

void EndCreditsScript::Describe(engine::Fields& f)
{
    f("tranScript", tranScript)("roleText", roleText)("nameText", nameText)("textIndex", textIndex);
    f("inputBlock", inputBlock);
}

void EndCreditsScript::Start()
{
    // The credits follow a door that may have left the game time at 0; the cards must still turn.
    if (auto* a = GetComponent<engine::Animator>())
    {
        a->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    }
}

void EndCreditsScript::Update()
{
    const InputScript* input = InputScript::instance.Get();
    if (input != nullptr && (input->cancelKey || input->touchConfirm))
    {
        BackToMenu();
    }
}

void EndCreditsScript::BackToMenu()
{
    if (inputBlock)
    {
        return;
    }
    inputBlock = true;
    if (ManagerScript* manager = ManagerScript::instance)
    {
        manager->mainMenu = true;
    }
    if (tranScript)
    {
        tranScript->Transition();
    }
}

void EndCreditsScript::CreditsRefresh()
{
    static const std::vector<std::string> kNoTable;
    const std::vector<std::string>& table =
        ManagerScript::instance != nullptr ? ManagerScript::instance->menuTxt : kNoTable;
    // Lines past the end of the table read as empty, so a table that ends in left-out pairs stops the
    // skipping there instead of running on.
    std::string name;
    do
    {
        // At or past the end line rather than exactly at it: a textIndex set even in content would
        // otherwise never end the credits.
        if (textIndex >= kCreditsEndLine)
        {
            BackToMenu();
        }
        name = ManagerScript::Line(table, textIndex + 1);
        if (roleText)
        {
            roleText->SetText(ManagerScript::Line(table, textIndex));
        }
        if (nameText)
        {
            nameText->SetText(name);
        }
        textIndex += 2;
    } while (name == kLeftOutMarker);
}

} // namespace game
