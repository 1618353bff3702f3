// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "menus/ButtonScript.h"

namespace game
{

class MenuScript;

/// Opens another page on confirm. nextMenu 0 goes back to the page the shared settings page returns to,
/// 666 quits the game, 5 opens the gallery (loading its captions the first time). Quitting takes two
/// confirms in a row: the first turns the caption into a question, moving the highlight away takes it
/// back.
class NextMenuButton final : public ButtonScript
{
public:
    static constexpr int kBackPage = 0;
    static constexpr int kQuitPage = 666;
    static constexpr int kGalleryPage = 5;

    void Describe(engine::Fields& f) override;
    void ButtonHighlight(bool highlight, bool moveOut) override;
    void ButtonRefresh(std::string refType) override;
    void ButtonConfirm() override;

    engine::Ref<MenuScript> menuScript;
    int nextMenu = 0;
    /// The menu animation's trigger while highlighted on the title page.
    std::string aniTrigger;
    /// Quit button: menuTxt line of the caption that asks for the second confirm.
    int confirmQuitLine = kConfirmQuitLine;
    /// Quit button: the first confirm was given and the caption asks for the second.
    bool quitArmed = false;

    /// The caption "Quit? Confirm again to quit".
    static constexpr int kConfirmQuitLine = 92;
};

} // namespace game
