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
class SubmenuScript;

/// A chapter of the chapter page: shows its number while unlocked, shows its picture and texts on the page
/// while highlighted, and on confirm chooses the chapter and opens the next page (the difficulty choice).
class ChapterButton final : public ButtonScript
{
public:
    void Describe(engine::Fields& f) override;
    void ButtonHighlight(bool highlight, bool moveOut) override;
    /// "chapter" shows the number, "simple" keeps the label, anything else (a locked chapter's "") is shown.
    void ButtonRefresh(std::string refType) override;
    void ButtonConfirm() override;

    engine::Ref<SubmenuScript> chapterScript;
    engine::Ref<MenuScript> menuScript;
    /// The chapter number in decimal.
    std::string chapterSymbol;
    /// Trigger of the page's picture animation for this chapter.
    std::string ggTrigger;
    engine::Ref<engine::Animator> mapAnimator;
    int nextMenu = 0;
};

} // namespace game
