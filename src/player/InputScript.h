// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>

#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "player/TouchInput.h"

namespace engine
{
class Fields;
class InputAction;
struct InputActionContext;
class PlayerInput;
} // namespace engine

namespace game
{

/// The input layer of a scene: reads the four abstract actions of the player-input component on its own
/// object ("Primary", "Secondary", "Cancel", "Move") and the touch screen once per frame, and turns them
/// into plain values every other component reads as fields: the movement direction, three
/// pressed-this-frame keys, a tap confirm and four one-frame swipe flags.
///
/// It runs its frame update before every other component (its execution order), so every reader sees
/// this frame's values. The first input layer created is `instance`; a later one leaves it alone, and one
/// destroyed with its scene counts as none, so the next scene's layer takes over.
///
/// Content: put it on the object that holds the `PlayerInput` (actions "input/player"). A missing
/// player-input component, action set or action is logged as an error; the layer then reads that input as
/// idle and the touch screen still works.
class InputScript final : public engine::Component
{
public:
    /// Runs before the default order (0) of every reader.
    static constexpr int kExecutionOrder = -1000;
    /// A tap is a touch shorter than this, in seconds.
    static constexpr float kTapSeconds = 0.075f;
    /// The frame rate touches are timed at while game time is frozen, when no display says otherwise.
    static constexpr int kFallbackFrameRate = 60;

    /// The input layer every reader uses; tests false when there is none.
    static engine::Ref<InputScript> instance;

    InputScript();
    ~InputScript() override;

    void Describe(engine::Fields& f) override;
    int ExecutionOrder() const override { return kExecutionOrder; }
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Stores where the primary touch began (the touch map's TouchStart, performed).
    void TouchStartPos(const engine::InputActionContext& context);
    /// Stores where the primary touch is now (the touch map's TouchPos, performed).
    void TouchPos(const engine::InputActionContext& context);

    /// Why the abstract actions could not be set up, if they could not.
    const std::optional<engine::Error>& GetSetupError() const { return setupError; }

    // --- Fields, in declaration order ------------------------------------------------------------------
    /// Value of "Move" this frame.
    engine::Vec2 moveInput;
    /// "Primary", "Secondary", "Cancel" pressed during this frame: true for exactly one frame per press.
    bool primaryKey = false;
    bool secondaryKey = false;
    bool cancelKey = false;
    /// The player-input component on this object, owner of the action set.
    engine::Ref<engine::PlayerInput> playerInput;
    /// The four actions, found by name; null when missing. Valid while playerInput keeps the same set.
    engine::InputAction* primaryAction = nullptr;
    engine::InputAction* secondaryAction = nullptr;
    engine::InputAction* cancelAction = nullptr;
    engine::InputAction* moveAction = nullptr;
    /// Where the primary touch began and where it is now, in screen units (y up).
    engine::Vec2 touchStartPos;
    engine::Vec2 touchPos;
    /// touchPos - touchStartPos, each frame while touching.
    float touchDistanceX = 0.0f;
    float touchDistanceY = 0.0f;
    /// The larger of the two truncated absolute distances.
    int targetDistance = 0;
    /// The current touch has produced its swipe.
    bool justSwiped = false;
    /// A swipe in that direction was recognised this frame.
    bool swipeUp = false;
    bool swipeDown = false;
    bool swipeLeft = false;
    bool swipeRight = false;
    /// This layer's own touch map; null when it could not be built or once destroyed.
    std::unique_ptr<TouchInput> touch;
    /// A tap ended this frame.
    bool touchConfirm = false;
    /// How long the current touch has been held, in seconds (real time while game time is frozen).
    float touchDelta = 0.0f;
    /// The release of the current touch gives no tap confirm (set by the menu when it opens or closes).
    bool blockTouch = false;
    /// Minimum swipe length in screen units.
    int swipeThreshold = 50;

private:
    void SetupActions();
    void UpdateInput();
    void handleSwipes();
    /// The seconds one held frame adds to touchDelta.
    float TouchFrameSeconds() const;

    /// The set the four actions were looked up in, to notice when the player-input component replaces it.
    const void* actionsOf = nullptr;
    std::optional<engine::Error> setupError;
};

} // namespace game
