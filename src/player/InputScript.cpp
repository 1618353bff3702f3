// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "player/InputScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <climits>

#include "platform/core/Log.h"
#include "platform/display/DisplaySystem.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PlayerInput.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Fields.h"

// Design notes
//
// The four actions are looked up again at the start of every frame rather than kept from creation only.
// The player-input component may build its set after this component's Awake (it comes later on the
// object) or replace it (a set made in code), and a kept pointer into a replaced set would dangle. The
// lookup is a handful of name comparisons and allocates nothing, so it costs less than guarding against
// those cases would.
//
// The touch positions come from the touch map's "performed" notifications. A Value action performs only
// when its value changes, so a new touch that begins exactly where the last one began reports no new
// start position, while the release has already reset touchStartPos to zero: the next drag would then
// measure from the screen's corner and swipe at once. On the frame a touch begins, both positions are
// therefore taken from the actions' current values as well.

namespace game
{
namespace
{
constexpr std::string_view kLogTag = "input";

// Whole screen units of a swipe, as a magnitude. Positions come from devices and input scripts, so a
// distance can be huge, infinite or NaN, and none of those may overflow the int (or abs of INT_MIN).
int SwipeUnits(float distance)
{
    if (std::isnan(distance))
    {
        return 0;
    }
    const float magnitude = std::fabs(std::trunc(distance));
    return magnitude >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(magnitude);
}
} // namespace

engine::Ref<InputScript> InputScript::instance;

InputScript::InputScript() = default;

InputScript::~InputScript() = default;

void InputScript::Describe(engine::Fields& f)
{
    f("swipeThreshold", swipeThreshold);
}

void InputScript::Awake()
{
    if (!instance)
    {
        instance = this;
    }
    playerInput = GetComponent<engine::PlayerInput>();
    // A player-input component later on this object has not built its set yet; Start looks again.
    if (!playerInput || playerInput->EngineState().awoken)
    {
        SetupActions();
    }

    engine::InputSystem* system = GetEngine().GetSystem<engine::InputSystem>();
    if (system == nullptr)
    {
        engine::Log::Error(kLogTag, "InputScript on '" + gameObject().Path() +
                                        "': the engine has no input system, so there is no touch input");
        return;
    }
    auto made = TouchInput::Create(*system);
    if (!made)
    {
        engine::Log::Error(kLogTag, "InputScript on '" + gameObject().Path() +
                                        "': the touch map cannot be built: " + made.GetError().Message());
        return;
    }
    touch = std::move(made.Value());
    TouchInput::PlayerActions player = touch->Player();
    player.Enable();
    player.TouchStart().performed.Add([this](const engine::InputActionContext& c) { TouchStartPos(c); });
    player.TouchPos().performed.Add([this](const engine::InputActionContext& c) { TouchPos(c); });
}

void InputScript::OnEnable()
{
    if (touch != nullptr)
    {
        touch->Player().Enable();
    }
}

void InputScript::Start()
{
    SetupActions();
}

void InputScript::Update()
{
    UpdateInput();
}

void InputScript::OnDestroy()
{
    if (touch != nullptr)
    {
        touch->Dispose();
        touch.reset();
    }
    if (instance == this)
    {
        instance.Reset();
    }
    primaryAction = secondaryAction = cancelAction = moveAction = nullptr;
}

void InputScript::TouchStartPos(const engine::InputActionContext& context)
{
    touchStartPos = context.ReadVector();
}

void InputScript::TouchPos(const engine::InputActionContext& context)
{
    touchPos = context.ReadVector();
}

void InputScript::SetupActions()
{
    engine::InputActionAsset* set = playerInput ? playerInput->GetActions() : nullptr;
    auto find = [set](const char* name) { return set != nullptr ? set->TryFindAction(name) : nullptr; };
    primaryAction = find("Primary");
    secondaryAction = find("Secondary");
    cancelAction = find("Cancel");
    moveAction = find("Move");

    // Report once per set, not every frame.
    bool changed = set != actionsOf || (set == nullptr && !setupError);
    actionsOf = set;
    if (!changed)
    {
        return;
    }
    setupError.reset();
    std::string reason;
    if (!playerInput)
    {
        reason = "no PlayerInput component on the object";
    }
    else if (set == nullptr)
    {
        reason = "the PlayerInput component has no action set";
        if (playerInput->GetLoadError())
        {
            reason += " (" + playerInput->GetLoadError()->Message() + ")";
        }
    }
    else
    {
        const std::pair<const char*, engine::InputAction*> wanted[] = {{"Primary", primaryAction},
                                                                       {"Secondary", secondaryAction},
                                                                       {"Cancel", cancelAction},
                                                                       {"Move", moveAction}};
        for (const auto& [name, action] : wanted)
        {
            if (action == nullptr)
            {
                reason += reason.empty() ? "no action '" : ", no action '";
                reason += name;
                reason += "'";
            }
        }
        if (!reason.empty())
        {
            reason += " in action set '" + set->GetName() + "'";
        }
    }
    if (!reason.empty())
    {
        setupError =
            engine::Error{playerInput ? playerInput->actions : std::string(), gameObject().Path(), reason};
        engine::Log::Error(kLogTag, "InputScript: " + setupError->Message());
    }
}

void InputScript::UpdateInput()
{
    SetupActions();
    handleSwipes();
    moveInput = moveAction != nullptr ? moveAction->ReadVector() : engine::Vec2{};
    primaryKey = primaryAction != nullptr && primaryAction->WasPressedThisFrame();
    secondaryKey = secondaryAction != nullptr && secondaryAction->WasPressedThisFrame();
    cancelKey = cancelAction != nullptr && cancelAction->WasPressedThisFrame();
}

float InputScript::TouchFrameSeconds() const
{
    const engine::Engine& e = GetEngine();
    if (e.time.timeScale > 0.0f)
    {
        return e.time.deltaTime;
    }
    // Frozen game time still has to time touches, or no tap would ever end while paused.
    int rate = kFallbackFrameRate;
    if (auto* display = e.GetSystem<engine::DisplaySystem>();
        display != nullptr && display->GetDisplay().GetTargetFrameRate() > 0)
    {
        rate = display->GetDisplay().GetTargetFrameRate();
    }
    return 1.0f / static_cast<float>(rate);
}

void InputScript::handleSwipes()
{
    touchConfirm = false;
    if (touch == nullptr)
    {
        return;
    }
    engine::InputAction& primaryTouch = touch->Player().PrimaryTouch();
    bool held = primaryTouch.IsPressed();
    if (held)
    {
        if (primaryTouch.WasPressedThisFrame())
        {
            touchStartPos = touch->Player().TouchStart().ReadVector();
            touchPos = touch->Player().TouchPos().ReadVector();
        }
        touchDistanceX = touchPos.x - touchStartPos.x;
        // Screen positions grow downwards; a swipe up the screen counts as up.
        touchDistanceY = touchStartPos.y - touchPos.y;
        touchDelta += TouchFrameSeconds();
    }

    if (primaryTouch.WasReleasedThisFrame())
    {
        touchStartPos = {};
        touchPos = {};
        touchDistanceX = 0.0f;
        touchDistanceY = 0.0f;
        targetDistance = 0;
        justSwiped = false;
        swipeUp = swipeDown = swipeLeft = swipeRight = false;
        // Only the duration decides: a quick flick that swiped is a tap too.
        touchConfirm = !blockTouch && touchDelta < kTapSeconds;
        touchDelta = 0.0f;
        return;
    }
    if (justSwiped)
    {
        touchConfirm = false;
        swipeUp = swipeDown = swipeLeft = swipeRight = false;
        return;
    }
    if (!held)
    {
        return;
    }

    int ax = SwipeUnits(touchDistanceX);
    int ay = SwipeUnits(touchDistanceY);
    targetDistance = std::max(ax, ay);
    if (ax == targetDistance && ax >= swipeThreshold)
    {
        swipeLeft = touchDistanceX < 0.0f;
        swipeRight = touchDistanceX > 0.0f;
        justSwiped = true;
    }
    if (ay == targetDistance && ay >= swipeThreshold)
    {
        swipeDown = touchDistanceY < 0.0f;
        swipeUp = touchDistanceY > 0.0f;
        justSwiped = true;
    }
}

} // namespace game
