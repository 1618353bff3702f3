// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/render/UIImage.h"

#include "platform/render/RectTransform.h"
#include "platform/scene/Fields.h"

namespace engine
{

// Reads a fill method name from content, lists the image's fields and can size the image to its
// sprite. Load matches lower-case names exactly; it returns an empty string on success, and a
// message with v unchanged otherwise.
std::string FieldTraits<FillMethod>::Load(const Json& j, FillMethod& v, LoadContext&)
{
    if (!j.is_string())
    {
        return "expected a fill method name";
    }
    const std::string s = j.get<std::string>();
    if (s == "none")
    {
        v = FillMethod::None;
    }
    else if (s == "horizontal")
    {
        v = FillMethod::Horizontal;
    }
    else if (s == "vertical")
    {
        v = FillMethod::Vertical;
    }
    else
    {
        return "no fill method named '" + s + "' (expected none, horizontal or vertical)";
    }
    return {};
}

void UIImage::Describe(Fields& f)
{
    f("sprite", sprite)("color", color)("fillMethod", fillMethod)("fillAmount", fillAmount);
    f("preserveAspect", preserveAspect);
}

void UIImage::SetNativeSize()
{
    // An image without a sprite is a flat colour and has no native size, so its rectangle stays as
    // it is.
    if (sprite.sprite == nullptr)
    {
        return;
    }
    if (auto* r = GetComponent<RectTransform>())
    {
        r->SetSize({static_cast<float>(sprite.sprite->width), static_cast<float>(sprite.sprite->height)});
    }
}

} // namespace engine
