// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene/Component.h"

namespace game
{

/// The final boss. This first version holds what the level director calls (BossStart, once, when the
/// rotation starts); the boss's own component work completes it with its two rotation modes.
class BigStrigaScript final : public engine::Component
{
public:
    /// The boss fight begins.
    void BossStart();

    /// Set once the fight has begun.
    bool started = false;
};

} // namespace game
