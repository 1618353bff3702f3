// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/CutsceneScript.h"

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/render/UIImage.h"
#include "platform/resources/TextResources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"
#include "shift/TransitionScript.h"

namespace game
{
namespace
{
/// The menu text line whose pages play the second kissing clip instead of the third.
constexpr const char* kSpecialCaptionType = "17";

void RunOnRealTime(engine::Animator* a)
{
    // The story may begin while the victory still holds the game time at 0; on game time its pages
    // would never play in and the cutscene would never take a confirm.
    if (a != nullptr)
    {
        a->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    }
}
} // namespace

void CutsceneScript::Describe(engine::Fields& f)
{
    f("nameText", nameText)("dialogueText", dialogueText)("kissText", kissText)("scene", scene)("txt", txt);
    f("txtDir", txtDir)("playerScript", playerScript)("tranScript", tranScript)("textAnimator", textAnimator);
    f("cutsceneAnim", cutsceneAnim)("kissingClip", kissingClip)("swishClip", swishClip)("animator", animator);
    f("sceneReady", sceneReady)("currentScene", currentScene)("sceneArray", sceneArray);
}

std::string CutsceneScript::ResourceName(const std::string& dir)
{
    std::string name = dir.substr(0, dir.find('.'));
    return name.empty() ? name : name.substr(1);
}

void CutsceneScript::Start()
{
    const std::string name = ResourceName(txtDir);
    if (name.empty())
    {
        engine::Log::Error("cutscene", gameObject().Path() + ": txtDir '" + txtDir + "' names no text");
    }
    else
    {
        engine::TextResources texts(GetEngine().DataFolder());
        auto lines = texts.LoadLines(name);
        if (lines)
        {
            txt = std::move(lines.Value());
        }
        else
        {
            engine::Log::Error("cutscene", lines.GetError().Message());
        }
    }
    animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    RunOnRealTime(animator.Get());
    RunOnRealTime(textAnimator.Get());
}

void CutsceneScript::Play()
{
    gameObject().SetActive(true);
}

void CutsceneScript::CutsceneStart()
{
    if (engine::GameObject* controls = GetEngine().Find("MobileControls"))
    {
        controls->SetActive(false);
    }
    InputConfirm();
    if (playerScript)
    {
        playerScript->inputsBlocked = false;
        playerScript->inCutscene = true;
    }
}

void CutsceneScript::InputConfirm()
{
    if (!sceneReady)
    {
        return;
    }
    sceneReady = false;
    const int pages = static_cast<int>(sceneArray.size());
    engine::RunEvents::Post(GetEngine(), "cutscene confirm", gameObject().name,
                            "page " + std::to_string(currentScene) + " of " + std::to_string(pages));
    if (currentScene >= pages)
    {
        // Only the confirm right after the last page ends the chapter. A page animation that reopens input
        // later must not complete it again: a second LevelComplete would skip the next chapter.
        if (currentScene == pages)
        {
            if (ManagerScript* manager = ManagerScript::instance)
            {
                manager->LevelComplete();
            }
            if (tranScript)
            {
                tranScript->Transition();
            }
        }
        ++currentScene;
        return;
    }
    const cutsceneElement& page = sceneArray[static_cast<std::size_t>(currentScene)];
    engine::RunEvents::Post(GetEngine(), "cutscene page", gameObject().name,
                            std::to_string(currentScene) + " " + page.type);
    if (page.type == "prekiss")
    {
        PlayKissing(0);
    }
    else
    {
        ShowPage(page);
    }
    if (animator)
    {
        if (animator->HasParameter(page.type))
        {
            animator->SetTrigger(page.type);
        }
        else
        {
            // Only the page's animation reopens input, and one that cannot play never does: the story would
            // wait on this page for ever. Say so, and take the next confirm at once.
            engine::Log::Error("cutscene", "the story's animation has no trigger \"" + page.type +
                                               "\" for page " + std::to_string(currentScene) +
                                               "; the page shows without it");
            sceneReady = true;
        }
    }
    if (page.achiev == "anim" && cutsceneAnim)
    {
        cutsceneAnim->SetActive(true);
    }
    ++currentScene;
}

void CutsceneScript::CutsceneReady()
{
    sceneReady = true;
}

void CutsceneScript::ShowPage(const cutsceneElement& page)
{
    if (textAnimator && textAnimator->IsActiveAndEnabled())
    {
        textAnimator->SetTrigger("appear");
    }
    if (nameText)
    {
        nameText->SetText(ManagerScript::Line(txt, page.nameLine));
    }
    if (dialogueText)
    {
        dialogueText->SetText(ManagerScript::Line(txt, page.dialogueLine));
    }
    if (scene)
    {
        scene->sprite = page.sceneSprite;
    }
    if (cutsceneAnim)
    {
        cutsceneAnim->SetActive(false);
    }
    if (page.type == "next")
    {
        PlayPriority(swishClip);
        if (kissText)
        {
            kissText->SetEnabled(false);
        }
        return;
    }
    const std::optional<int> line = cutsceneElement::CaptionLine(page.type);
    if (!line)
    {
        engine::Log::Warn("cutscene",
                          gameObject().Path() + ": page type '" + page.type + "' is not a caption line");
    }
    if (kissText)
    {
        const ManagerScript* manager = ManagerScript::instance;
        kissText->SetText(manager != nullptr && line ? ManagerScript::Line(manager->menuTxt, *line)
                                                     : std::string());
        kissText->SetEnabled(true);
    }
    PlayKissing(page.type == kSpecialCaptionType ? 1 : 2);
}

void CutsceneScript::PlayPriority(const engine::AudioClipRef& clip) const
{
    // Pages speak over the level-end silence: background sounds are off until the next door opens.
    if (ManagerScript* manager = ManagerScript::instance)
    {
        manager->PlayShortSound(clip, true);
    }
}

void CutsceneScript::PlayKissing(std::size_t index) const
{
    if (index < kissingClip.size())
    {
        PlayPriority(kissingClip[index]);
    }
}

} // namespace game
