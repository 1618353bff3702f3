// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/audio/AudioSystem.h"

namespace engine
{

void AudioSystem::Animate(double /*gameDt*/, double realDt)
{
    // Audio runs on real time: a frozen game (time scale 0) still plays its overlays' and menus' sounds.
    if (!deviceDriven)
    {
        nullOutput.Advance(realDt);
    }
}

} // namespace engine
