// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace engine
{
class Engine;
class InputAction;
class VirtualInput;
} // namespace engine

namespace app
{

/// A script of timed input for the headless runner and the game's developer runs, one event a line ('#'
/// starts a comment; times are seconds of real run time, never going back):
///   T ACTION press          the action's control goes down at T and up one frame later
///   T ACTION hold [X Y]     held from T; for "Move" the 2D value X Y
///   T ACTION release        released at T
///   T touch down X Y | T touch move X Y | T touch up   the primary touch, in pixels of the 1280x720
///                           game screen, x to the right and y downwards from the top-left corner
///   T key NAME down|up      a physical key ("space", "w", "leftShift", "escape": the names bindings use)
///   T pad BUTTON down|up    a gamepad button ("buttonSouth", "start", "dpad/up")
///   T pad STICK X Y         a gamepad stick ("leftStick", "rightStick") pushed to X Y; "0 0" centres it
/// ACTION names an action of the player's action set. The script presses the control the action is bound
/// to now (overrides included) on the virtual device, so it goes through bindings exactly as keys do. Key
/// and pad lines work the control itself, whatever it is bound to, so rebinding can be driven and checked.
class ScriptedInput final
{
public:
    enum class Kind
    {
        Press,
        Hold,
        Release,
        TouchDown,
        TouchMove,
        TouchUp,
        /// A physical control named by its path: down (1), up (0) or a stick's value.
        ControlDown,
        ControlUp,
        ControlVector
    };
    struct Event
    {
        double time = 0.0;
        Kind kind = Kind::Press;
        /// The action's name, or the control's path for the control kinds.
        std::string action;
        engine::Vec2 value{};
        bool hasValue = false;
        int line = 0;
    };

    /// Parses a script; a malformed line is an error naming its number.
    static engine::Result<ScriptedInput> Parse(std::string_view text, const std::string& file);

    /// Applies every event due at runTime (and the releases of last frame's presses). Call before each
    /// frame. An action no loaded action set has is an error naming the line.
    engine::Status Apply(engine::Engine& engine, engine::VirtualInput& device, double runTime);
    bool Finished() const { return next >= events.size() && pendingReleases.empty(); }
    const std::vector<Event>& Events() const { return events; }

private:
    struct Pending
    {
        std::string path;
    };

    engine::Status ApplyOne(engine::Engine& engine, engine::VirtualInput& device, const Event& e);

    std::vector<Event> events;
    std::size_t next = 0;
    std::vector<std::string> pendingReleases;
};

/// The control a script presses for an action: its first keyboard binding, else its first gamepad one;
/// for a 2D action, a stick it is bound to. Empty when the action has none.
std::string ControlFor(const engine::InputAction& action, bool wants2D);

} // namespace app
