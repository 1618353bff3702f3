// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace game
{

/// An arm risen from the floor. It harms by its tag; a striking player (the burst of a super dash) that
/// runs into it breaks it, leaving deathVfx behind.
class ArmScript final : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // --- Fields ------------------------------------------------------------------------------------------
    engine::TemplateRef deathVfx;

private:
    bool broken = false;
};

} // namespace game
