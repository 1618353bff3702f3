// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene/Component.h"

namespace game
{

/// A haunting enemy. This first version holds what the level director calls (Spawn, which brings a
/// waiting enemy into play by activating its object); the enemies' own component work completes it with
/// the pathing base, the chase, the actions and the exorcism.
class GhostAiScript : public engine::Component
{
public:
    /// Brings the waiting enemy into play.
    virtual void Spawn();
};

} // namespace game
