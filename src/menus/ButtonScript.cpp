// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/ButtonScript.h"

#include <charconv>

#include "platform/prefs/PreferencesSystem.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "services/ManagerScript.h"

namespace game
{

// Gives menu buttons their shared highlight and caption, plus helpers for their subclasses. The
// manager and the preferences store are looked up on each call rather than kept, so nothing here
// depends on the order in which they appear. Without a manager, text lookups give an empty string
// and sounds are skipped.
void ButtonScript::Describe(engine::Fields& f)
{
    f("finger", finger)("buttonText", buttonText)("buttonText2", buttonText2)("textInt", textInt);
    f("nonWhite", nonWhite)("confirmClip", confirmClip);
}

void ButtonScript::ButtonHighlight(bool highlight, bool /*moveOut*/)
{
    if (finger)
    {
        finger->SetActive(highlight);
    }
    const engine::Color c = highlight ? kHighlightColor : nonWhite;
    if (buttonText)
    {
        buttonText->color = c;
    }
    if (buttonText2)
    {
        buttonText2->color = c;
    }
}

void ButtonScript::ButtonRefresh(std::string refType)
{
    if (refType == "regular")
    {
        SetLabel(buttonText, MenuLine(textInt));
    }
}

ManagerScript* ButtonScript::Manager()
{
    return ManagerScript::instance;
}

engine::Preferences* ButtonScript::Prefs() const
{
    auto* p = GetEngine().GetSystem<engine::PreferencesSystem>();
    return p != nullptr ? &p->Store() : nullptr;
}

// Returns a reference, so the fallback is a static string that outlives the call; a local one
// would leave the caller with a dangling reference.
const std::string& ButtonScript::MenuLine(int index)
{
    static const std::string empty;
    return Manager() != nullptr ? ManagerScript::Line(Manager()->menuTxt, index) : empty;
}

const std::string& ButtonScript::ChapterLine(int index)
{
    static const std::string empty;
    return Manager() != nullptr ? ManagerScript::Line(Manager()->chapTxt, index) : empty;
}

void ButtonScript::PlayPaused(const engine::AudioClipRef& clip)
{
    if (Manager() != nullptr)
    {
        Manager()->PlayPausedSound(clip);
    }
}

void ButtonScript::PlayLong(const engine::AudioClipRef& clip)
{
    if (Manager() != nullptr)
    {
        Manager()->PlayLongSound(clip);
    }
}

// The whole text must be one number that fits an int: "12" gives 12 and "-3" gives -3, while "12a"
// stops before the end and gives the fallback, as do "", " 7", "+7" and an overflowing value.
int ButtonScript::ParseNumber(const std::string& text, int fallback)
{
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty() ? value : fallback;
}

void ButtonScript::SetLabel(const engine::Ref<engine::TextLabel>& label, const std::string& text)
{
    if (label)
    {
        label->SetText(text);
    }
}

} // namespace game
