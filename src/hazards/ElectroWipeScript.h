// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene/Component.h"

namespace game
{

/// The electric wipe released when the drone is destroyed. This first version holds what the level
/// director calls (Activate at a point, which brings the wipe's object there and shows it); the
/// hazards' own component work completes it with the wave itself.
class ElectroWipeScript final : public engine::Component
{
public:
    /// Releases the wipe centred on (x, y).
    void Activate(float x, float y);
};

} // namespace game
