// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/cutsceneElement.h"

#include <algorithm>
#include <charconv>

namespace game
{

// Reads a cutscene page from JSON and checks it: Describe names the keys, Load compares the
// object's keys with those to find unknown ones, and CaptionLine doubles as the test for a
// numbered type.
void cutsceneElement::Describe(engine::Fields& f)
{
    f("sceneSprite", sceneSprite)("nameLine", nameLine)("dialogueLine", dialogueLine)("type", type);
    f("achiev", achiev);
}

std::optional<int> cutsceneElement::CaptionLine(const std::string& pageType)
{
    // The digit check comes first because from_chars would accept a minus sign; "-3" is turned
    // away here, while "007" passes and gives 7.
    if (pageType.empty() ||
        !std::all_of(pageType.begin(), pageType.end(), [](char c) { return c >= '0' && c <= '9'; }))
    {
        return std::nullopt;
    }
    int line = 0;
    const char* end = pageType.data() + pageType.size();
    auto [ptr, ec] = std::from_chars(pageType.data(), end, line);
    // A digit string too large for an int, such as "99999999999", ends in an out-of-range error
    // and counts as no line.
    if (ec != std::errc() || ptr != end)
    {
        return std::nullopt;
    }
    return line;
}

} // namespace game

namespace engine
{

std::string FieldTraits<game::cutsceneElement>::Load(const Json& j, game::cutsceneElement& v,
                                                     LoadContext& ctx)
{
    if (!j.is_object())
    {
        return "expected a page object";
    }
    Fields fields(j, ctx);
    v.Describe(fields);
    // Read after Describe, so that the keys it asked for count as known.
    const auto& visited = fields.Visited();
    for (auto it = j.begin(); it != j.end(); ++it)
    {
        if (std::find(visited.begin(), visited.end(), it.key()) == visited.end())
        {
            ctx.Fail(ctx.pointer + "/" + it.key(), "unknown key of a cutscene page");
        }
    }
    if (v.type != "next" && v.type != "prekiss" && !game::cutsceneElement::CaptionLine(v.type))
    {
        return "type '" + v.type + "' is neither \"next\", \"prekiss\" nor a menu text line number";
    }
    if (v.nameLine < 0 || v.dialogueLine < 0)
    {
        return "nameLine and dialogueLine are lines of the cutscene text, 0 or more";
    }
    return {};
}

} // namespace engine
