// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace game
{

/// Removes its object a while after it starts: spawned effects and arms clean up after themselves.
class DestroyScript final : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;
    void Start() override;

    // --- Fields ------------------------------------------------------------------------------------------
    /// Seconds from start to removal.
    float lifetime = 1.0f;
};

} // namespace game
