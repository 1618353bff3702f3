// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClipRef.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class Animator;
class GameObject;
class PlayerInput;
class TextLabel;
class UIImage;
} // namespace engine

namespace game
{

class ButtonScript;
class PlayerScript;
class SubmenuScript;
class TransitionScript;

/// Runs every menu: the title menu of the main-menu scene (chapters, difficulty, settings, gallery) and
/// the pause menu of a level. Pages are addressed by index; page 0 is the pause page, 1 the title page,
/// 4 the chapter page, 5 the gallery, 6 the page after the last chapter (where directions enter a hidden
/// sequence) and 7 the difficulty page. While the menu is open game time stands still and the one-shot
/// sounds are paused.
///
/// Content: the menu's object must come before the door's in the scene, so that in the first scene of a
/// run the door's release of the game follows the menu's opening.
class MenuScript final : public engine::Component
{
public:
    /// Length of the hidden direction sequence.
    static constexpr int kCheatLength = 12;

    MenuScript();

    void Describe(engine::Fields& f) override;
    void Start() override;
    void Update() override;

    /// A confirm while the menu is open (from the confirm router): the highlighted button's confirm.
    void InputConfirm();
    /// Opens page menuNumber (or closes it), pausing or resuming the game.
    void MenuOpenClose(int menuNumber, bool open);
    /// Leaves the current page for nextMenu.
    void MenuSwitch(int nextMenu);
    /// Refreshes the current page when open, and shows (needed) or hides the header bar.
    void TotalRefresh(bool needed, bool open);
    /// Blocks input and closes the door after delay seconds of game time; the next scene loads then.
    void NextLevel(float delay);
    /// Removes the binding overrides of the current page's control group (an input page's reset button).
    void ResetControls();

    /// The page at index, or null.
    SubmenuScript* Page(int index) const;
    /// The highlighted button, or null.
    ButtonScript* CurrentButton() const;

    /// Preference key: 1 keeps the game running while its window is in the background; by default a
    /// chapter pauses itself (opens the pause page) when the window loses the focus or is minimised.
    static constexpr const char* kBackgroundPlayKey = "backgroundPlay";

    // Fields, in declaration order.
    engine::Ref<PlayerScript> player;
    engine::Ref<engine::GameObject> barObject;
    engine::Ref<engine::UIImage> barImage;
    engine::Ref<engine::TextLabel> barText;
    engine::Ref<engine::TextLabel> musicCredit;
    std::vector<engine::Ref<SubmenuScript>> submenuArray;
    engine::Ref<engine::Animator> animator;
    engine::Ref<TransitionScript> tranScript;
    engine::Ref<engine::PlayerInput> inputActions;
    std::vector<engine::SpriteRef> chapterImageArray;
    engine::Ref<engine::UIImage> chapterImage;
    std::vector<std::string> galleryTxt;
    engine::AudioClipRef openClip;
    engine::AudioClipRef closeClip;
    std::vector<engine::AudioClipRef> hoverClip;
    engine::Ref<engine::GameObject> pentaObject;
    int currentMenu = 0;
    std::vector<std::string> cheatsheet;
    int currentIndex = 0;
    int currentCheat = 0;
    bool dirdown = false;
    bool galleryUnlocked = false;
    engine::Ref<engine::GameObject> mobileControls;

private:
    void NextButton(bool additive);
    bool CheatCheck(std::string dir);
    engine::Routine TransitionDelay(float delay);
    void ApplyStoredRebinds();
    void PlayPaused(const engine::AudioClipRef& clip) const;
    void PlayHover(int index) const;
    void Highlight(bool highlight, bool moveOut) const;
    /// Selects widget in the scene's widget selection; null clears the selection.
    void SelectWidget(engine::GameObject* widget) const;
    /// Opens the pause page of a chapter in play when the window went to the background.
    bool PauseForBackground();

    /// The highlighted button of each page when it was left for a page below it, so going back lands on
    /// the button that led there instead of the first one.
    std::vector<int> returnIndex;
};

} // namespace game
