// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Result.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputActionAsset.h"

namespace engine
{
class InputSystem;
struct InputBinding;
} // namespace engine

namespace game
{

/// The game's own action set for the touch screen: one map, "Player", whose three actions follow the
/// primary touch. `TouchStart` is where the touch began and `TouchPos` where it is now (screen units of
/// the logical resolution, y up); `PrimaryTouch` is the finger being down (0 or 1, held, pressed or
/// released this frame). Keyboard, gamepad and on-screen controls never come through here.
///
/// Every owner builds its own copy from the built-in description, enables its map and disposes of it when
/// done; copies are independent and all see the same touches. Main thread only. The set must go before
/// the input system it was built on, and never from one of its own callbacks.
class TouchInput final
{
public:
    /// The built-in description, in the action-set JSON layout.
    static const std::string_view kJson;

    /// Receives all three notifications (started, performed, canceled) of the map's actions.
    class IPlayerActions
    {
    public:
        virtual ~IPlayerActions() = default;
        virtual void OnTouchStart(const engine::InputActionContext& context) = 0;
        virtual void OnTouchPos(const engine::InputActionContext& context) = 0;
        virtual void OnPrimaryTouch(const engine::InputActionContext& context) = 0;
    };

    /// The typed view of the "Player" map. Holds only its wrapper; cheap to copy. Not usable after the
    /// wrapper's Dispose().
    struct PlayerActions
    {
        TouchInput* m_Wrapper;

        explicit PlayerActions(TouchInput& wrapper) : m_Wrapper(&wrapper) {}

        engine::InputAction& TouchStart() const { return *m_Wrapper->m_Player_TouchStart; }
        engine::InputAction& TouchPos() const { return *m_Wrapper->m_Player_TouchPos; }
        engine::InputAction& PrimaryTouch() const { return *m_Wrapper->m_Player_PrimaryTouch; }
        /// The "Player" map itself.
        engine::InputActionMap& Get() const { return *m_Wrapper->m_Player; }
        operator engine::InputActionMap&() const { return Get(); }
        /// Enables the map's actions from the next input frame on.
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().IsEnabled(); }

        /// Subscribes the receiver to the nine notifications; none, or one already added, does nothing.
        /// The receiver must be removed before it is destroyed.
        void AddCallbacks(IPlayerActions* instance) const;
        /// Unsubscribes a receiver added before; any other does nothing.
        void RemoveCallbacks(IPlayerActions* instance) const;
        /// Removes every receiver, then adds this one (none: just removes them all).
        void SetCallbacks(IPlayerActions* instance) const;
    };

    /// Iterates over every action of every map of the set, in order.
    class ActionIterator
    {
    public:
        ActionIterator(const engine::InputActionAsset* set, std::size_t mapIndex, std::size_t actionIndex);
        engine::InputAction& operator*() const;
        ActionIterator& operator++();
        bool operator==(const ActionIterator& other) const
        {
            return map == other.map && action == other.action;
        }

    private:
        void SkipEmptyMaps();

        const engine::InputActionAsset* asset;
        std::size_t map;
        std::size_t action;
    };

    /// Builds a map from the built-in description on the input system.
    [[nodiscard]] static engine::Result<std::unique_ptr<TouchInput>> Create(engine::InputSystem& system);
    /// Builds one from other text in the same layout. An error when the text does not parse, or when map
    /// "Player" or one of its actions "TouchStart", "TouchPos", "PrimaryTouch" is missing (the action
    /// set's own not-found error).
    [[nodiscard]] static engine::Result<std::unique_ptr<TouchInput>>
    Create(engine::InputSystem& system, std::string_view json, const std::string& sourceName);
    /// Parses the built-in description now, once for the whole program, so the first Create does not
    /// pay for it (an owner calls this while its scene loads); later calls do nothing.
    static void Preload();

    TouchInput(const TouchInput&) = delete;
    TouchInput& operator=(const TouchInput&) = delete;
    ~TouchInput();

    /// Destroys the action set; the map and its actions are gone afterwards. Calling it again does nothing.
    void Dispose();
    bool IsDisposed() const { return asset == nullptr; }

    /// The typed view of map "Player".
    PlayerActions Player() { return PlayerActions(*this); }

    // --- Forwarded to the action set (none of these may be called after Dispose()) --------------------
    const std::optional<std::string>& GetBindingMask() const;
    void SetBindingMask(std::optional<std::string> controlGroup);
    const std::vector<engine::ControlScheme>& GetControlSchemes() const;
    bool Contains(const engine::InputAction& action) const;
    ActionIterator begin() const;
    ActionIterator end() const;
    /// The same as begin(): the set enumerated over its actions.
    ActionIterator GetEnumerator() const { return begin(); }
    void Enable();
    void Disable();
    /// Every binding of every map, in order.
    std::vector<const engine::InputBinding*> GetBindings() const;
    /// An action by "Map/Action", by name or by id; null when there is none.
    engine::InputAction* TryFindAction(std::string_view actionNameOrId) const;
    /// The same, with the set's not-found error.
    [[nodiscard]] engine::Result<engine::InputAction*> FindAction(std::string_view actionNameOrId) const;
    /// The index, within its map, of the first binding that matches every non-empty field of the mask
    /// (id, name, path as in use, action, and a group it belongs to), and its action; -1 and null when
    /// none does.
    int FindBinding(const engine::InputBinding& bindingMask, engine::InputAction*& action) const;

    // --- Fields -----------------------------------------------------------------------------------------
    /// The parsed action set, owned here; null once disposed.
    std::unique_ptr<engine::InputActionAsset> asset;
    engine::InputActionMap* m_Player = nullptr;
    /// The receivers added through PlayerActions, in order.
    std::vector<IPlayerActions*> m_PlayerActionsCallbackInterfaces;
    engine::InputAction* m_Player_TouchStart = nullptr;
    engine::InputAction* m_Player_TouchPos = nullptr;
    engine::InputAction* m_Player_PrimaryTouch = nullptr;

private:
    /// Three notifications for each of the three actions.
    using Tokens = std::array<engine::InputActionEvent::Token, 9>;

    explicit TouchInput(std::unique_ptr<engine::InputActionAsset> set);
    /// Finds the map and its actions in a freshly built set.
    static engine::Result<std::unique_ptr<TouchInput>>
    Wrap(engine::Result<std::unique_ptr<engine::InputActionAsset>> parsed);
    void Subscribe(IPlayerActions* instance);
    void Unsubscribe(std::size_t receiverIndex);

    /// The subscription tokens of each receiver, parallel to m_PlayerActionsCallbackInterfaces.
    std::vector<Tokens> callbackTokens;
};

} // namespace game
