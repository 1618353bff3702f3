// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/MenuScript.h"

#include <algorithm>

#include "menus/ButtonScript.h"
#include "menus/SubmenuScript.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/display/DisplaySystem.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/PlayerInput.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/render/TextLabel.h"
#include "platform/render/UIImage.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/WidgetSelection.h"
#include "player/InputScript.h"
#include "player/PlayerScript.h"
#include "services/ManagerScript.h"
#include "shift/TransitionScript.h"

// Design notes
// - The hidden sequence is checked one push at a time: a direction must be released before the next one
//   counts, exactly like a highlight move. A wrong push restarts the count, at 1 when that push is the
//   sequence's first entry. Once the sequence is complete the next push starts a fresh attempt, so the
//   progress never runs past the sequence.
// - Closing the pause page with Cancel ends the frame's menu handling: the page is gone, and a direction
//   held in the same frame must not move a highlight on a page nobody sees.
// - Going back to a page (Cancel, Secondary or a Back button) highlights the button that led away from
//   it: leaving Settings for the title must not put the player back on "Start shift". Going forward to a
//   page still starts on its first button (or on the chosen chapter and difficulty on pages 4 and 7).
// - A chapter pauses itself when its window goes to the background (focus lost, minimised): the shift's
//   countdowns must not run on while nobody looks. It opens the pause page, exactly as Cancel would, so
//   coming back is the same as after any pause. Players who want the game to go on set
//   "backgroundPlay". A blocked player (door, overlay, cutscene) is not paused; the pause follows as
//   soon as play resumes, if the window is still in the background then.

namespace game
{
namespace
{
constexpr float kDeadZone = 0.1f;

engine::Preferences* PrefsOf(const engine::Engine& e)
{
    auto* p = e.GetSystem<engine::PreferencesSystem>();
    return p != nullptr ? &p->Store() : nullptr;
}
} // namespace

MenuScript::MenuScript() : cheatsheet{"u", "u", "l", "r", "d", "d", "l", "r", "u", "d", "l", "l"} {}

void MenuScript::Describe(engine::Fields& f)
{
    f("player", player)("barObject", barObject)("barImage", barImage)("barText", barText);
    f("musicCredit", musicCredit)("submenuArray", submenuArray)("animator", animator)("tranScript",
                                                                                      tranScript);
    f("inputActions", inputActions)("chapterImageArray", chapterImageArray)("chapterImage", chapterImage);
    f("galleryTxt", galleryTxt)("openClip", openClip)("closeClip", closeClip)("hoverClip", hoverClip);
    f("pentaObject", pentaObject)("currentMenu", currentMenu)("currentIndex", currentIndex);
    f("mobileControls", mobileControls);
}

SubmenuScript* MenuScript::Page(int index) const
{
    if (index < 0 || index >= static_cast<int>(submenuArray.size()))
    {
        return nullptr;
    }
    return submenuArray[static_cast<std::size_t>(index)].Get();
}

ButtonScript* MenuScript::CurrentButton() const
{
    SubmenuScript* page = Page(currentMenu);
    return page != nullptr ? page->Button(currentIndex) : nullptr;
}

void MenuScript::Highlight(bool highlight, bool moveOut) const
{
    if (ButtonScript* b = CurrentButton())
    {
        b->ButtonHighlight(highlight, moveOut);
    }
}

void MenuScript::PlayPaused(const engine::AudioClipRef& clip) const
{
    if (ManagerScript::instance != nullptr)
    {
        ManagerScript::instance->PlayPausedSound(clip);
    }
}

void MenuScript::PlayHover(int index) const
{
    if (index >= 0 && index < static_cast<int>(hoverClip.size()))
    {
        PlayPaused(hoverClip[static_cast<std::size_t>(index)]);
    }
}

void MenuScript::SelectWidget(engine::GameObject* widget) const
{
    if (auto* selection = GetEngine().FindObjectOfType<engine::WidgetSelection>())
    {
        selection->SetSelectedGameObject(widget);
    }
}

// --- Start -----------------------------------------------------------------------------------------------

void MenuScript::ApplyStoredRebinds()
{
    engine::Preferences* prefs = PrefsOf(GetEngine());
    engine::InputActionAsset* asset = inputActions ? inputActions->GetActions() : nullptr;
    if (prefs == nullptr || asset == nullptr)
    {
        return;
    }
    ManagerScript* manager = ManagerScript::instance;
    if (manager != nullptr && manager->resetableInput)
    {
        manager->resetableInput = false;
        asset->RemoveAllBindingOverrides();
        prefs->SetString("rebinds", asset->SaveBindingOverridesAsJson());
    }
    const std::string stored = prefs->GetString("rebinds");
    if (!stored.empty())
    {
        if (engine::Status s = asset->LoadBindingOverridesFromJson(stored); !s)
        {
            // Set aside like a bad preferences file: kept for a look, no longer read at every start, and
            // the controls stay as shipped until the player rebinds them.
            prefs->SetString("rebinds.bad", stored);
            prefs->SetString("rebinds", "");
            engine::Log::Warn("menu", "stored control bindings not applied (kept as \"rebinds.bad\"): " +
                                          s.GetError().Message());
        }
    }
}

void MenuScript::Start()
{
    ApplyStoredRebinds();
    ManagerScript* manager = ManagerScript::instance;
    if (manager == nullptr || !manager->mainMenu)
    {
        return;
    }
    engine::Preferences* prefs = PrefsOf(GetEngine());
    if (prefs != nullptr && prefs->GetInt("gallery", 0) == 1)
    {
        galleryUnlocked = true;
    }
    manager->mainMenu = false;
    manager->introReady = true;
    if (SubmenuScript* shared = Page(2))
    {
        shared->parentMenu = 1;
    }
    MenuOpenClose(1, true);
    if (manager->subMenu == 1)
    {
        manager->nextLevel = 0;
    }
    else
    {
        MenuSwitch(manager->subMenu);
        manager->subMenu = 1;
    }
}

// --- Each frame ------------------------------------------------------------------------------------------

void MenuScript::Update()
{
    InputScript* input = InputScript::instance.Get();
    if (input != nullptr && input->blockTouch && input->touch &&
        input->touch->Player().PrimaryTouch().WasReleasedThisFrame())
    {
        input->blockTouch = false;
    }
    if (!player || player->inputsBlocked || input == nullptr)
    {
        return;
    }
    if (!player->inMenu)
    {
        if (PauseForBackground())
        {
            return;
        }
        if (input->cancelKey)
        {
            MenuOpenClose(0, true);
            PlayPaused(openClip);
        }
        return;
    }
    SubmenuScript* page = Page(currentMenu);
    if (input->cancelKey || input->secondaryKey)
    {
        if (currentMenu == 0)
        {
            MenuOpenClose(0, false);
        }
        else if (currentMenu != 1 && page != nullptr)
        {
            MenuSwitch(page->parentMenu);
        }
        PlayPaused(closeClip);
        if (!player->inMenu)
        {
            return;
        }
        page = Page(currentMenu);
    }
    if (page == nullptr || page->inputMenu)
    {
        return;
    }
    const engine::Vec2 move = input->moveInput;
    std::string dir;
    if (move.y < -kDeadZone || input->swipeDown)
    {
        dir = "d";
    }
    else if (move.y > kDeadZone || input->swipeUp)
    {
        dir = "u";
    }
    else if (move.x < -kDeadZone || input->swipeLeft)
    {
        dir = "l";
    }
    else if (move.x > kDeadZone || input->swipeRight)
    {
        dir = "r";
    }
    else
    {
        dirdown = false;
        return;
    }
    if (CheatCheck(dir))
    {
        return;
    }
    if (dir == "d")
    {
        NextButton(true);
    }
    else if (dir == "u")
    {
        NextButton(false);
    }
    else if (!page->unusualNavigation)
    {
        if (ButtonScript* b = CurrentButton())
        {
            b->ButtonSwitch(dir == "r");
        }
    }
    else
    {
        NextButton(dir == "r");
    }
}

bool MenuScript::PauseForBackground()
{
    auto* displays = GetEngine().GetSystem<engine::DisplaySystem>();
    if (displays == nullptr || !displays->GetDisplay().IsInBackground() || player->inCutscene ||
        Page(0) == nullptr)
    {
        return false;
    }
    engine::Preferences* prefs = PrefsOf(GetEngine());
    if (prefs != nullptr && prefs->GetInt(kBackgroundPlayKey, 0) == 1)
    {
        return false;
    }
    MenuOpenClose(0, true);
    return true;
}

bool MenuScript::CheatCheck(std::string dir)
{
    if (dirdown)
    {
        return true;
    }
    dirdown = true;
    if (currentMenu != 6)
    {
        return false;
    }
    if (currentCheat >= static_cast<int>(cheatsheet.size()))
    {
        currentCheat = 0;
    }
    if (!cheatsheet.empty() && dir == cheatsheet[static_cast<std::size_t>(currentCheat)])
    {
        ++currentCheat;
    }
    else
    {
        currentCheat = !cheatsheet.empty() && dir == cheatsheet.front() ? 1 : 0;
    }
    if (currentCheat == static_cast<int>(cheatsheet.size()))
    {
        if (pentaObject)
        {
            pentaObject->SetActive(true);
        }
        PlayPaused(openClip);
        if (engine::Preferences* prefs = PrefsOf(GetEngine()))
        {
            prefs->SetInt("gallery", 1);
            prefs->SetInt("beel", 1);
            prefs->SetInt("lvl", 13);
        }
        galleryUnlocked = true;
    }
    else
    {
        PlayHover(0);
    }
    return true;
}

void MenuScript::NextButton(bool additive)
{
    SubmenuScript* page = Page(currentMenu);
    if (page == nullptr)
    {
        return;
    }
    const int count = page->VisitedCount();
    if (count <= 1)
    {
        return;
    }
    Highlight(false, true);
    if (additive)
    {
        if (currentMenu == 1 && currentIndex == 0 && !galleryUnlocked)
        {
            currentIndex = 2;
        }
        else
        {
            ++currentIndex;
        }
        if (currentIndex >= count)
        {
            currentIndex = 0;
        }
    }
    else
    {
        if (currentMenu == 1 && currentIndex == 2)
        {
            currentIndex = galleryUnlocked ? 1 : 0;
        }
        else
        {
            --currentIndex;
        }
        if (currentIndex < 0 || currentIndex >= count)
        {
            currentIndex = count - 1;
        }
    }
    Highlight(true, false);
    PlayHover(currentMenu == 4 ? 1 : currentMenu == 7 ? 2 : 0);
}

// --- Pages -----------------------------------------------------------------------------------------------

void MenuScript::MenuOpenClose(int menuNumber, bool open)
{
    currentMenu = menuNumber;
    if (player)
    {
        player->inMenu = open;
    }
    SubmenuScript* page = Page(currentMenu);
    TotalRefresh(page != nullptr && page->bar, open);
    if (page != nullptr && page->submenuCore)
    {
        page->submenuCore->SetActive(open);
    }
    if (menuNumber == 0 && mobileControls)
    {
        mobileControls->SetActive(!open);
    }
    if (open)
    {
        currentIndex = 0;
    }
    Highlight(open, false);
    GetEngine().time.timeScale = open ? 0.0 : 1.0;
    if (ManagerScript::instance != nullptr)
    {
        ManagerScript::instance->AudioPause(open);
    }
    if (InputScript* input = InputScript::instance.Get())
    {
        input->blockTouch = true;
    }
}

void MenuScript::MenuSwitch(int nextMenu)
{
    const int leaving = currentMenu;
    const bool goingBack = Page(leaving) != nullptr && Page(leaving)->parentMenu == nextMenu;
    if (leaving >= 0 && leaving < static_cast<int>(submenuArray.size()) && !goingBack)
    {
        returnIndex.resize(submenuArray.size(), 0);
        returnIndex[static_cast<std::size_t>(leaving)] = currentIndex;
    }
    if (SubmenuScript* old = Page(currentMenu))
    {
        if (old->submenuCore)
        {
            old->submenuCore->SetActive(false);
        }
        Highlight(false, false);
        if (old->inputMenu)
        {
            SelectWidget(nullptr);
        }
    }
    currentIndex = 0;
    currentMenu = nextMenu;
    SubmenuScript* page = Page(currentMenu);
    if (page == nullptr)
    {
        engine::Log::Warn("menu", "no menu page " + std::to_string(nextMenu));
        TotalRefresh(false, false);
        return;
    }
    TotalRefresh(page->bar, true);
    if (!page->aniTrigger.empty() && animator)
    {
        animator->SetTrigger(page->aniTrigger);
    }
    if (page->submenuCore)
    {
        page->submenuCore->SetActive(true);
    }
    ManagerScript* manager = ManagerScript::instance;
    const int nextLevel = manager != nullptr ? manager->nextLevel : 0;
    if (goingBack && currentMenu < static_cast<int>(returnIndex.size()))
    {
        currentIndex = returnIndex[static_cast<std::size_t>(currentMenu)];
    }
    if (currentMenu == 1 && manager != nullptr)
    {
        manager->nextLevel = 0;
    }
    else if (currentMenu == 7)
    {
        engine::Preferences* prefs = PrefsOf(GetEngine());
        currentIndex = ManagerScript::StoredMode(prefs, 1);
        const int picture = nextLevel - 1;
        if (chapterImage && picture >= 0 && picture < static_cast<int>(chapterImageArray.size()))
        {
            chapterImage->sprite = chapterImageArray[static_cast<std::size_t>(picture)];
        }
    }
    else if (currentMenu == 4)
    {
        currentIndex = nextLevel == 0 ? page->VisitedCount() - 1 : nextLevel - 1;
    }

    // A stored mode or level outside the page's buttons highlights the nearest one that exists.
    currentIndex = std::clamp(currentIndex, 0, std::max(0, page->VisitedCount() - 1));
    Highlight(true, false);
    if (page->inputMenu)
    {
        SelectWidget(page->firstInput.Get());
    }
}

void MenuScript::TotalRefresh(bool needed, bool open)
{
    SubmenuScript* page = Page(currentMenu);
    if (open)
    {
        if (page != nullptr)
        {
            page->MenuRefresh();
        }
        if (needed && page != nullptr)
        {
            ManagerScript* manager = ManagerScript::instance;
            if (musicCredit && manager != nullptr)
            {
                musicCredit->SetText(manager->musicCredit);
            }
            if (barObject)
            {
                barObject->SetActive(true);
            }
            if (barImage)
            {
                barImage->color = page->barColor;
            }
            if (barText && manager != nullptr)
            {
                barText->SetText(ManagerScript::Line(manager->menuTxt, page->barName));
            }
            return;
        }
    }
    if (barObject)
    {
        barObject->SetActive(false);
    }
    // The credit belongs to the bar: a page without a bar, or a closed menu, shows none.
    if (musicCredit)
    {
        musicCredit->SetText("");
    }
}

// --- Confirms and scene changes --------------------------------------------------------------------------

void MenuScript::InputConfirm()
{
    SubmenuScript* page = Page(currentMenu);
    if ((player && player->inputsBlocked) || page == nullptr || page->inputMenu)
    {
        return;
    }
    if (ButtonScript* b = CurrentButton())
    {
        b->ButtonConfirm();
    }
}

void MenuScript::NextLevel(float delay)
{
    if (player)
    {
        player->inputsBlocked = true;
    }
    StartRoutine(TransitionDelay(delay));
}

engine::Routine MenuScript::TransitionDelay(float delay)
{
    co_await engine::Wait{delay};
    if (tranScript)
    {
        tranScript->Transition();
    }
}

void MenuScript::ResetControls()
{
    SubmenuScript* page = Page(currentMenu);
    engine::InputActionAsset* asset = inputActions ? inputActions->GetActions() : nullptr;
    if (page == nullptr || asset == nullptr || page->controlName.empty())
    {
        return;
    }
    asset->RemoveBindingOverrides(page->controlName);
}

} // namespace game
