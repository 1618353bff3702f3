// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/BindingText.h"

#include <functional>
#include <string_view>
#include <vector>

#include "platform/input/InputAction.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PlayerInput.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/Engine.h"
#include "player/InputScript.h"
#include "services/ManagerScript.h"

// Design notes
// - The text is worked out again only when what it depends on changes: the device kind and the paths
//   in use (a rebind). Their hashed fingerprint is cheap to build each frame; the label itself is only
//   written when the fingerprint differs, so a still screen costs no text layout and no allocation.
// - Touch has no bound keys to show: its gestures come from the text table, like every other caption.

namespace game
{
namespace
{
bool SameKind(engine::DeviceKind bound, engine::DeviceKind wanted)
{
    auto norm = [](engine::DeviceKind k)
    { return k == engine::DeviceKind::Mouse ? engine::DeviceKind::Keyboard : k; };
    return norm(bound) == norm(wanted);
}

bool KindOfPath(const std::string& path, engine::DeviceKind& kind)
{
    auto parsed = engine::InputDevice::ParsePath(path);
    if (!parsed)
    {
        return false;
    }
    kind = parsed.Value().first;
    return true;
}

/// "WASD" for four one-letter parts, "Arrows" for the arrow keys, else the parts joined with "/".
std::string CompositeName(const engine::InputSystem& system, const engine::InputAction& action, int head)
{
    std::vector<std::string> parts;
    for (int i = head + 1; i < action.GetBindingCount() && action.GetBinding(i).isPartOfComposite; ++i)
    {
        parts.push_back(system.GetDisplayName(action.GetBinding(i).GetEffectivePath()));
    }
    if (parts.size() == 4)
    {
        bool letters = true;
        bool arrows = true;
        for (const std::string& p : parts)
        {
            letters = letters && p.size() == 1;
            arrows = arrows && p.find("Arrow") != std::string::npos;
        }
        if (letters)
        {
            // Parts come as up, down, left, right; players know the cluster as up, left, down, right.
            return parts[0] + parts[2] + parts[1] + parts[3];
        }
        if (arrows)
        {
            return "Arrows";
        }
    }
    std::string out;
    for (const std::string& p : parts)
    {
        out += (out.empty() ? "" : "/") + p;
    }
    return out;
}
} // namespace

void BindingText::Describe(engine::Fields& f)
{
    f("line", line)("label", label);
}

void BindingText::Start()
{
    if (!label)
    {
        label = GetComponent<engine::TextLabel>();
    }
    Refresh();
}

void BindingText::Update()
{
    Refresh();
}

std::string BindingText::ControlsOf(const engine::InputSystem& system, const engine::InputAction& action,
                                    engine::DeviceKind kind)
{
    std::vector<std::string> names;
    for (int i = 0; i < action.GetBindingCount(); ++i)
    {
        const engine::InputBinding& b = action.GetBinding(i);
        if (b.isPartOfComposite)
        {
            continue;
        }
        engine::DeviceKind bound{};
        const bool known = b.isComposite ? i + 1 < action.GetBindingCount() &&
                                               KindOfPath(action.GetBinding(i + 1).GetEffectivePath(), bound)
                                         : KindOfPath(b.GetEffectivePath(), bound);
        if (!known || !SameKind(bound, kind))
        {
            continue;
        }
        std::string name =
            b.isComposite ? CompositeName(system, action, i) : system.GetDisplayName(b.GetEffectivePath());
        bool seen = name.empty();
        for (const std::string& n : names)
        {
            seen = seen || n == name;
        }
        if (!seen)
        {
            names.push_back(std::move(name));
        }
    }
    std::string out;
    for (const std::string& n : names)
    {
        out += (out.empty() ? "" : " / ") + n;
    }
    return out;
}

std::string BindingText::Fill(const std::string& text, const engine::InputSystem& system,
                              const engine::InputActionAsset* actions, engine::DeviceKind kind)
{
    const std::pair<const char*, int> touchLines[] = {{"Move", kTouchMoveLine},
                                                      {"Primary", kTouchPrimaryLine},
                                                      {"Secondary", kTouchSecondaryLine},
                                                      {"Cancel", kTouchCancelLine}};
    std::string out;
    std::size_t at = 0;
    while (at < text.size())
    {
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string::npos ? open : text.find('}', open);
        if (close == std::string::npos)
        {
            out += text.substr(at);
            break;
        }
        out += text.substr(at, open - at);
        const std::string name = text.substr(open + 1, close - open - 1);
        std::string replacement;
        if (kind == engine::DeviceKind::Touchscreen)
        {
            for (const auto& [action, touchLine] : touchLines)
            {
                if (name == action && ManagerScript::instance != nullptr)
                {
                    replacement = ManagerScript::Line(ManagerScript::instance->menuTxt, touchLine);
                }
            }
        }
        else if (const engine::InputAction* action =
                     actions != nullptr ? actions->TryFindAction(name) : nullptr)
        {
            replacement = ControlsOf(system, *action, kind);
        }
        out += replacement.empty() ? text.substr(open, close - open + 1) : replacement;
        at = close + 1;
    }
    return out;
}

void BindingText::Refresh()
{
    auto* system = GetEngine().GetSystem<engine::InputSystem>();
    InputScript* input = InputScript::instance.Get();
    ManagerScript* manager = ManagerScript::instance;
    if (!label || system == nullptr || manager == nullptr)
    {
        return;
    }
    const engine::InputActionAsset* actions =
        input != nullptr && input->playerInput ? input->playerInput->GetActions() : nullptr;
    const engine::DeviceKind kind = system->GetLastUsedKind();
    // The fingerprint: the kind, the label's line and every path in use, hashed so a still screen
    // allocates nothing.
    std::size_t key = static_cast<std::size_t>(kind) * 1000003u + static_cast<std::size_t>(line);
    if (actions != nullptr)
    {
        actions->ForEachAction(
            [&](const engine::InputAction& a)
            {
                for (int i = 0; i < a.GetBindingCount(); ++i)
                {
                    key = key * 31u + std::hash<std::string_view>{}(a.GetBinding(i).GetEffectivePath());
                }
            });
    }
    if (shown && key == shownFor)
    {
        return;
    }
    shown = true;
    shownFor = key;
    label->SetText(Fill(ManagerScript::Line(manager->menuTxt, line), *system, actions, kind));
}

} // namespace game
