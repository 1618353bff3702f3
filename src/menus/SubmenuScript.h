// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class Animator;
class GameObject;
class TextLabel;
} // namespace engine

namespace game
{

class ButtonScript;

/// One menu page: its buttons in highlight order, the content shown while it is current, its header bar
/// and the page that going back returns to. The chapter page also shows the highlighted chapter's
/// picture, title, talk line and hard-mode mark. An input page is driven by the widget selection.
class SubmenuScript final : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;

    /// Refreshes the buttons when the page is shown. A plain page refreshes with "regular" the first time
    /// in a scene and with "simple" after that; the chapter page refreshes its unlocked chapters with
    /// "chapter" and the locked ones with "" every time, and the highlight visits only the unlocked ones.
    void MenuRefresh();
    /// The chapter page's picture, texts and hard-mode mark for chapterIndex (0 is chapter 1).
    void SpriteRefresh(std::string trigger, int chapterIndex);

    /// The button at index, or null when there is none.
    ButtonScript* Button(int index) const;
    /// The number of buttons the highlight visits, within the buttons that exist.
    int VisitedCount() const;

    // Fields, in declaration order.
    std::vector<engine::Ref<ButtonScript>> buttonArray;
    engine::Ref<engine::GameObject> submenuCore;
    std::string refreshType = "regular";
    int maxIndex = 0;
    bool bar = false;
    engine::Color barColor{};
    int barName = 0;
    std::string aniTrigger;
    int parentMenu = 0;
    bool unusualNavigation = false;
    bool chapterSelect = false;
    engine::Ref<engine::TextLabel> talkText;
    engine::Ref<engine::TextLabel> chapterText;
    engine::Ref<engine::TextLabel> chapterText2;
    engine::Ref<engine::Animator> ggAnimator;
    engine::Ref<engine::Animator> frameAnimator;
    engine::Ref<engine::TextLabel> hardText;
    engine::Ref<engine::TextLabel> bossText;
    /// The boss label of every other chapter with a boss fight (the last chapter's is bossText).
    std::vector<engine::Ref<engine::TextLabel>> otherBossTexts;
    bool inputMenu = false;
    engine::Ref<engine::GameObject> firstInput;
    std::string controlName;
};

} // namespace game
