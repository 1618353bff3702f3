// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/ScriptedInput.h"

#include <cmath>
#include <sstream>

#include "platform/input/InputAction.h"
#include "platform/input/InputBinding.h"
#include "platform/input/InputDevice.h"
#include "platform/input/PlayerInput.h"
#include "platform/input/VirtualInput.h"
#include "platform/scene/Engine.h"

namespace app
{
namespace
{
// Reads a text script into time-ordered events and plays them on a virtual input device as the run
// reaches their times. Parse checks each line and stores what it means; Apply, called once a
// frame, first lets go of the previous presses and then hands each due event to ApplyOne. Touch
// and physical control events go straight to the device. Action events are looked up in the scene
// by FindAction and turned into a control path by ControlFor at that moment, so they follow the
// bindings in force when they fire.
bool StartsWith(const std::string& s, std::string_view prefix)
{
    // The size test must come first: it keeps std::equal from reading past the end of a shorter s.
    // Letter case is ignored.
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(),
                      [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

// Searches the PlayerInput components in root order, and the first one that knows the name wins.
// Returns null when none does. The search is repeated for each event, so no action pointer
// outlives a scene change.
engine::InputAction* FindAction(engine::Engine& engine, const std::string& name)
{
    std::vector<engine::PlayerInput*> inputs;
    for (engine::GameObject* root : engine.Roots())
    {
        root->GetComponentsInChildren<engine::PlayerInput>(inputs);
    }
    for (engine::PlayerInput* p : inputs)
    {
        if (auto found = p->FindAction(name); found)
        {
            return found.Value();
        }
    }
    return nullptr;
}
} // namespace

// A keyboard path returns at once, while the first gamepad path is only remembered, so a keyboard
// binding wins even when listed after a gamepad one: buttonSouth then space gives space. With
// wants2D only gamepad sticks qualify, and there is no fallback to keys.
std::string ControlFor(const engine::InputAction& action, bool wants2D)
{
    std::string gamepad;
    for (int i = 0; i < action.GetBindingCount(); ++i)
    {
        const engine::InputBinding& b = action.GetBinding(i);
        // A composite has no single control to work, and one of its parts would give only a piece
        // of its value.
        if (b.isComposite || b.isPartOfComposite)
        {
            continue;
        }
        const std::string& path = b.GetEffectivePath();
        if (wants2D)
        {
            if (StartsWith(path, "<Gamepad>/") && path.find("Stick") != std::string::npos)
            {
                return path;
            }
            continue;
        }
        if (StartsWith(path, "<Keyboard>/"))
        {
            return path;
        }
        if (gamepad.empty() && StartsWith(path, "<Gamepad>/"))
        {
            gamepad = path;
        }
    }
    return gamepad;
}

// Stops at the first malformed line and returns its error, so a caller never receives half a
// script.
engine::Result<ScriptedInput> ScriptedInput::Parse(std::string_view text, const std::string& file)
{
    ScriptedInput script;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    double last = 0.0;
    while (std::getline(in, raw))
    {
        ++lineNo;
        // Without a '#' find returns npos, and substr then keeps the whole line.
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
        {
            w.push_back(s);
        }
        if (w.empty())
        {
            continue;
        }
        // Quotes the raw line, comment included, so the message matches what is in the file.
        auto fail = [&](const std::string& why) {
            return engine::Error{file, "line " + std::to_string(lineNo), why + ": \"" + raw + "\""};
        };
        Event e;
        e.line = lineNo;
        char* end = nullptr;
        e.time = std::strtod(w[0].c_str(), &end);
        // The whole word must be a number: "1.5s" stops at the s and is refused. strtod also
        // accepts "inf" and "nan", which the finite test turns away.
        if (end == nullptr || *end != '\0' || !std::isfinite(e.time) || e.time < 0.0)
        {
            return fail("expected a time in seconds first");
        }
        // Equal times are allowed and keep their file order. Apply depends on this ordering,
        // because it stops at the first event that is not yet due.
        if (e.time < last)
        {
            return fail("times must not go back");
        }
        last = e.time;
        // Indexes w without a check, so callers test the word count first in the same condition.
        auto number = [&](std::size_t i, float& out)
        {
            char* stop = nullptr;
            out = std::strtof(w[i].c_str(), &stop);
            return stop != nullptr && *stop == '\0' && std::isfinite(out);
        };
        if (w.size() < 3)
        {
            return fail("expected \"T ACTION press|hold|release\", \"T touch down|move|up\", \"T key NAME "
                        "down|up\" or \"T pad BUTTON down|up\"");
        }
        if (w[1] == "key" || w[1] == "pad")
        {
            const bool key = w[1] == "key";
            const engine::DeviceLayout& layout = engine::InputDevice::LayoutOf(
                key ? engine::DeviceKind::Keyboard : engine::DeviceKind::Gamepad);
            const int control = w.size() >= 3 ? layout.Find(w[2]) : -1;
            const std::string usage = key ? "expected \"T key NAME down|up\""
                                          : "expected \"T pad BUTTON down|up\" or \"T pad STICK X Y\"";
            if (control < 0)
            {
                return fail(key ? "no key named '" + w[2] + "'" : "no gamepad control named '" + w[2] + "'");
            }
            const engine::ControlInfo& info = layout.controls[static_cast<std::size_t>(control)];
            // Only controls that are set directly can be scripted; one whose value is derived from
            // another is refused.
            if (info.source != engine::ControlSource::Set)
            {
                return fail("'" + w[2] + "' follows another control; work that one instead");
            }
            // Stores a full control path in place of an action name, which lets ApplyOne skip the
            // action lookup.
            e.action = "<" + layout.name + ">/" + info.name;
            // The form must suit the control: a stick needs X and Y, five words in all, and a
            // button needs down or up, four words. Any other pairing gets the usage message.
            if (info.kind == engine::ControlKind::Vector2 && w.size() == 5 && number(3, e.value.x) &&
                number(4, e.value.y))
            {
                e.kind = Kind::ControlVector;
                e.hasValue = true;
            }
            else if (info.kind == engine::ControlKind::Button && w.size() == 4 &&
                     (w[3] == "down" || w[3] == "up"))
            {
                e.kind = w[3] == "down" ? Kind::ControlDown : Kind::ControlUp;
            }
            else
            {
                return fail(usage);
            }
        }
        else if (w[1] == "touch")
        {
            if (w[2] == "up" && w.size() == 3)
            {
                e.kind = Kind::TouchUp;
            }
            else if ((w[2] == "down" || w[2] == "move") && w.size() == 5 && number(3, e.value.x) &&
                     number(4, e.value.y))
            {
                e.kind = w[2] == "down" ? Kind::TouchDown : Kind::TouchMove;
                e.hasValue = true;
            }
            else
            {
                return fail("expected \"T touch down X Y\", \"T touch move X Y\" or \"T touch up\"");
            }
        }
        else
        {
            // "key", "pad" and "touch" have been taken by the branches above, so an action with
            // one of those names cannot be scripted.
            e.action = w[1];
            if (w[2] == "press" && w.size() == 3)
            {
                e.kind = Kind::Press;
            }
            else if (w[2] == "release" && w.size() == 3)
            {
                e.kind = Kind::Release;
            }
            else if (w[2] == "hold" && w.size() == 3)
            {
                e.kind = Kind::Hold;
            }
            else if (w[2] == "hold" && w.size() == 5 && number(3, e.value.x) && number(4, e.value.y))
            {
                e.kind = Kind::Hold;
                // Tells ApplyOne to look for a stick; a hold without X Y leaves this false and
                // works a button or key.
                e.hasValue = true;
            }
            else
            {
                return fail("expected press, release, hold or hold X Y after the action");
            }
        }
        script.events.push_back(e);
    }
    return script;
}

// The first switch finishes the kinds that need no action. What remains is Press, Hold and
// Release, which need an action in the scene and a control bound to it; lacking either is an error
// carrying the script's line number.
engine::Status ScriptedInput::ApplyOne(engine::Engine& engine, engine::VirtualInput& device, const Event& e)
{
    switch (e.kind)
    {
    case Kind::TouchDown:
        device.TouchDown(e.value);
        return {};
    case Kind::TouchMove:
        device.TouchMove(e.value);
        return {};
    case Kind::TouchUp:
        device.TouchUp();
        return {};
    case Kind::ControlDown:
        return device.Press(e.action);
    case Kind::ControlUp:
        return device.Release(e.action);
    case Kind::ControlVector:
        return device.SetVector(e.action, e.value);
    default:
        break;
    }
    engine::InputAction* action = FindAction(engine, e.action);
    std::string where = "line " + std::to_string(e.line);
    if (action == nullptr)
    {
        return engine::Error{"", where, "no action named '" + e.action + "' in the scene's action sets"};
    }
    bool is2D = e.hasValue || (e.kind == Kind::Release && !ControlFor(*action, true).empty());
    std::string path = ControlFor(*action, is2D);
    if (path.empty())
    {
        return engine::Error{"", where, "action '" + e.action + "' has no control a script can work"};
    }
    switch (e.kind)
    {
    case Kind::Press:
    {
        engine::Status s = device.Press(path);
        if (s)
        {
            // Queued only after the press succeeded, so the next Apply releases just what really
            // went down. A Hold queues nothing and stays down until the script releases it.
            pendingReleases.push_back(path);
        }
        return s;
    }
    case Kind::Hold:
        return is2D ? device.SetVector(path, e.value) : device.Press(path);
    case Kind::Release:
    {
        // A 2D action is held through a stick: releasing centres it.
        std::string stick = ControlFor(*action, true);
        return stick.empty() ? device.Release(path) : device.SetVector(stick, {0.0f, 0.0f});
    }
    default:
        return {};
    }
}

engine::Status ScriptedInput::Apply(engine::Engine& engine, engine::VirtualInput& device, double runTime)
{
    // Releases go before new events. In the other order, a control pressed again on the next frame
    // would be let go within the same call.
    for (const std::string& path : pendingReleases)
    {
        (void)device.Release(path);
    }
    pendingReleases.clear();
    // The small tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up to just
    // under 1.0, and an event at 1.0 should still fire on that frame.
    while (next < events.size() && events[next].time <= runTime + 1e-9)
    {
        engine::Status s = ApplyOne(engine, device, events[next]);
        // Advances before the result is checked, so a failing event is not tried again. Other
        // events due now wait for the next call.
        ++next;
        if (!s)
        {
            return s;
        }
    }
    return {};
}

} // namespace app
