// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

namespace engine
{

/// How an image shows less than all of itself as fillAmount drops below 1.
enum class FillMethod
{
    /// Always whole.
    None,
    /// Cut from the right: the left part stays.
    Horizontal,
    /// Cut from the top: the bottom part stays.
    Vertical
};

template <> struct FieldTraits<FillMethod> : PlainCopy<FillMethod>
{
    /// "none", "horizontal" or "vertical".
    static std::string Load(const Json& j, FillMethod& v, LoadContext& ctx);
};

/// A sprite (or a flat colour when it has none) stretched over its rectangle on a canvas. Bars set a fill
/// method and move fillAmount. Shown while enabled.
class UIImage final : public Component
{
public:
    SpriteRef sprite;
    Color color{};
    FillMethod fillMethod = FillMethod::None;
    /// 0 shows nothing, 1 all of it.
    float fillAmount = 1.0f;
    /// Keeps the sprite's proportions inside the rectangle instead of stretching it.
    bool preserveAspect = false;

    void Describe(Fields& f) override;

    /// Makes the RectTransform on this object as large as the sprite's pixels (no-op without either).
    void SetNativeSize();
};

} // namespace engine
