// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/input/InputProcessor.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine
{
namespace
{

// Turns the processor, interaction and group texts of a binding into checked data and runs the
// processors on a value. ParseNamedList splits a text such as "scale(factor=2),invert" into named
// items with parameters. ParseProcessors maps those items to InputProcessor entries, whose numbers
// a and b mean something different for each kind, while CheckInteractions only checks the names.
// Parsing stops at the first error and returns it, so ApplyProcessors gets a finished list and has
// no failure path. Names are compared without regard to case throughout.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())) != 0)
    {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())) != 0)
    {
        s.remove_suffix(1);
    }
    return s;
}

Result<bool> Flag(const NamedItem& item, std::string_view key, bool fallback)
{
    // The first parameter with this name decides, so a repeated one is ignored. A missing one
    // gives the fallback, but one that is present and unreadable is an error.
    for (const auto& [k, v] : item.params)
    {
        if (SameName(k, key))
        {
            if (SameName(v, "true") || v == "1")
            {
                return true;
            }
            if (SameName(v, "false") || v == "0")
            {
                return false;
            }
            return Error{"", item.name, "parameter " + k + " is not true or false: '" + v + "'"};
        }
    }
    return fallback;
}

} // namespace

Result<float> NamedItem::Number(std::string_view key, float fallback) const
{
    for (const auto& [k, v] : params)
    {
        if (SameName(k, key))
        {
            float out = 0.0f;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
            // The whole value must be consumed, so "1.5x" fails, as does an empty value.
            // from_chars also accepts "inf" and "nan", which the isfinite test turns down.
            if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(out))
            {
                return Error{"", name, "parameter " + k + " is not a number: '" + v + "'"};
            }
            return out;
        }
    }
    return fallback;
}

Result<std::vector<NamedItem>> ParseNamedList(std::string_view text)
{
    std::vector<NamedItem> items;
    std::size_t i = 0;
    while (i < text.size())
    {
        std::size_t end = i;
        int depth = 0;
        // Commas inside parentheses do not end an entry. In "clamp(min=0,max=1),invert" the comma
        // at 11 is passed at depth 1, and the entry ends at the comma at 18.
        while (end < text.size() && (depth > 0 || text[end] != ','))
        {
            if (text[end] == '(')
            {
                ++depth;
            }
            else if (text[end] == ')')
            {
                if (--depth < 0)
                {
                    return Error{"", std::string(text), "unbalanced ')'"};
                }
            }
            ++end;
        }
        if (depth != 0)
        {
            return Error{"", std::string(text), "missing ')'"};
        }
        std::string_view entry = Trim(text.substr(i, end - i));
        // Moves on before the empty check below, so that its continue cannot loop forever. Empty
        // entries are skipped, and an empty text gives an empty list.
        i = end + 1;
        if (entry.empty())
        {
            continue;
        }
        NamedItem item;
        std::size_t open = entry.find('(');
        // Without a '(' open is npos, and substr then takes the whole entry as the name.
        item.name = std::string(Trim(entry.substr(0, open)));
        if (item.name.empty())
        {
            return Error{"", std::string(text), "an entry has no name"};
        }
        if (open != std::string_view::npos)
        {
            if (entry.back() != ')')
            {
                return Error{"", std::string(text), "text after ')'"};
            }
            // Drops the name, the '(' and the final ')'. For "clamp(min=0,max=1)" the size is 18
            // and open is 5, which leaves the 11 characters "min=0,max=1".
            std::string_view inside = entry.substr(open + 1, entry.size() - open - 2);
            std::size_t p = 0;
            while (p <= inside.size())
            {
                // The last parameter has no comma after it, so npos is cut down to the size; p
                // then becomes size + 1 and ends the loop. Empty parentheses give one empty piece,
                // which is skipped.
                std::size_t comma = std::min(inside.find(',', p), inside.size());
                std::string_view param = Trim(inside.substr(p, comma - p));
                p = comma + 1;
                if (param.empty())
                {
                    continue;
                }
                std::size_t eq = param.find('=');
                if (eq == std::string_view::npos)
                {
                    return Error{"", std::string(text),
                                 "parameter '" + std::string(param) + "' has no value"};
                }
                item.params.emplace_back(std::string(Trim(param.substr(0, eq))),
                                         std::string(Trim(param.substr(eq + 1))));
            }
        }
        items.push_back(std::move(item));
    }
    return items;
}

Result<std::vector<InputProcessor>> ParseProcessors(std::string_view text)
{
    auto items = ParseNamedList(text);
    if (!items)
    {
        return items.GetError();
    }
    std::vector<InputProcessor> out;
    for (const NamedItem& item : *items)
    {
        InputProcessor p;
        // Both start as valid zeros, so a branch that leaves one unset passes the shared error
        // check after the chain.
        Result<float> a = 0.0f;
        Result<float> b = 0.0f;
        if (SameName(item.name, "invert"))
        {
            p.kind = InputProcessorKind::Invert;
        }
        else if (SameName(item.name, "invertVector2"))
        {
            p.kind = InputProcessorKind::InvertVector2;
            auto x = Flag(item, "invertX", true);
            auto y = Flag(item, "invertY", true);
            if (!x || !y)
            {
                return !x ? x.GetError() : y.GetError();
            }
            // The flags travel as 1 or 0 in a and b, and ApplyProcessors tests them against zero.
            a = *x ? 1.0f : 0.0f;
            b = *y ? 1.0f : 0.0f;
        }
        else if (SameName(item.name, "scale"))
        {
            p.kind = InputProcessorKind::Scale;
            a = item.Number("factor", 1.0f);
        }
        else if (SameName(item.name, "scaleVector2"))
        {
            p.kind = InputProcessorKind::ScaleVector2;
            a = item.Number("x", 1.0f);
            b = item.Number("y", 1.0f);
        }
        else if (SameName(item.name, "normalizeVector2"))
        {
            p.kind = InputProcessorKind::NormalizeVector2;
        }
        else if (SameName(item.name, "clamp"))
        {
            p.kind = InputProcessorKind::Clamp;
            a = item.Number("min", 0.0f);
            b = item.Number("max", 0.0f);
        }
        else if (SameName(item.name, "axisDeadzone") || SameName(item.name, "stickDeadzone"))
        {
            // Defaults leave room for worn sticks that rest off centre and never quite reach the rim.
            p.kind = SameName(item.name, "axisDeadzone") ? InputProcessorKind::AxisDeadzone
                                                         : InputProcessorKind::StickDeadzone;
            a = item.Number("min", 0.125f);
            b = item.Number("max", 0.925f);
        }
        else
        {
            return Error{"", std::string(text), "unknown processor '" + item.name + "'"};
        }
        if (!a || !b)
        {
            return !a ? a.GetError() : b.GetError();
        }
        p.a = *a;
        p.b = *b;
        // ApplyProcessors divides by b - a for both dead zones, so equal limits must be rejected
        // along with reversed ones.
        if ((p.kind == InputProcessorKind::AxisDeadzone || p.kind == InputProcessorKind::StickDeadzone) &&
            !(p.b > p.a))
        {
            return Error{"", std::string(text), "a dead zone needs max above min"};
        }
        out.push_back(p);
    }
    return out;
}

Status CheckInteractions(std::string_view text)
{
    auto items = ParseNamedList(text);
    if (!items)
    {
        return items.GetError();
    }
    for (const NamedItem& item : *items)
    {
        // Only the name is checked; parameters are parsed but not looked at. An empty text passes.
        if (!SameName(item.name, "Press"))
        {
            return Error{"", std::string(text), "unsupported interaction '" + item.name + "'"};
        }
    }
    return {};
}

Vec2 ApplyProcessors(const std::vector<InputProcessor>& processors, Vec2 value, bool is2D)
{
    // Order matters: 0.8 through scale by 2 and then clamp to 0..1 gives 1, while clamp first and
    // then scale gives 1.6.
    for (const InputProcessor& p : processors)
    {
        switch (p.kind)
        {
        case InputProcessorKind::Invert:
            value = -value;
            break;
        case InputProcessorKind::InvertVector2:
            value.x = p.a != 0.0f ? -value.x : value.x;
            value.y = p.b != 0.0f ? -value.y : value.y;
            break;
        case InputProcessorKind::Scale:
            value *= p.a;
            break;
        case InputProcessorKind::ScaleVector2:
            value = {value.x * p.a, value.y * p.b};
            break;
        case InputProcessorKind::NormalizeVector2:
            // A one-dimensional value is left as it is, since normalising would turn a half-pulled
            // 0.5 into a full 1.
            value = is2D ? value.Normalized() : value;
            break;
        case InputProcessorKind::Clamp:
            value.x = Clamp(value.x, p.a, p.b);
            break;
        case InputProcessorKind::AxisDeadzone:
        {
            float m = std::fabs(value.x);
            // Rescales the range from a to b onto 0 to 1, so the value does not jump at the edge
            // of the dead zone. With 0.125 and 0.925, an input of 0.525 gives 0.4 / 0.8 = 0.5, and
            // 1.0 is capped at 1. The sign is put back afterwards, and y is untouched.
            float s = m < p.a ? 0.0f : std::min(1.0f, (m - p.a) / (p.b - p.a));
            value.x = value.x < 0.0f ? -s : s;
            break;
        }
        case InputProcessorKind::StickDeadzone:
        {
            float m = value.Length();
            float s = m < p.a ? 0.0f : std::min(1.0f, (m - p.a) / (p.b - p.a));
            // Works on the length, so the direction is kept: (0.315, 0.42) has length 0.525, s
            // becomes 0.5, and the result is (0.3, 0.4). The test on m avoids dividing zero by
            // zero for a centred stick.
            value = m > 0.0f ? value * (s / m) : Vec2{};
            break;
        }
        }
    }
    return value;
}

bool SameName(std::string_view a, std::string_view b)
{
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

bool GroupListHas(std::string_view groups, std::string_view group)
{
    std::size_t p = 0;
    while (p <= groups.size())
    {
        std::size_t semi = std::min(groups.find(';', p), groups.size());
        // Whole names are compared after trimming, so "Keyboard; Gamepad" contains "gamepad" but
        // not "pad". The group asked for is not trimmed itself.
        if (SameName(Trim(groups.substr(p, semi - p)), group))
        {
            return true;
        }
        p = semi + 1;
    }
    return false;
}

} // namespace engine
