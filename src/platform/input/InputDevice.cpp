// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/input/InputDevice.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/Log.h"

// Layout notes: the control names are those our action sets have always used, so an action set written
// for them keeps working. Keyboard names are physical keys (scancodes): "w" is the key left of "e"
// whatever the layout prints on it, so WASD works everywhere; the back end supplies the printed name for
// the menu. Gamepad face buttons are named by position (south = bottom) for the same reason.

namespace engine
{
namespace
{

// Holds the control tables of the four device kinds and runs the per-frame state of a device.
// LayoutBuilder fills a DeviceLayout once per kind and LayoutOf keeps it; ParsePath and Find turn
// names into indexes into that table, and the same index selects the control's entry in a device's
// states. The setters go through SetRaw, which stores a raw value and a pending press. Latch later
// copies raw into the frame's value and then works out the derived controls from the values just
// copied. The settled flag lets Latch skip a device until SetRaw or ReleaseAll clears it.
std::string Lower(std::string_view s)
{
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// "leftShift" -> "Left Shift", "a" -> "A", "f12" -> "F12".
std::string DefaultDisplayName(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        char c = name[i];
        // The space written here also makes the next letter a capital, through the out.back() test
        // below: "dpad/up" becomes "Dpad Up".
        if (c == '/')
        {
            out += ' ';
            continue;
        }
        bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
        // A digit starts a new word only after a letter and once more than one character is out.
        // In "f12" the '1' finds only "F" written and the '2' follows a digit, so "F12" stays
        // whole, while "numpad1" would split into "Numpad 1".
        bool digitAfterLetter = std::isdigit(static_cast<unsigned char>(c)) != 0 && i > 0 &&
                                std::isalpha(static_cast<unsigned char>(name[i - 1])) != 0 && out.size() > 1;
        if ((upper || digitAfterLetter) && !out.empty() && out.back() != ' ')
        {
            out += ' ';
        }
        if (out.empty() || out.back() == ' ')
        {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        out += c;
    }
    return out;
}

// Collects the controls of one layout. A control's index is its place in the order of the Add
// calls, so inserting one shifts all later indexes; callers look indexes up by name and do not
// write them down as constants.
class LayoutBuilder
{
public:
    LayoutBuilder(DeviceKind kind, std::string name)
    {
        layout.kind = kind;
        layout.name = std::move(name);
    }

    int Add(std::string name, ControlKind kind, std::string display = {})
    {
        ControlInfo info;
        // The display name is worked out before the name is moved from on the next line; the other
        // way round it would be built from a moved-from string.
        info.displayName = display.empty() ? DefaultDisplayName(name) : std::move(display);
        info.name = std::move(name);
        info.kind = kind;
        layout.controls.push_back(std::move(info));
        // Callers get an index and not a reference, because a later push_back may reallocate the
        // vector.
        return static_cast<int>(layout.controls.size()) - 1;
    }
    int Button(std::string name, std::string display = {})
    {
        return Add(std::move(name), ControlKind::Button, std::move(display));
    }
    int Pointer(std::string name, std::string display, bool resets = false)
    {
        int i = Add(std::move(name), ControlKind::Vector2, std::move(display));
        layout.controls[static_cast<std::size_t>(i)].pointer = true;
        layout.controls[static_cast<std::size_t>(i)].resetsEachFrame = resets;
        return i;
    }
    // A stick with its halves and axes, all derived from the stick's vector.
    void Stick(const std::string& name, const std::string& display)
    {
        // The stick itself is the only control here that is set from outside. The six parts keep
        // its index in from, so Latch can read its vector: "leftStick" also yields "leftStick/up",
        // shown as "Left Stick Up".
        int stick = Add(name, ControlKind::Vector2, display);
        const std::pair<const char*, ControlSource> parts[] = {
            {"x", ControlSource::VectorX},       {"y", ControlSource::VectorY},
            {"up", ControlSource::VectorUp},     {"down", ControlSource::VectorDown},
            {"left", ControlSource::VectorLeft}, {"right", ControlSource::VectorRight}};
        for (const auto& [part, source] : parts)
        {
            // The x and y parts keep their sign and are axes; the four halves run from 0 upwards
            // and are buttons, so they can be pressed like a key.
            bool axis = source == ControlSource::VectorX || source == ControlSource::VectorY;
            int i = Add(name + "/" + part, axis ? ControlKind::Axis : ControlKind::Button,
                        display + " " + DefaultDisplayName(part));
            layout.controls[static_cast<std::size_t>(i)].source = source;
            layout.controls[static_cast<std::size_t>(i)].from = stick;
        }
    }
    DeviceLayout Finish()
    {
        for (std::size_t i = 0; i < layout.controls.size(); ++i)
        {
            // Keys are stored in lower case because Find lowers the name it is given. If two
            // controls had the same lowered name, emplace would keep the first.
            layout.byName.emplace(Lower(layout.controls[i].name), static_cast<int>(i));
        }
        // The layout is moved out, so a builder is used up after one Finish call.
        return std::move(layout);
    }
    void Alias(const std::string& alias, int control) { aliases.emplace_back(alias, control); }
    DeviceLayout FinishWithAliases()
    {
        DeviceLayout done = Finish();
        for (const auto& [alias, control] : aliases)
        {
            // Aliases go in after the real names, and emplace does not replace an existing key, so
            // a real control wins over an alias of the same name. An alias adds no control and no
            // state, only a second name for the same index.
            done.byName.emplace(Lower(alias), control);
        }
        return done;
    }

    // Open to the Make functions, since MakeGamepad sets the source of the d-pad vector directly.
    DeviceLayout layout;
    std::vector<std::pair<std::string, int>> aliases;
};

DeviceLayout MakeKeyboard()
{
    LayoutBuilder b(DeviceKind::Keyboard, "Keyboard");
    for (char c = 'a'; c <= 'z'; ++c)
    {
        b.Button(std::string(1, c));
    }
    for (char c = '0'; c <= '9'; ++c)
    {
        b.Button(std::string(1, c));
    }
    for (int i = 1; i <= 12; ++i)
    {
        std::string name = "f";
        name += std::to_string(i);
        b.Button(std::move(name));
    }
    for (char c = '0'; c <= '9'; ++c)
    {
        b.Button(std::string("numpad") + c, std::string("Numpad ") + c);
    }
    const char* named[] = {
        "space",      "enter",       "escape",         "tab",          "backspace",    "leftShift",
        "rightShift", "leftCtrl",    "rightCtrl",      "leftAlt",      "rightAlt",     "leftMeta",
        "rightMeta",  "upArrow",     "downArrow",      "leftArrow",    "rightArrow",   "capsLock",
        "insert",     "delete",      "home",           "end",          "pageUp",       "pageDown",
        "minus",      "equals",      "leftBracket",    "rightBracket", "backslash",    "semicolon",
        "quote",      "backquote",   "comma",          "period",       "slash",        "numpadEnter",
        "numpadPlus", "numpadMinus", "numpadMultiply", "numpadDivide", "numpadPeriod", "printScreen",
        "scrollLock", "pause",       "numLock",        "contextMenu"};
    // These keys take their display name from DefaultDisplayName, so "leftShift" shows as "Left
    // Shift".
    for (const char* n : named)
    {
        b.Button(n);
    }
    return b.Finish();
}

DeviceLayout MakeMouse()
{
    LayoutBuilder b(DeviceKind::Mouse, "Mouse");
    b.Button("leftButton", "Left Mouse Button");
    b.Button("rightButton", "Right Mouse Button");
    b.Button("middleButton", "Middle Mouse Button");
    b.Button("forwardButton", "Mouse Forward");
    b.Button("backButton", "Mouse Back");
    b.Pointer("position", "Mouse Position");
    b.Pointer("delta", "Mouse Delta", true);
    b.Pointer("scroll", "Mouse Scroll", true);
    return b.Finish();
}

DeviceLayout MakeGamepad()
{
    LayoutBuilder b(DeviceKind::Gamepad, "Gamepad");
    b.Button("buttonSouth", "Gamepad South");
    b.Button("buttonEast", "Gamepad East");
    b.Button("buttonWest", "Gamepad West");
    b.Button("buttonNorth", "Gamepad North");
    b.Button("start", "Start");
    b.Button("select", "Select");
    b.Button("leftShoulder", "Left Shoulder");
    b.Button("rightShoulder", "Right Shoulder");
    b.Button("leftTrigger", "Left Trigger");
    b.Button("rightTrigger", "Right Trigger");
    b.Button("leftStickPress", "Left Stick Press");
    b.Button("rightStickPress", "Right Stick Press");
    // The four d-pad buttons must stay next to each other in the order up, down, left, right: the
    // vector below stores only the index of the first, and Latch reaches the others as from + 1 to
    // from + 3.
    int up = b.Button("dpad/up", "D-Pad Up");
    b.Button("dpad/down", "D-Pad Down");
    b.Button("dpad/left", "D-Pad Left");
    b.Button("dpad/right", "D-Pad Right");
    int dpad = b.Add("dpad", ControlKind::Vector2, "D-Pad");
    b.layout.controls[static_cast<std::size_t>(dpad)].source = ControlSource::FourButtons;
    b.layout.controls[static_cast<std::size_t>(dpad)].from = up;
    b.Stick("leftStick", "Left Stick");
    b.Stick("rightStick", "Right Stick");
    return b.Finish();
}

DeviceLayout MakeTouchscreen()
{
    LayoutBuilder b(DeviceKind::Touchscreen, "Touchscreen");
    int press = b.Button("primaryTouch/press", "Touch");
    int position = b.Pointer("primaryTouch/position", "Touch Position");
    b.Pointer("primaryTouch/startPosition", "Touch Start Position");
    int delta = b.Pointer("primaryTouch/delta", "Touch Delta", true);
    // The screen's own press, position and delta are those of its primary touch.
    b.Alias("press", press);
    b.Alias("position", position);
    b.Alias("delta", delta);
    return b.FinishWithAliases();
}

} // namespace

int DeviceLayout::Find(std::string_view controlName) const
{
    auto it = byName.find(Lower(controlName));
    return it == byName.end() ? -1 : it->second;
}

const DeviceLayout& InputDevice::LayoutOf(DeviceKind kind)
{
    // Indexed by the value of DeviceKind, so this order must match the enum. The array is built on
    // the first call and then stays in place, which lets each device hold a plain pointer to its
    // layout.
    static const DeviceLayout layouts[] = {MakeKeyboard(), MakeMouse(), MakeGamepad(), MakeTouchscreen()};
    return layouts[static_cast<int>(kind)];
}

Result<std::pair<DeviceKind, int>> InputDevice::ParsePath(std::string_view path)
{
    if (path.size() < 3 || path.front() != '<')
    {
        return Error{"", std::string(path), "a control path starts with <Device>"};
    }
    std::size_t close = path.find('>');
    // For "<Keyboard>/w" the '>' is at 9 and the '/' must be at 10. The size test comes before
    // path[close + 1] so that a path ending in '>' is not read past its end.
    if (close == std::string_view::npos || close + 1 >= path.size() || path[close + 1] != '/')
    {
        return Error{"", std::string(path), "a control path reads <Device>/control"};
    }
    std::string device = Lower(path.substr(1, close - 1));
    std::string_view control = path.substr(close + 2);
    for (DeviceKind kind :
         {DeviceKind::Keyboard, DeviceKind::Mouse, DeviceKind::Gamepad, DeviceKind::Touchscreen})
    {
        const DeviceLayout& layout = LayoutOf(kind);
        if (Lower(layout.name) == device)
        {
            int index = layout.Find(control);
            // An empty control name, as in "<Mouse>/", gets past the checks above and is turned
            // down here, because no layout has a control with an empty name.
            if (index < 0)
            {
                return Error{"", std::string(path),
                             "the " + layout.name + " has no control '" + std::string(control) + "'"};
            }
            return std::pair<DeviceKind, int>{kind, index};
        }
    }
    return Error{"", std::string(path), "unknown device '" + std::string(path.substr(1, close - 1)) + "'"};
}

// The layout member is declared before states in the class and so is initialised first; the size
// of states depends on it.
InputDevice::InputDevice(DeviceKind kind) : layout(&LayoutOf(kind)), states(layout->controls.size()) {}

void InputDevice::SetRaw(int control, Vec2 value)
{
    ENGINE_ASSERT(control >= 0 && static_cast<std::size_t>(control) < states.size(), "no such control");
    // A value written to a derived control would be overwritten by the next Latch, which computes
    // it from its source.
    ENGINE_ASSERT(layout->controls[static_cast<std::size_t>(control)].source == ControlSource::Set,
                  "a derived control is set through the control it comes from");
    State& s = states[static_cast<std::size_t>(control)];
    Vec2 before = s.raw;
    s.raw = value;
    // Any set wakes the next Latch, even one that repeats the old value.
    settled = false;
    // The press is caught here, on the raw edge, and kept until Latch takes it. A button set to 1
    // and back to 0 between two latches therefore still counts, while going from 0.6 to 0.9 is no
    // new press.
    if (before.x < kPressPoint && value.x >= kPressPoint &&
        layout->controls[static_cast<std::size_t>(control)].kind == ControlKind::Button)
    {
        s.pressedRaw = true;
    }
    // The observer hears the outer set before RawChanged can add sets of its own. Those run with
    // setDepth above zero and stay unreported; on replay RawChanged produces them again, so
    // reporting them would apply them twice.
    if (observer != nullptr && setDepth == 0)
    {
        observer->ControlSet(*this, control, value);
    }
    ++setDepth;
    RawChanged(control, before);
    --setDepth;
}

void InputDevice::SetButton(int control, bool down)
{
    SetRaw(control, {down ? 1.0f : 0.0f, 0.0f});
}

void InputDevice::SetAxis(int control, float value)
{
    SetRaw(control, {value, 0.0f});
}

void InputDevice::SetVector(int control, Vec2 value)
{
    SetRaw(control, value);
}

void InputDevice::AddVector(int control, Vec2 amount)
{
    // Several moves between two latches add up: (2, 0) and then (3, 1) give (5, 1) for the frame.
    SetRaw(control, GetRaw(control) + amount);
}

void InputDevice::ReleaseAll()
{
    // The observer is told once about the whole release, since the raw values below are cleared
    // directly and not through SetRaw. RawChanged is not called for them either.
    if (observer != nullptr)
    {
        observer->AllReleased(*this);
    }
    settled = false;
    for (std::size_t i = 0; i < states.size(); ++i)
    {
        // Pointer values are left alone, so the mouse position does not jump to the origin.
        // Derived controls follow at the next Latch. A pending press is kept as well and is still
        // reported there.
        if (layout->controls[i].source == ControlSource::Set && !layout->controls[i].pointer)
        {
            states[i].raw = {};
        }
    }
}

void InputDevice::Latch()
{
    // Most devices sit untouched through most frames (a keyboard in a gamepad game, the touch screen on a
    // desktop): once a latch changed nothing, the next one would not either.
    if (settled)
    {
        return;
    }
    for (std::size_t i = 0; i < states.size(); ++i)
    {
        State& s = states[i];
        // This runs for derived controls too, before the skip below; the second loop needs their
        // previous value to find a press.
        s.previous = s.value;
        const ControlInfo& info = layout->controls[i];
        if (info.source != ControlSource::Set)
        {
            continue;
        }
        s.value = s.raw;
        s.pressed = s.pressedRaw;
        s.pressedRaw = false;
        // Clearing raw here makes the next AddVector start from zero, so each frame's delta holds
        // only the movement since the last latch.
        if (info.resetsEachFrame)
        {
            s.raw = {};
        }
    }
    // Derived controls come after every set control is latched, so they read this frame's values.
    for (std::size_t i = 0; i < states.size(); ++i)
    {
        const ControlInfo& info = layout->controls[i];
        if (info.source == ControlSource::Set)
        {
            continue;
        }
        Vec2 v = info.from >= 0 ? states[static_cast<std::size_t>(info.from)].value : Vec2{};
        Vec2 out;
        switch (info.source)
        {
        case ControlSource::VectorX:
            out.x = v.x;
            break;
        case ControlSource::VectorY:
            out.x = v.y;
            break;
        case ControlSource::VectorUp:
            // Only the positive side counts: a stick y of -0.6 gives 0 for up and 0.6 for down.
            out.x = std::max(0.0f, v.y);
            break;
        case ControlSource::VectorDown:
            out.x = std::max(0.0f, -v.y);
            break;
        case ControlSource::VectorLeft:
            out.x = std::max(0.0f, -v.x);
            break;
        case ControlSource::VectorRight:
            out.x = std::max(0.0f, v.x);
            break;
        case ControlSource::FourButtons:
        {
            // Offsets 0 to 3 are up, down, left and right. Up and right together give (1, 1),
            // which is not normalised here, and opposite buttons cancel out.
            auto at = [&](int k) { return states[static_cast<std::size_t>(info.from + k)].value.x; };
            out = {at(3) - at(2), at(0) - at(1)};
            break;
        }
        case ControlSource::Set:
            break;
        }
        State& s = states[i];
        s.value = out;
        // Derived buttons have no raw edge, so a press is found by comparing two frames: up going
        // from 0.2 to 0.7 is a press, and staying at 0.7 in the next frame is not.
        s.pressed = info.kind == ControlKind::Button && s.previous.x < kPressPoint && out.x >= kPressPoint;
    }
    settled = true;
    for (std::size_t i = 0; i < states.size() && settled; ++i)
    {
        const State& s = states[i];
        const bool set = layout->controls[i].source == ControlSource::Set;
        // Raw must equal value as well, or a control that resets would stick. After a scroll of
        // (0, 1) the raw value is already zero, the second latch brings the value to zero, and
        // only the third finds nothing changed and settles.
        settled = !s.pressed && !s.pressedRaw && s.value.x == s.previous.x && s.value.y == s.previous.y &&
                  (!set || (s.raw.x == s.value.x && s.raw.y == s.value.y));
    }
}

} // namespace engine
