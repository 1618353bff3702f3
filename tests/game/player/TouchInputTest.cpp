// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "player/TouchInput.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/input/InputActionMap.h"
#include "platform/input/InputBinding.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"

namespace game::test
{
namespace
{

// Turns a failed creation into a recorded failure and a null pointer, since a fatal gtest
// assertion cannot be used in a function that returns a value. Callers therefore check for null
// with ASSERT_NE before they use the result.
std::unique_ptr<TouchInput> Make(engine::InputSystem& system)
{
    auto made = TouchInput::Create(system);
    EXPECT_TRUE(made.Ok()) << (made.Ok() ? "" : made.GetError().Message());
    return made.Ok() ? std::move(made.Value()) : nullptr;
}

// Swaps only the first occurrence. When the pattern is absent it records a failure and returns the
// text unchanged, so a case that no longer matches the built-in description is reported here
// rather than running on unaltered text.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
    {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST(TouchInput, BuiltInDescriptionIsOneMapOfThreeTouchActions)
{
    engine::InputSystem system;
    auto touch = Make(system);
    ASSERT_NE(touch, nullptr);
    ASSERT_EQ(touch->asset->GetMaps().size(), 1u);
    EXPECT_EQ(touch->asset->GetName(), "TouchInput");
    EXPECT_TRUE(touch->GetControlSchemes().empty());
    // Compared by address: the wrapper that Player() returns must refer to the very map held in
    // the field, not to an equal one.
    EXPECT_EQ(&touch->Player().Get(), touch->m_Player);
    EXPECT_EQ(touch->m_Player->GetName(), "Player");

    struct Expected
    {
        const char* name;
        engine::InputActionType type;
        const char* controlType;
        bool initialStateCheck;
        const char* path;
    };
    // The order matters. The same index is used below for the iteration order, the typed accessors
    // and the list of bindings.
    const Expected expected[] = {
        {"TouchStart", engine::InputActionType::Value, "Vector2", true,
         "<Touchscreen>/primaryTouch/startPosition"},
        {"TouchPos", engine::InputActionType::Value, "Vector2", true, "<Touchscreen>/primaryTouch/position"},
        {"PrimaryTouch", engine::InputActionType::Button, "", false, "<Touchscreen>/primaryTouch/press"},
    };
    std::vector<engine::InputAction*> enumerated;
    for (engine::InputAction& a : *touch)
    {
        enumerated.push_back(&a);
    }
    const engine::InputAction* typed[] = {&touch->Player().TouchStart(), &touch->Player().TouchPos(),
                                          &touch->Player().PrimaryTouch()};
    // The sizes are asserted, not just expected, because the loop below reads indexes 0 to 2 of
    // both vectors.
    ASSERT_EQ(enumerated.size(), 3u);
    std::vector<const engine::InputBinding*> bindings = touch->GetBindings();
    ASSERT_EQ(bindings.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(enumerated[i], typed[i]);
        EXPECT_EQ(typed[i]->GetName(), expected[i].name);
        EXPECT_EQ(typed[i]->GetType(), expected[i].type) << expected[i].name;
        EXPECT_EQ(typed[i]->GetExpectedControlType(), expected[i].controlType) << expected[i].name;
        EXPECT_EQ(typed[i]->GetInitialStateCheck(), expected[i].initialStateCheck) << expected[i].name;
        EXPECT_EQ(bindings[i]->path, expected[i].path);
        EXPECT_EQ(bindings[i]->action, expected[i].name);
        EXPECT_TRUE(touch->Contains(*typed[i]));
        EXPECT_EQ(touch->TryFindAction(expected[i].name), typed[i]);
    }

    // With just the path filled in, the search matches on the path alone. The result is the
    // binding's position in the whole asset, here 2 for the third one, and the action comes back
    // through the second argument.
    engine::InputBinding mask;
    mask.path = "<Touchscreen>/primaryTouch/press";
    engine::InputAction* found = nullptr;
    EXPECT_EQ(touch->FindBinding(mask, found), 2);
    EXPECT_EQ(found, typed[2]);
    // The variable still points to the press action from the search before, so the null checked
    // below shows that a miss clears it as well as returning -1.
    mask.path = "<Touchscreen>/primaryTouch/delta";
    EXPECT_EQ(touch->FindBinding(mask, found), -1);
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(touch->FindAction("Tap").Ok());
}

TEST(TouchInput, DescriptionWithoutTheMapOrAnActionIsANotFoundError)
{
    const std::string good(TouchInput::kJson);
    // Each case spoils the built-in text in one way: the map renamed, the first action renamed,
    // the last action renamed along with its binding, or the text cut in half. The reason is a
    // fragment that the error message must contain; for the cut text it is only the source name.
    const struct
    {
        std::string text;
        std::string reason;
    } cases[] = {
        {Replace(good, R"("name": "Player")", R"("name": "UI")"), "no action map 'Player'"},
        {Replace(good, R"("name": "TouchStart")", R"("name": "TouchBegin")"), "no action 'TouchStart'"},
        {Replace(Replace(good, R"("name": "PrimaryTouch")", R"("name": "Press")"),
                 R"("action": "PrimaryTouch")", R"("action": "Press")"),
         "no action 'PrimaryTouch'"},
        {good.substr(0, good.size() / 2), "test.json"},
    };
    engine::InputSystem system;
    for (const auto& c : cases)
    {
        // The last argument names the source of the text, which is how "test.json" can turn up in
        // the message for the cut description.
        auto made = TouchInput::Create(system, c.text, "test.json");
        ASSERT_FALSE(made.Ok()) << c.reason;
        EXPECT_NE(made.GetError().Message().find(c.reason), std::string::npos) << made.GetError().Message();
    }
}

TEST(TouchInput, ReadsThePrimaryTouchOnceEnabled)
{
    engine::InputSystem system;
    engine::VirtualInput scripted(system);
    // A finger that came and went before the map existed leaves its last position behind.
    scripted.TouchDown({40, 30});
    // The finger is lifted and the system updated before any action exists, so no action can have
    // seen this touch as it happened.
    scripted.TouchUp();
    system.Update();

    auto touch = Make(system);
    ASSERT_NE(touch, nullptr);
    TouchInput::PlayerActions player = touch->Player();
    // A fresh map starts disabled and reads nothing until Enable is called.
    EXPECT_FALSE(player.enabled());
    player.Enable();
    EXPECT_TRUE(player.enabled());
    // No new touch is scripted between enabling and this update, so the 40, 30 read below can only
    // come from the earlier finger. The button has no initial state check and the finger is up, so
    // it reads 0.
    system.Update();
    EXPECT_EQ(player.PrimaryTouch().ReadFloat(), 0.0f);
    EXPECT_FALSE(player.PrimaryTouch().IsPressed());
    // The initial state check reports the positions already there.
    EXPECT_EQ(player.TouchPos().ReadVector(), (engine::Vec2{40, 30}));
    EXPECT_EQ(player.TouchStart().ReadVector(), (engine::Vec2{40, 30}));

    scripted.TouchDown({100, 200});
    system.Update();
    EXPECT_EQ(player.PrimaryTouch().ReadFloat(), 1.0f);
    EXPECT_TRUE(player.PrimaryTouch().WasPressedThisFrame());
    scripted.TouchMove({150, 180});
    system.Update();
    // The start position stays where the finger landed while the current position follows the
    // move, so the two actions differ from here on.
    EXPECT_EQ(player.TouchStart().ReadVector(), (engine::Vec2{100, 200}));
    EXPECT_EQ(player.TouchPos().ReadVector(), (engine::Vec2{150, 180}));
    scripted.TouchUp();
    system.Update();
    EXPECT_TRUE(player.PrimaryTouch().WasReleasedThisFrame());

    player.Disable();
    EXPECT_FALSE(player.enabled());
    // A new finger lands after the map was disabled; the device changes, but the action must not.
    scripted.TouchDown({10, 10});
    system.Update();
    EXPECT_FALSE(player.PrimaryTouch().IsPressed());
}

TEST(TouchInput, DisposingOneCopyLeavesTheOtherWorking)
{
    engine::InputSystem system;
    engine::VirtualInput scripted(system);
    auto first = Make(system);
    auto second = Make(system);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->Player().Enable();
    second->Player().Enable();
    first->Dispose();
    EXPECT_TRUE(first->IsDisposed());
    // Disposing a second time must do no harm and must not disturb the other copy, which listens
    // to the same input system.
    first->Dispose();

    scripted.TouchDown({5, 6});
    system.Update();
    EXPECT_TRUE(second->Player().PrimaryTouch().WasPressedThisFrame());
    EXPECT_EQ(second->Player().TouchPos().ReadVector(), (engine::Vec2{5, 6}));
    // Destroys the second copy while its map is enabled and the finger is still down. The update
    // after it runs the system once more with that copy gone.
    second.reset();
    system.Update();
}

// Records every notification it is sent, as "action:phase".
class Recorder final : public TouchInput::IPlayerActions
{
public:
    // The three callbacks write to one list, so the tests can compare the order across actions and
    // not just within one.
    void OnTouchStart(const engine::InputActionContext& c) override { Note("start", c); }
    void OnTouchPos(const engine::InputActionContext& c) override { Note("pos", c); }
    void OnPrimaryTouch(const engine::InputActionContext& c) override { Note("press", c); }

    std::vector<std::string> seen;

private:
    void Note(const char* what, const engine::InputActionContext& c)
    {
        // A phase outside the three expected ones is kept as "other", so it shows up in a
        // comparison instead of being lost.
        const char* phase = c.phase == engine::InputActionPhase::Started     ? "started"
                            : c.phase == engine::InputActionPhase::Performed ? "performed"
                            : c.phase == engine::InputActionPhase::Canceled  ? "canceled"
                                                                             : "other";
        seen.push_back(std::string(what) + ":" + phase);
    }
};

TEST(TouchInput, CallbackReceiversGetEveryNotificationOnce)
{
    engine::InputSystem system;
    engine::VirtualInput scripted(system);
    auto touch = Make(system);
    ASSERT_NE(touch, nullptr);
    TouchInput::PlayerActions player = touch->Player();
    player.Enable();
    // Lets the newly enabled map settle before a receiver is added, so the recording begins with
    // the touch below.
    system.Update();

    Recorder a;
    Recorder b;
    player.AddCallbacks(&a);
    // Adding the same receiver again and adding null must both leave the list with its single
    // entry.
    player.AddCallbacks(&a);
    player.AddCallbacks(nullptr);
    EXPECT_EQ(touch->m_PlayerActionsCallbackInterfaces, (std::vector<TouchInput::IPlayerActions*>{&a}));

    scripted.TouchDown({10, 20});
    system.Update();
    // Press and both positions start at once; nothing is reported twice for the receiver added twice.
    EXPECT_EQ(a.seen, (std::vector<std::string>{"start:started", "start:performed", "pos:started",
                                                "pos:performed", "press:started", "press:performed"}));
    a.seen.clear();
    scripted.TouchUp();
    system.Update();
    // Lifting the finger cancels only the press. The two position actions keep their values and
    // report nothing.
    EXPECT_EQ(a.seen, (std::vector<std::string>{"press:canceled"}));

    // After this call and the removal that follows, the second recorder must be the only receiver
    // left.
    player.SetCallbacks(&b);
    player.RemoveCallbacks(&a);
    a.seen.clear();
    scripted.TouchDown({30, 20});
    system.Update();
    EXPECT_TRUE(a.seen.empty());
    // The positions were not canceled by the release, so they report "performed" without a new
    // "started". The press was canceled and goes through both phases again.
    EXPECT_EQ(b.seen, (std::vector<std::string>{"start:performed", "pos:performed", "press:started",
                                                "press:performed"}));

    player.RemoveCallbacks(&b);
    EXPECT_TRUE(touch->m_PlayerActionsCallbackInterfaces.empty());
    // Cleared while the finger is still down, so the release below would leave a "press:canceled"
    // here if the receiver were still attached.
    b.seen.clear();
    scripted.TouchUp();
    system.Update();
    EXPECT_TRUE(b.seen.empty());
}

} // namespace
} // namespace game::test
