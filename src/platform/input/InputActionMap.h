// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputBinding.h"

namespace engine
{

class InputActionAsset;
class InputSystem;

/// A named group of actions and the bindings that feed them ("Player", "UI"), enabled and disabled
/// together. The map owns its bindings; each action knows which of them are its own.
class InputActionMap final
{
public:
    InputActionMap(InputActionAsset& asset, std::string name, std::string id);
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& GetName() const { return name; }
    const std::string& GetId() const { return id; }
    InputActionAsset& GetAsset() const { return *asset; }
    const std::vector<std::unique_ptr<InputAction>>& GetActions() const { return actions; }
    const std::vector<InputBinding>& GetBindings() const { return bindings; }

    /// The action with this name (case-insensitive) or id, or null.
    InputAction* TryFindAction(std::string_view nameOrId) const;
    /// The same, with a not-found error naming the map.
    [[nodiscard]] Result<InputAction*> FindAction(std::string_view nameOrId) const;

    /// Enables every action of the map (from the next frame on).
    void Enable();
    /// Disables every action; actions in progress are canceled.
    void Disable();
    /// Whether any action of the map is enabled.
    bool IsEnabled() const;

    void RemoveAllBindingOverrides();
    /// Removes the overrides of the bindings in the control group ("Keyboard", "Gamepad", "Touch").
    void RemoveBindingOverrides(std::string_view controlGroup);

    // --- Used by the action set's loader and by actions ------------------------------------------------
    InputAction& AddAction(std::unique_ptr<InputAction> action);
    /// Adds a binding for an action of this map, working out its control; an error leaves the map as it was.
    [[nodiscard]] Status AddBinding(InputBinding binding, InputAction& action);
    /// Applies a replacement to the map's binding; an error (bad path, composite head) changes nothing.
    [[nodiscard]] Status SetOverride(int mapBindingIndex, const BindingOverride& replacement);
    void ClearOverride(int mapBindingIndex);
    /// Works out its actions' state for this frame.
    void Evaluate(const InputSystem& system, const std::string* bindingMask, bool quiet);

    /// Fills in a binding's device, control, composite and processors from its effective path.
    [[nodiscard]] static Status Resolve(InputBinding& binding);

private:
    InputActionAsset* asset;
    std::string name;
    std::string id;
    std::vector<std::unique_ptr<InputAction>> actions;
    std::vector<InputBinding> bindings;
};

} // namespace engine
