// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/core/Math.h"

namespace engine
{
class Engine;
class VirtualInput;
} // namespace engine

namespace app
{

/// How the bot presses: the controls bound to the player's "Move", "Primary" and "Secondary" actions, worked
/// on the virtual input device only, as a person works a keyboard or a pad. A press lasts one frame: it is
/// let go at the start of the next.
class BotControls final
{
public:
    /// device must feed the engine's input system and outlive the controls.
    explicit BotControls(engine::VirtualInput& device);
    BotControls(const BotControls&) = delete;
    BotControls& operator=(const BotControls&) = delete;

    /// Finds the controls of the player's actions (after a scene load), and centres the stick. False when
    /// the player has no "Move" and "Primary" to work.
    bool Find(engine::Engine& engine);
    /// Lets go of last frame's presses. Call first in every frame.
    void BeginFrame();

    /// Holds the stick at value (a unit direction or zero) until told otherwise.
    void Stick(engine::Vec2 value);
    /// Presses the confirm control for this frame.
    bool PressPrimary();
    /// Points the stick and presses the dash control for this frame: a dash takes the direction held in
    /// the frame it starts. False when the player has no dash control.
    bool PressSecondary(engine::Vec2 direction);
    bool HasSecondary() const { return !secondaryControl.empty(); }

private:
    engine::VirtualInput& device;
    std::string moveControl;
    std::string primaryControl;
    std::string secondaryControl;
    engine::Vec2 stick;
    bool primaryDown = false;
    bool secondaryDown = false;
};

} // namespace app
