// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene/Component.h"

namespace game
{

/// Marks the object that holds a Striga's ice spikes, so the pool reads as one thing in a scene. It has
/// no fields and does nothing; Striga hands the spikes out itself.
class IceSpikePool final : public engine::Component
{
};

} // namespace game
