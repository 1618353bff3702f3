// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/input/InputSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputProcessor.h"

// Rebinding notes: a rebind takes a button on its down edge, not on its state, so a key that was
// already held when the widget started listening (the confirm key that opened it) is not taken. Sticks
// are taken when they cross half way, for the same reason. While listening, actions stay quiet: the key
// the player presses to rebind would otherwise also act in the menu (Escape would leave the page it
// cancels on). The frame after, held keys read as held but not as newly pressed.

namespace engine
{
namespace
{

// Runs the per-frame input pass and interactive rebinding. Update latches every device before
// anything else, so the rebind poll and the actions after it work from the same latched values.
// devicesByKind, indexed by DeviceKind, holds plain pointers to the built-in devices and to the
// pads that extraGamepads owns. The one member rebind is listening while its action is non-null:
// StartRebind fills it, PollRebind looks for a control, and EndRebind empties it before any
// callback runs. Slots in assets may be null until Update has finished its walk.
bool Is2DControlType(std::string_view type)
{
    return SameName(type, "Vector2") || SameName(type, "Stick") || SameName(type, "Dpad");
}

} // namespace

InputSystem::InputSystem() : escapeKey(keyboard.FindKey("escape"))
{
    // The built-in devices go in first, which keeps front() valid for GetDevice even when no extra
    // pad exists.
    devicesByKind[static_cast<std::size_t>(DeviceKind::Keyboard)].push_back(&keyboard);
    devicesByKind[static_cast<std::size_t>(DeviceKind::Mouse)].push_back(&mouse);
    devicesByKind[static_cast<std::size_t>(DeviceKind::Gamepad)].push_back(&gamepad);
    devicesByKind[static_cast<std::size_t>(DeviceKind::Touchscreen)].push_back(&touchscreen);
}

InputSystem::~InputSystem()
{
    for (InputActionAsset* a : assets)
    {
        // Unregister leaves null slots until the next Update erases them, so the list can still
        // hold some here.
        if (a != nullptr)
        {
            a->Detach();
        }
    }
}

Gamepad& InputSystem::AddGamepad()
{
    // Each pad has its own allocation, so the pointer in devicesByKind and the returned reference
    // stay valid when extraGamepads grows.
    extraGamepads.push_back(std::make_unique<Gamepad>());
    devicesByKind[static_cast<std::size_t>(DeviceKind::Gamepad)].push_back(extraGamepads.back().get());
    return *extraGamepads.back();
}

void InputSystem::RemoveGamepad(Gamepad& pad)
{
    auto& pads = devicesByKind[static_cast<std::size_t>(DeviceKind::Gamepad)];
    // The pointer leaves the device list before the pad is destroyed on the next line, so the list
    // never dangles. The caller's reference is dead afterwards.
    std::erase(pads, static_cast<InputDevice*>(&pad));
    std::erase_if(extraGamepads, [&pad](const std::unique_ptr<Gamepad>& p) { return p.get() == &pad; });
}

void InputSystem::Register(InputActionAsset& asset)
{
    assets.push_back(&asset);
}

void InputSystem::Unregister(InputActionAsset& asset)
{
    // rebind keeps raw pointers to the set and its action, so listening must end before they go
    // away. onCancel is not called on this path.
    if (rebind.asset == &asset)
    {
        // Its action is gone; nobody is left to tell.
        rebind = Rebind{};
    }
    // Blank the slot rather than erase it: Update may be walking the list right now.
    std::replace(assets.begin(), assets.end(), &asset, static_cast<InputActionAsset*>(nullptr));
}

void InputSystem::Update()
{
    ++frame;
    for (auto& kind : devicesByKind)
    {
        for (InputDevice* d : kind)
        {
            d->Latch();
        }
    }
    // Kinds later in this list win a frame in which several were used: a touch beats the mouse events
    // that some touch screens also send.
    for (DeviceKind kind :
         {DeviceKind::Mouse, DeviceKind::Keyboard, DeviceKind::Gamepad, DeviceKind::Touchscreen})
    {
        for (const InputDevice* d : devicesByKind[static_cast<std::size_t>(kind)])
        {
            if (WasUsedThisFrame(*d))
            {
                lastUsedKind = kind;
                // One used device settles its kind, and the break leaves only the inner loop.
                // Later kinds still run: a key and a pad button pressed in the same frame leave
                // Gamepad.
                break;
            }
        }
    }
    // Read before PollRebind, which may end the rebind. The frame that takes a control is then
    // still evaluated quietly, and the press does not also trigger an action.
    bool quiet = IsRebinding();
    if (quiet)
    {
        PollRebind();
    }
    // The walk goes by index and rereads the size each turn, because callbacks may register a set
    // and make the vector reallocate. A set added that way is evaluated in the same frame.
    for (std::size_t i = 0; i < assets.size(); ++i)
    {
        if (assets[i] != nullptr)
        {
            assets[i]->Evaluate(quiet);
        }
    }
    std::erase(assets, nullptr);
}

bool InputSystem::WasUsedThisFrame(const InputDevice& device)
{
    if (device.IsSettled())
    {
        return false;
    }
    const std::vector<ControlInfo>& controls = device.GetLayout().controls;
    for (std::size_t i = 0; i < controls.size(); ++i)
    {
        const ControlInfo& info = controls[i];
        const int c = static_cast<int>(i);
        // Pointer controls are left out, so a pointer that merely moves does not change the last
        // used kind.
        if (info.source != ControlSource::Set || info.pointer)
        {
            continue;
        }
        if (info.kind == ControlKind::Button && device.GetPressedInFrame(c))
        {
            return true;
        }
        if (info.kind == ControlKind::Vector2)
        {
            const Vec2 now = device.GetValue(c);
            const Vec2 before = device.GetPreviousValue(c);
            // Squared lengths are compared with the squared press point, which avoids a square
            // root. If the press point is 0.5, going from (0.3, 0) to (0.6, 0) takes 0.09 to 0.36
            // across 0.25 and counts; staying at (0.6, 0) does not.
            const float half = InputDevice::kPressPoint * InputDevice::kPressPoint;
            if (now.x * now.x + now.y * now.y >= half && before.x * before.x + before.y * before.y < half)
            {
                return true;
            }
        }
    }
    return false;
}

Status InputSystem::StartRebind(InputAction& action, int bindingIndex, std::string_view controlGroup,
                                RebindCallbacks callbacks)
{
    if (bindingIndex < 0 || bindingIndex >= action.GetBindingCount())
    {
        return Error{"", action.GetFullName(), "no binding " + std::to_string(bindingIndex)};
    }
    const InputBinding& binding = action.GetBinding(bindingIndex);
    if (binding.isComposite)
    {
        return Error{"", action.GetFullName(), "a composite is rebound part by part"};
    }
    InputActionAsset& asset = action.GetMap().GetAsset();
    std::string group(controlGroup);
    if (group.empty())
    {
        // Keeps the text before the first ';', so "Keyboard;Gamepad" gives "Keyboard". Without a
        // ';', find returns npos and substr keeps the whole string.
        group = binding.groups.substr(0, binding.groups.find(';'));
    }
    // The request is built in a local, so an error return below leaves a rebind that is already
    // listening untouched.
    Rebind next;
    if (!group.empty())
    {
        if (const ControlScheme* scheme = asset.FindControlScheme(group))
        {
            for (DeviceKind k : scheme->devices)
            {
                next.kinds[static_cast<std::size_t>(k)] = true;
            }
        }
        else
        {
            // Device names are tried only when no control scheme matches, so a scheme wins over a
            // device of the same name.
            bool found = false;
            for (DeviceKind k :
                 {DeviceKind::Keyboard, DeviceKind::Mouse, DeviceKind::Gamepad, DeviceKind::Touchscreen})
            {
                if (SameName(InputDevice::LayoutOf(k).name, group))
                {
                    next.kinds[static_cast<std::size_t>(k)] = true;
                    found = true;
                }
            }
            if (!found)
            {
                return Error{"", action.GetFullName(),
                             "no control scheme or device for group '" + group + "'"};
            }
        }
    }
    else if (binding.control >= 0)
    {
        next.kinds[static_cast<std::size_t>(binding.deviceKind)] = true;
    }
    else
    {
        // Neither a group nor a resolved control narrows the choice, so all four kinds are
        // listened to.
        next.kinds.fill(true);
    }
    if (IsRebinding())
    {
        // Runs while rebind still holds the old request, so the old onCancel is called before the
        // new request is stored.
        CancelRebind();
    }
    next.action = &action;
    next.asset = &asset;
    next.bindingIndex = bindingIndex;
    // A composite part takes a button even if its action expects a 2D value, since the parts
    // together make up the vector.
    next.wants2D = !binding.isPartOfComposite && Is2DControlType(action.GetExpectedControlType());
    next.callbacks = std::move(callbacks);
    rebind = std::move(next);
    return {};
}

void InputSystem::CancelRebind()
{
    if (IsRebinding())
    {
        EndRebind(nullptr);
    }
}

void InputSystem::EndRebind(const std::string* path)
{
    Rebind done = std::move(rebind);
    // Moving copies the plain pointers and leaves them set, so without this reset IsRebinding()
    // would stay true. With it, a callback may start the next rebind at once without this one
    // being canceled again.
    rebind = Rebind{};
    if (path != nullptr)
    {
        // The override goes in before onComplete runs, so the callback already finds the new path
        // in use.
        Status s = done.action->ApplyBindingOverride(done.bindingIndex, *path);
        ENGINE_ASSERT(s.Ok(), "a control the device has did not resolve");
        if (done.callbacks.onComplete)
        {
            done.callbacks.onComplete(*done.action, done.bindingIndex, *path);
        }
    }
    else if (done.callbacks.onCancel)
    {
        done.callbacks.onCancel(*done.action, done.bindingIndex);
    }
}

void InputSystem::PollRebind()
{
    // Escape is tested before the candidates and on every keyboard, whatever kinds are listened
    // to. It therefore cancels a gamepad rebind too, and can never be taken as the new control.
    for (InputDevice* k : GetDevices(DeviceKind::Keyboard))
    {
        if (k->GetPressedInFrame(escapeKey))
        {
            EndRebind(nullptr);
            return;
        }
    }
    for (std::size_t kind = 0; kind < devicesByKind.size(); ++kind)
    {
        if (!rebind.kinds[kind])
        {
            continue;
        }
        for (InputDevice* d : devicesByKind[kind])
        {
            const DeviceLayout& layout = d->GetLayout();
            // The first match wins: when several controls go down in one frame, the order of
            // kinds, then devices, then controls decides.
            for (std::size_t c = 0; c < layout.controls.size(); ++c)
            {
                const ControlInfo& info = layout.controls[c];
                int control = static_cast<int>(c);
                bool taken = false;
                if (info.pointer)
                {
                    continue;
                }
                if (rebind.wants2D)
                {
                    // A stick already held past the press point has to drop below it before it can
                    // be taken.
                    taken = info.kind == ControlKind::Vector2 &&
                            d->GetPreviousValue(control).Length() < InputDevice::kPressPoint &&
                            d->GetValue(control).Length() >= InputDevice::kPressPoint;
                }
                else
                {
                    taken = info.kind == ControlKind::Button && d->GetPressedInFrame(control);
                }
                if (taken)
                {
                    // The path names the layout and not the particular device, so a pad from
                    // AddGamepad yields the same path as the built-in one.
                    std::string path = "<" + layout.name + ">/" + info.name;
                    EndRebind(&path);
                    // The scan must stop here: rebind is empty now, and a callback may have
                    // started another rebind or changed the device lists.
                    return;
                }
            }
        }
    }
}

std::string InputSystem::GetDisplayName(std::string_view path) const
{
    auto parsed = InputDevice::ParsePath(path);
    if (!parsed)
    {
        return std::string(path);
    }
    // parsed holds a device kind and a control index, and the index counts within that kind's own
    // layout.
    const ControlInfo& info =
        InputDevice::LayoutOf(parsed->first).controls[static_cast<std::size_t>(parsed->second)];
    if (localNameHook)
    {
        std::string local = localNameHook(parsed->first, info.name);
        if (!local.empty())
        {
            return local;
        }
    }
    return info.displayName;
}

std::string InputSystem::GetBindingDisplayName(const InputAction& action, int bindingIndex) const
{
    if (bindingIndex < 0 || bindingIndex >= action.GetBindingCount())
    {
        return {};
    }
    const InputBinding& binding = action.GetBinding(bindingIndex);
    if (!binding.isComposite)
    {
        return GetDisplayName(binding.GetEffectivePath());
    }
    std::string out;
    // Parts sit directly behind their head, so the walk ends at the first binding that is not a
    // part. A head at 2 with parts at 3 to 6 stops at 7; a head without parts gives an empty
    // string.
    for (int i = bindingIndex + 1; i < action.GetBindingCount() && action.GetBinding(i).isPartOfComposite;
         ++i)
    {
        if (!out.empty())
        {
            out += '/';
        }
        out += GetDisplayName(action.GetBinding(i).GetEffectivePath());
    }
    return out;
}

} // namespace engine
