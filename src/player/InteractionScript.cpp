// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "player/InteractionScript.h"

#include "menus/CutsceneScript.h"
#include "menus/MenuScript.h"
#include "player/InputScript.h"
#include "player/PlayerScript.h"
#include "shift/UpscaleAnimatorScript.h"

namespace game
{

// Each frame in which the Primary key was pressed or a tap ended is handed to at most one
// receiver, tested in a fixed order.
void InteractionScript::Describe(engine::Fields& f)
{
    f("player", player)("menu", menu)("cutscene", cutscene)("upscaleAniScript", upscaleAniScript);
}

void InteractionScript::Update()
{
    InputScript* input = InputScript::instance.Get();
    if (input == nullptr || !(input->primaryKey || input->touchConfirm) || !player)
    {
        return;
    }
    // The return stands even when no menu is linked, so a confirm in menu mode never falls through
    // to the player.
    if (player->inMenu)
    {
        if (menu)
        {
            menu->InputConfirm();
        }
        return;
    }
    if (player->inCutscene)
    {
        if (cutscene)
        {
            cutscene->InputConfirm();
        }
        return;
    }
    if (upscaleAniScript && upscaleAniScript->inIntro)
    {
        upscaleAniScript->Activator("introEnd", transform(), 1);
        return;
    }
    player->InputConfirm();
}

} // namespace game
