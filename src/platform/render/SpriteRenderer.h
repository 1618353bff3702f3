// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/render/RenderSlot.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

namespace engine
{

/// Draws a sprite at its object's transform (a negative scale flips it). Sorted by sortingOrder, then by
/// the y of the object (lower is in front), then by creation. Shown while enabled and active.
class SpriteRenderer : public Component
{
public:
    SpriteRef sprite;
    Color color{};
    int sortingOrder = 0;
    MaterialKind material = MaterialKind::Default;
    bool flipX = false;
    bool flipY = false;

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Engine bookkeeping: membership in the render system's lists while active and enabled.
    RenderSlot renderSlot;
};

} // namespace engine
