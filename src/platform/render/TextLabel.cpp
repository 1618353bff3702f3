// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/render/TextLabel.h"

#include "platform/scene/Fields.h"

namespace engine
{

// Reads an alignment name from content into a TextAlign and lists the label's fields. Both axes
// share one set of names, so "left" and "top" both give Start, and either alignment field accepts
// either word. An empty string means success; on an error v keeps its old value.
std::string FieldTraits<TextAlign>::Load(const Json& j, TextAlign& v, LoadContext&)
{
    if (!j.is_string())
    {
        return "expected an alignment name";
    }
    const std::string s = j.get<std::string>();
    if (s == "left" || s == "top" || s == "start")
    {
        v = TextAlign::Start;
    }
    else if (s == "center" || s == "middle")
    {
        v = TextAlign::Center;
    }
    else if (s == "right" || s == "bottom" || s == "end")
    {
        v = TextAlign::End;
    }
    else
    {
        return "no alignment named '" + s + "'";
    }
    return {};
}

void TextLabel::Describe(Fields& f)
{
    f("text", text)("fontSize", fontSize)("color", color)("alignment", alignment);
    f("verticalAlignment", verticalAlignment)("wrap", wrap);
}

} // namespace engine
