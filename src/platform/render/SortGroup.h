// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace engine
{

/// Marks one thing standing on the floor (the player, a generator, a machine, an enemy): every world
/// renderer under this object that sorts by depth takes this object's height on screen as its depth, so
/// the thing's parts stay together and in their sortingOrder, and the whole thing goes in front of what
/// stands behind it and behind what stands in front of it. See RenderSystem's WorldEntry for the bands.
class SortGroup final : public Component
{
public:
    void Describe(Fields& f) override;

    /// Added to the object's world y for its depth, in metres: where its feet are when the object's
    /// origin is not at them (negative is lower, so further in front).
    float depthOffset = 0.0f;
};

} // namespace engine
