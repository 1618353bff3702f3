// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "menus/ButtonScript.h"

namespace engine
{
class Animator;
}

namespace game
{

class MenuScript;

/// Starts a scene change: on the difficulty page it stores its difficulty, plays the chapter intro and
/// closes the door 1.7 s later to load the chosen chapter; on the pause page it quits to the main menu.
class LoadLevelButton final : public ButtonScript
{
public:
    /// Game seconds between the confirm on the difficulty page and the door starting to close.
    static constexpr float kLevelDelay = 1.7f;

    void Describe(engine::Fields& f) override;
    void ButtonHighlight(bool highlight, bool moveOut) override;
    void ButtonRefresh(std::string refType) override;
    void ButtonConfirm() override;

    engine::Ref<MenuScript> menuScript;
    engine::Ref<engine::Animator> skullAnimator;
    engine::Ref<engine::Animator> introAnimator;
    engine::Ref<engine::Animator> introAnimator2;
    engine::Ref<engine::TextLabel> textbox;
    /// The difficulty number in decimal (0, 1 or 2); also the skull animation's trigger.
    std::string difficulty;
};

} // namespace game
