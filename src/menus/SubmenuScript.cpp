// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/SubmenuScript.h"

#include <algorithm>

#include "menus/ButtonScript.h"
#include "platform/anim/Animator.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/Engine.h"
#include "services/ManagerScript.h"

namespace game
{
namespace
{
// Prepares a menu page's buttons and labels for display. MenuRefresh works out maxIndex and hands
// refreshType to the buttons in array order; VisitedCount later fits maxIndex to the buttons the
// page holds. SpriteRefresh separately shows one chapter's texts and animations. Chapter texts
// come from the manager's chapTxt, or from a static empty string when there is no manager, so the
// returned reference stays valid.
const std::string& ChapterLine(int index)
{
    static const std::string empty;
    return ManagerScript::instance != nullptr ? ManagerScript::Line(ManagerScript::instance->chapTxt, index)
                                              : empty;
}

void SetLabel(const engine::Ref<engine::TextLabel>& label, const std::string& text)
{
    if (label)
    {
        label->SetText(text);
    }
}
} // namespace

void SubmenuScript::Describe(engine::Fields& f)
{
    f("buttonArray", buttonArray)("submenuCore", submenuCore)("refreshType", refreshType)("maxIndex",
                                                                                          maxIndex);
    f("bar", bar)("barColor", barColor)("barName", barName)("aniTrigger", aniTrigger)("parentMenu",
                                                                                      parentMenu);
    f("unusualNavigation", unusualNavigation)("chapterSelect", chapterSelect)("talkText", talkText);
    f("chapterText", chapterText)("chapterText2", chapterText2)("ggAnimator", ggAnimator);
    f("frameAnimator", frameAnimator)("hardText", hardText)("bossText", bossText)("otherBossTexts",
                                                                                  otherBossTexts);
    f("inputMenu", inputMenu);
    f("firstInput", firstInput)("controlName", controlName);
}

void SubmenuScript::MenuRefresh()
{
    if (chapterSelect)
    {
        SetLabel(bossText, ChapterLine(13));
        for (const auto& label : otherBossTexts)
        {
            SetLabel(label, ChapterLine(13));
        }
        SetLabel(hardText, ChapterLine(27));
        auto* prefs = GetEngine().GetSystem<engine::PreferencesSystem>();
        // The smaller of the stored level and the playable chapters wins, with the latter counted
        // as at least 1. A stored 13 with 12 playable chapters gives 12.
        maxIndex = std::min(ManagerScript::StoredLevel(prefs != nullptr ? &prefs->Store() : nullptr),
                            std::max(1, ManagerScript::PlayableChapters(GetEngine())));
        refreshType = "chapter";
    }
    else if (refreshType == "regular")
    {
        maxIndex = static_cast<int>(buttonArray.size());
    }
    for (std::size_t i = 0; i < buttonArray.size(); ++i)
    {
        if (chapterSelect && static_cast<int>(i) >= maxIndex)
        {
            // Stays empty for the rest of the loop, so the order of buttonArray matters: with
            // maxIndex 5, buttons 0 to 4 are refreshed as "chapter" and those from 5 on with an
            // empty type.
            refreshType = "";
        }
        if (ButtonScript* b = buttonArray[i].Get())
        {
            b->ButtonRefresh(refreshType);
        }
    }
    // The next refresh of a page without chapterSelect passes "simple" and keeps maxIndex, unless
    // refreshType is set to "regular" again first. A chapter page sets its own type on each
    // refresh.
    refreshType = "simple";
}

void SubmenuScript::SpriteRefresh(std::string trigger, int chapterIndex)
{
    if (frameAnimator)
    {
        frameAnimator->SetTrigger("switch");
    }
    if (ggAnimator && !trigger.empty())
    {
        ggAnimator->SetTrigger(trigger);
    }
    SetLabel(talkText, ChapterLine(chapterIndex + 14));
    SetLabel(chapterText, ChapterLine(chapterIndex));
    SetLabel(chapterText2, ChapterLine(chapterIndex));
    if (hardText)
    {
        auto* prefs = GetEngine().GetSystem<engine::PreferencesSystem>();
        // Keys count chapters from 1, so chapterIndex 0 reads "1H". A missing or zero value hides
        // the label.
        const std::string key = std::to_string(chapterIndex + 1) + "H";
        hardText->SetEnabled(prefs != nullptr && prefs->Store().GetInt(key, 0) > 0);
    }
}

ButtonScript* SubmenuScript::Button(int index) const
{
    if (index < 0 || index >= static_cast<int>(buttonArray.size()))
    {
        return nullptr;
    }
    return buttonArray[static_cast<std::size_t>(index)].Get();
}

int SubmenuScript::VisitedCount() const
{
    // A stored level count above the chapters the page holds (or below 1) must not send the highlight to
    // buttons that do not exist.
    const int count = static_cast<int>(buttonArray.size());
    // The lower bound drops to 0 on a page without buttons, because std::clamp needs its low bound
    // not to exceed the high one. With 12 buttons, a maxIndex of 0 gives 1 and 13 gives 12.
    return std::clamp(maxIndex, std::min(1, count), count);
}

} // namespace game
