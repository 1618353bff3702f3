// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/audio/AudioClipRef.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class GameObject;
class Preferences;
class TextLabel;
} // namespace engine

namespace game
{

class ManagerScript;

/// A menu button. The menu calls the four operations: highlight moves, page refreshes, confirms and
/// left/right pushes. The base draws the highlight (the finger pointer and white labels) and sets the
/// caption from the menu text table; each kind of button gives the operations its own meaning.
class ButtonScript : public engine::Component
{
public:
    /// Label colour while highlighted.
    static constexpr engine::Color kHighlightColor{1.0f, 1.0f, 1.0f, 1.0f};

    void Describe(engine::Fields& f) override;

    /// Shows or hides the highlight. moveOut is true when the highlight leaves because the player moved it.
    virtual void ButtonHighlight(bool highlight, bool moveOut);
    /// "regular" sets the caption from menuTxt[textInt]; other kinds are the subclasses' business.
    virtual void ButtonRefresh(std::string refType);
    virtual void ButtonConfirm() {}
    /// A left (false) or right (true) push while highlighted.
    virtual void ButtonSwitch(bool /*additive*/) {}

    engine::Ref<engine::GameObject> finger;
    engine::Ref<engine::TextLabel> buttonText;
    /// The value label; may be absent.
    engine::Ref<engine::TextLabel> buttonText2;
    int textInt = 0;
    engine::Color nonWhite{0.0f, 1.0f, 0.0f, 1.0f};
    engine::AudioClipRef confirmClip;

protected:
    static ManagerScript* Manager();
    /// The preferences store, or null in a run without one.
    engine::Preferences* Prefs() const;
    static const std::string& MenuLine(int index);
    static const std::string& ChapterLine(int index);
    static void PlayPaused(const engine::AudioClipRef& clip);
    static void PlayLong(const engine::AudioClipRef& clip);
    /// The decimal number in text, or fallback when the text is not one.
    static int ParseNumber(const std::string& text, int fallback = 0);
    static void SetLabel(const engine::Ref<engine::TextLabel>& label, const std::string& text);
};

} // namespace game
