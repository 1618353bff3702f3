// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Result.h"
#include "platform/input/InputActionMap.h"
#include "platform/input/InputDevice.h"

namespace engine
{

class InputSystem;

/// A control scheme: a named control group and the devices a player uses with it.
struct ControlScheme
{
    std::string name;
    /// The group name the bindings carry ("Keyboard").
    std::string bindingGroup;
    std::vector<DeviceKind> devices;
};

/// An action set: maps of actions and bindings built from JSON text, plus the player's binding overrides.
///
/// The JSON layout: `{"name", "maps": [{"name", "id", "actions": [{"name", "type", "id",
/// "expectedControlType", "processors", "interactions", "initialStateCheck"}], "bindings": [{"name", "id",
/// "path", "interactions", "processors", "groups", "action", "isComposite", "isPartOfComposite"}]}],
/// "controlSchemes": [{"name", "bindingGroup", "devices": [{"devicePath", "isOptional", "isOR"}]}]}`.
/// A 2D-vector composite is a binding with `"path": "2DVector"` (or "2DVector(mode=1)" for raw
/// diagonals, mode=2 for analogue parts) and `"isComposite": true`, followed by its parts named "up",
/// "down", "left" and "right" with `"isPartOfComposite": true`.
///
/// The set registers with the input system at creation and is evaluated by it every frame; it must be
/// destroyed before the system, and never from one of its own callbacks. Main thread only.
class InputActionAsset final
{
public:
    /// Builds a set from JSON text. Bad JSON, an unknown key, an unknown control path or a binding to a
    /// missing action is an error naming the place (`sourceName: /maps/0/bindings/2/path: ...`).
    [[nodiscard]] static Result<std::unique_ptr<InputActionAsset>>
    FromJson(InputSystem& system, std::string_view text, std::string sourceName = {});
    /// The same from JSON already parsed, for a description built many times from one text.
    [[nodiscard]] static Result<std::unique_ptr<InputActionAsset>>
    FromParsed(InputSystem& system, const Json& root, std::string sourceName = {});

    explicit InputActionAsset(InputSystem& system);
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;
    ~InputActionAsset();

    const std::string& GetName() const { return name; }
    const std::vector<std::unique_ptr<InputActionMap>>& GetMaps() const { return maps; }
    const std::vector<ControlScheme>& GetControlSchemes() const { return controlSchemes; }
    /// The scheme whose binding group or name is this (case-insensitive), or null.
    const ControlScheme* FindControlScheme(std::string_view groupOrName) const;

    /// The map with this name (case-insensitive) or id, or null.
    InputActionMap* TryFindActionMap(std::string_view nameOrId) const;
    [[nodiscard]] Result<InputActionMap*> FindActionMap(std::string_view nameOrId) const;
    /// An action by "Map/Action", by name (the first map that has it) or by id, or null.
    InputAction* TryFindAction(std::string_view nameOrId) const;
    /// The same, with a not-found error.
    [[nodiscard]] Result<InputAction*> FindAction(std::string_view nameOrId) const;

    /// Whether the action belongs to this set.
    bool Contains(const InputAction& action) const;
    /// Calls f(InputAction&) for every action of every map, in order.
    template <class F> void ForEachAction(F&& f) const
    {
        for (const auto& m : maps)
        {
            for (const auto& a : m->GetActions())
            {
                f(*a);
            }
        }
    }

    void Enable();
    void Disable();

    /// Only bindings in this control group are used (none: all bindings).
    void SetBindingMask(std::optional<std::string> controlGroup) { bindingMask = std::move(controlGroup); }
    const std::optional<std::string>& GetBindingMask() const { return bindingMask; }

    // --- Overrides ------------------------------------------------------------------------------------
    void RemoveAllBindingOverrides();
    /// Removes the overrides of every binding in the control group, in every map.
    void RemoveBindingOverrides(std::string_view controlGroup);
    /// The overrides as `{"bindings": [{"action": "Map/Action", "id", "path", "interactions",
    /// "processors"}]}`; an empty field means that part is not overridden.
    std::string SaveBindingOverridesAsJson() const;
    /// Replaces all overrides with those in the text (empty text: none). Entries whose binding id is not in
    /// this set, or whose path names no control, are skipped with a warning. Text that is not that
    /// form is an error and the overrides stay as they were.
    [[nodiscard]] Status LoadBindingOverridesFromJson(std::string_view text);

    // --- Used by the input system ---------------------------------------------------------------------
    /// Works out every enabled action's state for this frame.
    void Evaluate(bool quiet);
    /// The system is going away; the set stops evaluating.
    void Detach() { system = nullptr; }
    InputSystem* GetSystem() const { return system; }

private:
    InputSystem* system;
    std::string name;
    std::vector<std::unique_ptr<InputActionMap>> maps;
    std::vector<ControlScheme> controlSchemes;
    std::optional<std::string> bindingMask;
    bool evaluating = false;
};

} // namespace engine
