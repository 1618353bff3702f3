// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/input/InputBinding.h"

namespace engine
{

class InputAction;
class InputActionMap;
class InputSystem;

enum class InputActionType
{
    /// On or off: started and performed when pressed (0.5 and above), canceled when released.
    Button,
    /// A continuous value: started when it leaves zero, performed at every change, canceled at zero.
    Value,
    /// Performed at every change of value, zero included; never started or canceled.
    PassThrough
};

enum class InputActionPhase
{
    Disabled,
    Waiting,
    Started,
    Performed,
    Canceled
};

/// What a started, performed or canceled callback is told.
struct InputActionContext
{
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    Vec2 value;
    bool is2D = false;

    /// A one-dimensional value (a 2D value gives its length).
    float ReadFloat() const { return is2D ? value.Length() : value.x; }
    /// A 2D value (a one-dimensional value comes as (v, 0)).
    Vec2 ReadVector() const { return value; }
    template <class T> T ReadValue() const;
};

template <> inline float InputActionContext::ReadValue<float>() const
{
    return ReadFloat();
}
template <> inline Vec2 InputActionContext::ReadValue<Vec2>() const
{
    return ReadVector();
}

/// A list of callbacks for one notification. Callbacks may add or remove callbacks (their own included)
/// while it runs: removals take effect at once, additions from the next notification on.
class InputActionEvent final
{
public:
    using Callback = std::function<void(const InputActionContext&)>;
    using Token = std::uint32_t;

    /// Adds a callback; keep the token to remove it.
    Token Add(Callback callback);
    /// Removes the callback; an unknown or already removed token does nothing.
    void Remove(Token token);
    void Clear();
    bool IsEmpty() const;
    /// Calls every callback in the order added.
    void Invoke(const InputActionContext& context);

private:
    struct Entry
    {
        Token token;
        Callback callback;
    };
    std::vector<Entry> entries;
    std::vector<Entry> added;
    Token nextToken = 1;
    int depth = 0;
    bool removedWhileRunning = false;
};

/// One action of a map ("Move", "Primary"): its value this frame, its press and release edges and its
/// notifications, worked out once per frame by the input system from the bindings of its map.
///
/// An action starts disabled; its map or action set enables it. With several bindings, the action follows
/// the one with the largest magnitude this frame (a button is held while any bound control is held).
/// Main thread only. Callbacks must not destroy the action set they belong to.
class InputAction final
{
public:
    InputAction(InputActionMap& map, std::string name, std::string id, InputActionType type,
                std::string expectedControlType, bool initialStateCheck, std::string processors,
                std::vector<InputProcessor> processorList, std::string interactions);
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& GetName() const { return name; }
    const std::string& GetId() const { return id; }
    /// "Map/Action", the form the saved overrides use.
    std::string GetFullName() const;
    InputActionType GetType() const { return type; }
    /// "Vector2", "Button", "Axis"... or empty for any.
    const std::string& GetExpectedControlType() const { return expectedControlType; }
    bool GetInitialStateCheck() const { return initialStateCheck; }
    const std::string& GetProcessors() const { return processorsText; }
    const std::string& GetInteractions() const { return interactionsText; }
    InputActionMap& GetMap() const { return *map; }

    // --- This frame's state ---------------------------------------------------------------------------
    /// The value as a float: a button's 0 or 1, an axis, the length of a 2D value. Zero while disabled.
    float ReadFloat() const { return is2D ? value.Length() : value.x; }
    /// The value as a 2D vector (a one-dimensional value is (v, 0)).
    Vec2 ReadVector() const { return value; }
    /// ReadValue<float>() or ReadValue<Vec2>().
    template <class T> T ReadValue() const;
    /// Held: the value's magnitude is at least 0.5.
    bool IsPressed() const { return held; }
    /// Went from not held to held in this frame (also for a press and release between two frames).
    bool WasPressedThisFrame() const { return pressedThisFrame; }
    /// Went from held to not held in this frame.
    bool WasReleasedThisFrame() const { return releasedThisFrame; }
    InputActionPhase GetPhase() const { return phase; }

    // --- Enabling -------------------------------------------------------------------------------------
    bool IsEnabled() const { return enabled; }
    /// Starts evaluating at the next frame. A button already held then counts as pressed only when the
    /// action asks for an initial state check.
    void Enable();
    /// Stops evaluating; an action in progress is canceled at once and its value goes to zero.
    void Disable();

    /// Notifications, called during the input system's Update.
    InputActionEvent started;
    InputActionEvent performed;
    InputActionEvent canceled;

    // --- Bindings (indices count this action's bindings, composite parts included) --------------------
    int GetBindingCount() const { return static_cast<int>(bindingIndices.size()); }
    /// The binding at an index of this action; the index must be below GetBindingCount().
    const InputBinding& GetBinding(int bindingIndex) const;
    /// The index of this action's binding with this id, or -1.
    int FindBindingIndex(std::string_view bindingId) const;
    /// Replaces the binding's path (a control path like "<Keyboard>/e"); an error for a bad index, a
    /// composite head or a path that names no control, and the binding stays as it was.
    [[nodiscard]] Status ApplyBindingOverride(int bindingIndex, std::string_view path);
    [[nodiscard]] Status ApplyBindingOverride(std::string_view bindingId, std::string_view path);
    [[nodiscard]] Status ApplyBindingOverride(int bindingIndex, const BindingOverride& replacement);
    void RemoveBindingOverride(int bindingIndex);
    void RemoveAllBindingOverrides();
    /// Removes the overrides of this action's bindings in the control group ("Keyboard").
    void RemoveBindingOverrides(std::string_view controlGroup);

    // --- Used by the map and the input system ---------------------------------------------------------
    /// Records that the map's binding at mapBindingIndex feeds this action.
    void AddBindingIndex(int mapBindingIndex) { bindingIndices.push_back(mapBindingIndex); }
    int GetMapBindingIndex(int bindingIndex) const;
    /// Works out this frame's state. When quiet, the state follows the controls but no edge is reported
    /// and no callback runs (while an interactive rebind listens).
    void Evaluate(const InputSystem& system, const std::string* bindingMask, bool quiet);

private:
    struct Sample
    {
        Vec2 value;
        bool is2D = false;
        bool pressedInFrame = false;
    };

    Sample ReadControl(const InputSystem& system, const InputBinding& binding) const;
    Sample ReadComposite(const InputSystem& system, int headIndex, const std::string* bindingMask) const;
    void Fire(InputActionEvent& event, InputActionPhase newPhase);

    InputActionMap* map;
    std::string name;
    std::string id;
    InputActionType type;
    std::string expectedControlType;
    bool initialStateCheck;
    std::string processorsText;
    std::vector<InputProcessor> processorList;
    std::string interactionsText;
    std::vector<int> bindingIndices;

    bool enabled = false;
    bool firstEvaluation = true;
    Vec2 value;
    bool is2D = false;
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    InputActionPhase phase = InputActionPhase::Disabled;
};

template <> inline float InputAction::ReadValue<float>() const
{
    return ReadFloat();
}
template <> inline Vec2 InputAction::ReadValue<Vec2>() const
{
    return ReadVector();
}

} // namespace engine
