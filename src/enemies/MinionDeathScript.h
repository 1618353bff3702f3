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

/// The burst a minion leaves behind: one of three looks, picked at random, gone after a second.
class MinionDeathScript final : public engine::Component
{
public:
    /// How long the burst stays (seconds).
    static constexpr double kLifetime = 1.0;

    void Describe(engine::Fields& f) override;
    void Start() override;

    /// The burst's look, 1 to 3, once started (0 before).
    int Look() const { return look; }

    // --- Fields ------------------------------------------------------------------------------------------
    engine::Ref<engine::Animator> a;

private:
    int look = 0;
};

} // namespace game
