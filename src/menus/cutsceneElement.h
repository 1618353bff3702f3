// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "platform/render/Sprite.h"
#include "platform/scene/Fields.h"

namespace game
{

/// One page of a cutscene, a plain record written in the scene's page list:
/// `{"sceneSprite": "chapter_01", "nameLine": 0, "dialogueLine": 1, "type": "next", "achiev": ""}`.
struct cutsceneElement
{
    /// The page's picture.
    engine::SpriteRef sceneSprite;
    /// Line of the cutscene's text with the speaker's name.
    int nameLine = 0;
    /// Line of the cutscene's text with the dialogue.
    int dialogueLine = 0;
    /// "next" (an ordinary page), "prekiss" (a lead-in that only plays its sound and trigger) or a decimal
    /// line of the menu text table shown as the page's caption. It is also the trigger that plays the page.
    std::string type = "next";
    /// "anim" shows the cutscene's extra animation object on this page; anything else shows nothing extra.
    std::string achiev;

    void Describe(engine::Fields& f);

    /// The menu text line a numbered page shows; empty for "next", "prekiss" and anything that is not a
    /// plain decimal number that fits an int.
    static std::optional<int> CaptionLine(const std::string& pageType);
};

} // namespace game

namespace engine
{

/// A page loads from a JSON object with the record's keys; unknown keys and a type that is neither "next",
/// "prekiss" nor a line number are load errors, so a typo shows when the scene loads rather than mid-story.
template <> struct FieldTraits<game::cutsceneElement> : PlainCopy<game::cutsceneElement>
{
    static std::string Load(const Json& j, game::cutsceneElement& v, LoadContext& ctx);
};

} // namespace engine
