// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class Animator;
}

namespace game
{

/// Plays "appear" each time its object is activated (pooled things that pop into view).
class AppearAnimation final : public engine::Component
{
public:
    void Describe(engine::Fields& f) override;
    void OnEnable() override;

    // --- Fields ------------------------------------------------------------------------------------------
    engine::Ref<engine::Animator> animator;
};

} // namespace game
