// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "player/InputScript.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <climits>
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PlayerInput.h"
#include "platform/input/VirtualInput.h"
#include "platform/scene/Engine.h"
#include "support/TestWorld.h"

namespace game::test
{
namespace
{

// Checks how the input layer turns keys, sticks and touches into per-frame values, using a
// scripted device and the game's own action set. A test makes a layer with AddLayer, scripts some
// input, runs frames and reads the layer's public fields. Input takes effect at the next frame, so
// nearly every step is followed by Frames. The fixture collects logged errors through a log sink
// and owns the world, which Make replaces as a whole. The content tests at the end swap in a
// temporary data folder to try broken action sets and scene changes.
std::string DataFolder()
{
    // The environment variable wins over the compiled-in macro of the same name, so a built test
    // can be pointed at another data folder.
    const char* env = std::getenv("RS_DATA_DIR");
    return env != nullptr ? env : RS_DATA_DIR;
}

// A reader that runs in the default order but was created before the input layer, as the menu is when it
// sits earlier in a scene: it must still see this frame's values, and it clears blockTouch on a release
// the way the menu does.
class LateReader final : public engine::Component
{
public:
    void Update() override
    {
        // Looked up on every frame because the reader may exist before any layer does. Frames
        // without a layer add no entry to the records.
        InputScript* layer = InputScript::instance.Get();
        if (layer == nullptr)
        {
            return;
        }
        primary.push_back(layer->primaryKey);
        confirm.push_back(layer->touchConfirm);
        // The release is read from the touch device and not from touchConfirm, which stays false
        // for a blocked touch and would leave the block on for good.
        if (clearsBlock && layer->touch->Player().PrimaryTouch().WasReleasedThisFrame())
        {
            layer->blockTouch = false;
        }
    }

    bool clearsBlock = false;
    std::vector<bool> primary;
    std::vector<bool> confirm;
};

/// An engine with the input system over the game's data folder, and an input layer reading the game's
/// own action set, driven through the scripted device.
class InputScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sink captures this fixture, so the previous one is kept and put back in TearDown.
        // Errors alone are recorded; other levels are dropped.
        previousSink = engine::Log::SetSink(
            [this](engine::LogLevel level, std::string_view, std::string_view message)
            {
                if (level == engine::LogLevel::Error)
                {
                    errors.emplace_back(message);
                }
            });
        Make(DataFolder());
    }
    void TearDown() override
    {
        // The world goes first, while the sink and the temporary folder are still there, so errors
        // logged during its shutdown still reach `errors`. Restoring the sink before the fixture
        // ends keeps later log lines from calling into a dead object.
        world.reset();
        engine::Log::SetSink(previousSink);
        if (!tempFolder.empty())
        {
            std::filesystem::remove_all(tempFolder);
        }
    }

    void Make(const std::string& folder)
    {
        // The old world is destroyed before the new one is made, so the two do not overlap.
        // Pointers and layer references taken from the old world are invalid after this call, and
        // tests must add their layer again.
        world.reset();
        WorldOptions options;
        options.dataFolder = folder;
        world = std::make_unique<TestWorld>(std::move(options));
        engine = &world->GetEngine();
        input = &world->Input();
        scripted = &world->Controls();
    }

    /// An object with a player-input component naming `actions` and an input layer, in either order.
    InputScript& AddLayer(const std::string& actions = "input/player", bool layerFirst = false,
                          const std::string& name = "Input")
    {
        engine::GameObject& o = engine->CreateObject(name);
        // The object stays inactive until both components are on it and `actions` is set, so
        // layerFirst changes nothing but the order in which they were added.
        o.SetActive(false);
        InputScript* layer = nullptr;
        if (layerFirst)
        {
            layer = &o.AddComponent<InputScript>();
        }
        o.AddComponent<engine::PlayerInput>().actions = actions;
        if (!layerFirst)
        {
            layer = &o.AddComponent<InputScript>();
        }
        o.SetActive(true);
        return *layer;
    }

    void Frames(int count = 1, double seconds = 1.0 / 60.0) { engine->RunFrames(count, seconds); }

    // Stays empty unless a derived fixture makes a folder of its own, and TearDown removes a
    // folder only when this is set.
    std::string tempFolder;
    std::unique_ptr<TestWorld> world;
    engine::Engine* engine = nullptr;
    engine::InputSystem* input = nullptr;
    engine::VirtualInput* scripted = nullptr;
    std::vector<std::string> errors;
    engine::Log::Sink previousSink;
};

TEST_F(InputScriptTest, EveryBoundKeyAndButtonIsPressedForExactlyOneFrame)
{
    InputScript& layer = AddLayer();
    // Each row pairs a control path with the one flag it must set, as a pointer to member, so a
    // single loop can check all bindings.
    const struct
    {
        const char* path;
        bool InputScript::*flag;
    } cases[] = {
        {"<Keyboard>/space", &InputScript::primaryKey},
        {"<Keyboard>/enter", &InputScript::primaryKey},
        {"<Keyboard>/j", &InputScript::primaryKey},
        {"<Gamepad>/buttonSouth", &InputScript::primaryKey},
        {"<Keyboard>/leftShift", &InputScript::secondaryKey},
        {"<Keyboard>/rightShift", &InputScript::secondaryKey},
        {"<Keyboard>/k", &InputScript::secondaryKey},
        {"<Gamepad>/buttonEast", &InputScript::secondaryKey},
        {"<Gamepad>/buttonWest", &InputScript::secondaryKey},
        {"<Keyboard>/escape", &InputScript::cancelKey},
        {"<Gamepad>/start", &InputScript::cancelKey},
    };
    // Every flag is compared on the press frame, so a key that also set one of the other two flags
    // would fail.
    bool InputScript::*all[] = {&InputScript::primaryKey, &InputScript::secondaryKey,
                                &InputScript::cancelKey};
    Frames(1);
    for (const auto& c : cases)
    {
        ASSERT_TRUE(scripted->Press(c.path));
        Frames(1);
        for (auto flag : all)
        {
            EXPECT_EQ(layer.*flag, flag == c.flag) << c.path << " on its press frame";
        }
        // The second frame with the control still down tells a press from a held state: the flag
        // must already be off again.
        Frames(1);
        EXPECT_FALSE(layer.*c.flag) << c.path << " still held";
        ASSERT_TRUE(scripted->Release(c.path));
        Frames(1);
        EXPECT_FALSE(layer.*c.flag) << c.path << " released";
        // Down and up between two frames is still one press.
        ASSERT_TRUE(scripted->Tap(c.path));
        Frames(1);
        EXPECT_TRUE(layer.*c.flag) << c.path << " tapped";
        Frames(1);
        EXPECT_FALSE(layer.*c.flag) << c.path << " after the tap";
    }
    // The message after the check is evaluated only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(InputScriptTest, MoveFollowsKeysSticksAndDpadWithoutADeadZone)
{
    InputScript& layer = AddLayer();
    // Two keys at right angles give a vector of length 1, not (1, 1): each part is the square root
    // of 0.5, about 0.707. Opposite keys cancel to zero.
    const float d = std::sqrt(0.5f);
    const struct
    {
        std::vector<const char*> held;
        engine::Vec2 stick;
        engine::Vec2 expected;
    } cases[] = {
        {{"<Keyboard>/w"}, {}, {0, 1}},
        {{"<Keyboard>/s"}, {}, {0, -1}},
        {{"<Keyboard>/a"}, {}, {-1, 0}},
        {{"<Keyboard>/rightArrow"}, {}, {1, 0}},
        {{"<Keyboard>/upArrow"}, {}, {0, 1}},
        {{"<Keyboard>/w", "<Keyboard>/d"}, {}, {d, d}},
        {{"<Keyboard>/leftArrow", "<Keyboard>/downArrow"}, {}, {-d, -d}},
        {{"<Keyboard>/a", "<Keyboard>/d"}, {}, {0, 0}},
        {{"<Gamepad>/dpad/up"}, {}, {0, 1}},
        {{}, {0.3f, -0.4f}, {0.3f, -0.4f}},
        // A small push passes unchanged: the player applies its own dead zone.
        {{}, {0.05f, 0.0f}, {0.05f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        for (const char* path : c.held)
        {
            ASSERT_TRUE(scripted->Press(path));
        }
        // Set in every case, including the key cases where it is zero, so no stick value is
        // carried over from the case before.
        ASSERT_TRUE(scripted->SetVector("<Gamepad>/leftStick", c.stick));
        Frames(1);
        EXPECT_NEAR(layer.moveInput.x, c.expected.x, 1e-5f) << c.held.size() << " keys, stick " << c.stick.x;
        EXPECT_NEAR(layer.moveInput.y, c.expected.y, 1e-5f) << c.held.size() << " keys, stick " << c.stick.x;
        Frames(1);
        EXPECT_NEAR(layer.moveInput.x, c.expected.x, 1e-5f) << "held values last while held";
        scripted->ReleaseAll();
        // ReleaseAll needs a frame to reach the layer. The zero check after it also proves that
        // the next case starts from rest.
        Frames(1);
        EXPECT_EQ(layer.moveInput, (engine::Vec2{}));
    }
}

// Holds a touch for `heldFrames` frames (the press frame included), lifts it, and returns touchConfirm
// for the release frame and the frame after.
std::pair<bool, bool> HoldAndRelease(engine::Engine& e, engine::VirtualInput& scripted,
                                     const InputScript& layer, int heldFrames, double frameSeconds)
{
    scripted.TouchDown({300, 300});
    for (int i = 0; i < heldFrames; ++i)
    {
        e.RunFrames(1, frameSeconds);
        EXPECT_FALSE(layer.touchConfirm) << "while held";
    }
    scripted.TouchUp();
    e.RunFrames(1, frameSeconds);
    // Saved before the next frame runs, because touchConfirm lasts one frame and would be gone by
    // the return.
    bool atRelease = layer.touchConfirm;
    e.RunFrames(1, frameSeconds);
    return {atRelease, layer.touchConfirm};
}

TEST_F(InputScriptTest, ShortTouchIsATapForOneFrameInGameTimeAndWhilePaused)
{
    InputScript& layer = AddLayer();
    Frames(1);
    // The limit lies between 4 frames (0.067 s) and 5 frames (0.083 s) at 60 a second. Two slow
    // frames of 0.05 s make 0.1 s and are too long in running time. With time frozen, four such
    // frames still tap although 0.2 s of real time has passed, because frames are counted there
    // instead of seconds.
    const struct
    {
        float timeScale;
        double frameSeconds;
        int heldFrames;
        bool tap;
    } cases[] = {
        {1.0f, 1.0 / 60.0, 3, true},  // 0.05 s
        {1.0f, 1.0 / 60.0, 6, false}, // 0.1 s
        {1.0f, 1.0 / 60.0, 4, true},
        {1.0f, 1.0 / 60.0, 5, false},
        {1.0f, 0.05, 2, false}, // slow frames: 0.1 s of game time
        // Frozen game time counts frames at the target rate, whatever the real frame time.
        {0.0f, 1.0 / 60.0, 4, true},
        {0.0f, 1.0 / 60.0, 5, false},
        {0.0f, 0.05, 4, true},
        {0.0f, 0.05, 5, false},
    };
    for (const auto& c : cases)
    {
        // The scale is changed with no touch down, so a touch is measured on one kind of clock
        // from start to end.
        engine->time.timeScale = c.timeScale;
        auto [atRelease, after] = HoldAndRelease(*engine, *scripted, layer, c.heldFrames, c.frameSeconds);
        EXPECT_EQ(atRelease, c.tap) << "scale " << c.timeScale << ", " << c.heldFrames << " frames of "
                                    << c.frameSeconds;
        EXPECT_FALSE(after) << "a tap confirms for one frame only";
        EXPECT_EQ(layer.touchDelta, 0.0f);
    }
    // Down and up between two frames.
    engine->time.timeScale = 1.0f;
    // Both events come before the frame, so the layer sees press and release together. This must
    // still count as a tap and not be lost.
    scripted->TouchDown({1, 1});
    scripted->TouchUp();
    Frames(1);
    EXPECT_TRUE(layer.touchConfirm);
}

// One drag and the directions it must report. Two flags can be set together when both axes are
// equally long, as in a drag of (50, 50), which gives down and right.
struct SwipeCase
{
    engine::Vec2 drag;
    bool up, down, left, right;
};

// A drag counts from 50 whole units, and fractions are cut off first: -49.9 becomes -49 and gives
// nothing. In (40, 60) both the longer axis and the swipe are vertical. In (-70, -70.5) both axes
// are cut to 70, so they tie and give up and left.
TEST_F(InputScriptTest, DragPastTheThresholdSwipesOnceAlongItsLongerAxis)
{
    InputScript& layer = AddLayer();
    Frames(1);
    // Drags in screen units, which grow downwards: a positive y drag goes down the screen.
    const SwipeCase cases[] = {
        {{49, 0}, false, false, false, false},     {{50, 0}, false, false, false, true},
        {{-49.9f, 0}, false, false, false, false}, {{0, 50}, false, true, false, false},
        {{-60, 20}, false, false, true, false},    {{30, -80}, true, false, false, false},
        {{50, 50}, false, true, false, true},      {{-70, -70.5f}, true, false, true, false},
        {{40, 60}, false, true, false, false},
    };
    const engine::Vec2 start{400, 300};
    for (const SwipeCase& c : cases)
    {
        scripted->TouchDown(start);
        // This frame lets the layer record where the touch began. Without it the move would arrive
        // together with the press.
        Frames(1);
        scripted->TouchMove(start + c.drag);
        Frames(1);
        std::ostringstream what;
        what << "drag (" << c.drag.x << ", " << c.drag.y << ")";
        EXPECT_EQ(layer.swipeUp, c.up) << what.str();
        EXPECT_EQ(layer.swipeDown, c.down) << what.str();
        EXPECT_EQ(layer.swipeLeft, c.left) << what.str();
        EXPECT_EQ(layer.swipeRight, c.right) << what.str();
        // The expected distance is the longer axis after cutting fractions: (30, -80) gives 80 and
        // (-70, -70.5) gives 70. It is set for drags below the threshold too.
        EXPECT_EQ(layer.targetDistance,
                  static_cast<int>(std::max(std::abs(std::trunc(c.drag.x)), std::abs(std::trunc(c.drag.y)))));
        bool swiped = c.up || c.down || c.left || c.right;
        EXPECT_EQ(layer.justSwiped, swiped) << what.str();

        // One frame only, and no second swipe however far the finger goes on.
        if (swiped)
        {
            scripted->TouchMove(start + c.drag * 3.0f);
            Frames(1);
            EXPECT_FALSE(layer.swipeUp || layer.swipeDown || layer.swipeLeft || layer.swipeRight)
                << what.str();
            // Goes three times as far the other way from the start, well past the threshold, and
            // still must not swipe: one touch gives at most one swipe.
            scripted->TouchMove(start - c.drag * 3.0f);
            Frames(1);
            EXPECT_FALSE(layer.swipeUp || layer.swipeDown || layer.swipeLeft || layer.swipeRight)
                << what.str();
        }
        // With these five frames the touch has been held for at least seven, past the four that
        // still count as a tap.
        Frames(5);
        scripted->TouchUp();
        Frames(1);
        EXPECT_FALSE(layer.touchConfirm) << "a slow drag is no tap";
        EXPECT_FALSE(layer.justSwiped);
        // The release clears the positions, the distance and justSwiped, so the next case does not
        // measure from this touch.
        EXPECT_EQ(layer.touchStartPos, (engine::Vec2{}));
        EXPECT_EQ(layer.touchPos, (engine::Vec2{}));
        EXPECT_EQ(layer.targetDistance, 0);
    }
}

// From issue 12: a drag beyond the int range overflowed the float-to-int conversion, and one of exactly
// -2^31 units took abs(INT_MIN). Only scripts can make such a touch, but no input may be undefined.
TEST_F(InputScriptTest, HugeDragsSwipeWithoutOverflow)
{
    InputScript& layer = AddLayer();
    Frames(1);
    constexpr float kHuge = std::numeric_limits<float>::max();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        engine::Vec2 from;
        engine::Vec2 to;
        bool left;
        bool right;
        bool up;
        int distance;
    };
    // Distances beyond the int range are held at INT_MAX, and the direction must survive that. 3e9
    // lies above the range, and 6e9 upwards comes from two points that are each outside it.
    // 2147483520 is the largest float below 2^31, so it still fits and must come through exactly.
    // A NaN on one axis gives none of the three directions checked.
    const Case cases[] = {
        {{0, 0}, {-2147483648.0f, 0}, true, false, false, INT_MAX},
        {{0, 0}, {3e9f, 0}, false, true, false, INT_MAX},
        {{0, 3e9f}, {0, -3e9f}, false, false, true, INT_MAX},
        {{-kHuge, 0}, {kHuge, 0}, false, true, false, INT_MAX}, // the distance itself is infinite
        {{0, 0}, {2147483520.0f, 10}, false, true, false, 2147483520},
        {{0, 0}, {nan, 10}, false, false, false, -1}, // any distance, as long as it is defined
    };
    for (const Case& c : cases)
    {
        std::ostringstream what;
        what << "from (" << c.from.x << ", " << c.from.y << ") to (" << c.to.x << ", " << c.to.y << ")";
        scripted->TouchDown(c.from);
        Frames(1);
        scripted->TouchMove(c.to);
        Frames(1);
        EXPECT_EQ(layer.swipeLeft, c.left) << what.str();
        EXPECT_EQ(layer.swipeRight, c.right) << what.str();
        EXPECT_EQ(layer.swipeUp, c.up) << what.str();
        // A distance of -1 marks the NaN case, where the value itself is left open and just the
        // flags are compared.
        if (c.distance >= 0)
        {
            EXPECT_EQ(layer.targetDistance, c.distance) << what.str();
        }
        scripted->TouchUp();
        Frames(1);
        // The release has to bring the distance back to 0 after every case, NaN included, or a bad
        // value would leak into the next touch.
        EXPECT_EQ(layer.targetDistance, 0) << what.str();
    }
}

TEST_F(InputScriptTest, QuickFlickSwipesAndThenConfirmsAtItsRelease)
{
    InputScript& layer = AddLayer();
    // With time frozen the tap limit is counted in frames. The finger is down for two of them,
    // well under the limit, so the release is still a tap.
    engine->time.timeScale = 0.0f;
    Frames(1);
    scripted->TouchDown({100, 100});
    Frames(1);
    scripted->TouchMove({100, 20});
    Frames(1);
    EXPECT_TRUE(layer.swipeUp) << "80 units up the screen";
    scripted->TouchUp();
    Frames(1);
    // A swipe does not use up the touch: the release of a quick one also confirms, one frame after
    // the swipe flag has gone.
    EXPECT_TRUE(layer.touchConfirm);
    EXPECT_FALSE(layer.swipeUp);
}

TEST_F(InputScriptTest, ATouchThatBeginsWhereTheLastOneBeganMeasuresFromThere)
{
    InputScript& layer = AddLayer();
    Frames(1);
    // Two identical touches, because a layer that spotted a new touch by a changed start position
    // would miss the second one. The drag of 20 by 10 stays below the threshold, so no swipe mixes
    // in.
    for (int i = 0; i < 2; ++i)
    {
        scripted->TouchDown({500, 400});
        Frames(1);
        scripted->TouchMove({520, 410});
        Frames(1);
        EXPECT_EQ(layer.touchStartPos, (engine::Vec2{500, 400})) << "touch " << i;
        EXPECT_EQ(layer.touchDistanceX, 20.0f) << "touch " << i;
        EXPECT_FALSE(layer.justSwiped) << "touch " << i;
        scripted->TouchUp();
        Frames(1);
    }
}

TEST_F(InputScriptTest, BlockedReleaseGivesNoTapEvenWhenAReaderClearsTheBlockThatFrame)
{
    // The reader is made first, so only the input layer's early order puts it ahead.
    engine::GameObject& menu = engine->CreateObject("Menu");
    LateReader& reader = menu.AddComponent<LateReader>();
    reader.clearsBlock = true;
    InputScript& layer = AddLayer();
    Frames(1);

    // Set by hand here, as the menu does when a touch opens it.
    layer.blockTouch = true;
    scripted->TouchDown({10, 10});
    Frames(1);
    scripted->TouchUp();
    Frames(1);
    // On the release frame the layer runs first and sees the block still on, so it gives no tap,
    // and then the reader clears it. In the opposite order the block would be gone too early and
    // the touch that opened a menu would also confirm in it.
    EXPECT_FALSE(layer.touchConfirm);
    EXPECT_FALSE(layer.blockTouch) << "the reader cleared it on the release";

    scripted->TouchDown({10, 10});
    Frames(1);
    scripted->TouchUp();
    Frames(1);
    EXPECT_TRUE(layer.touchConfirm) << "the next touch taps again";
    // The last entry was added in the frame just run. If the reader ran before the layer it would
    // still hold the previous frame's false.
    EXPECT_TRUE(reader.confirm.back()) << "the reader sees the tap in the frame it happens";

    ASSERT_TRUE(scripted->Press("<Keyboard>/space"));
    Frames(1);
    EXPECT_TRUE(reader.primary.back()) << "the reader sees the press in the frame it happens";
    Frames(1);
    EXPECT_FALSE(reader.primary.back());
}

TEST_F(InputScriptTest, FirstLayerIsTheInstanceUntilItIsDestroyed)
{
    InputScript& first = AddLayer("input/player", false, "First");
    InputScript& second = AddLayer("input/player", false, "Second");
    EXPECT_EQ(InputScript::instance.Get(), &first);
    EXPECT_TRUE(second.gameObject().activeInHierarchy()) << "a later layer is not destroyed";
    ASSERT_TRUE(scripted->Press("<Keyboard>/escape"));
    Frames(1);
    EXPECT_TRUE(second.cancelKey) << "a later layer still reads its input";

    // Destroying needs a frame to take effect, so the instance is checked after Frames.
    engine->Destroy(first.gameObject());
    Frames(1);
    // The second layer is still alive but does not move up. The instance stays empty until a newly
    // made layer claims it.
    EXPECT_FALSE(InputScript::instance);
    InputScript& third = AddLayer("input/player", false, "Third");
    EXPECT_EQ(InputScript::instance.Get(), &third);
}

TEST_F(InputScriptTest, LayerBeforeItsPlayerInputOnTheObjectStillFindsTheActions)
{
    // With the layer added first, its PlayerInput is not yet on the object at that moment, so the
    // actions have to be looked up later than that.
    InputScript& layer = AddLayer("input/player", true);
    ASSERT_TRUE(scripted->Press("<Keyboard>/k"));
    Frames(1);
    EXPECT_TRUE(layer.secondaryKey);
    EXPECT_NE(layer.moveAction, nullptr);
    EXPECT_FALSE(layer.GetSetupError().has_value());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(InputScriptTest, RebindsReachTheLayerByBindingId)
{
    InputScript& layer = AddLayer();
    engine::InputActionAsset* set = layer.playerInput->GetActions();
    ASSERT_NE(set, nullptr);
    // Each entry names a binding by its id in the action set. The Move entry changes just the up
    // part of the WASD keys, so "i" alone must give (0, 1).
    ASSERT_TRUE(set->LoadBindingOverridesFromJson(R"({"bindings": [
        {"action": "Player/Primary", "id": "kb-primary-space", "path": "<Keyboard>/e", "interactions": "",
         "processors": ""},
        {"action": "Player/Move", "id": "kb-move-wasd-up", "path": "<Keyboard>/i", "interactions": "",
         "processors": ""},
        {"action": "Player/Secondary", "id": "pad-secondary-east", "path": "<Gamepad>/buttonNorth",
         "interactions": "", "processors": ""}]})"));
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_TRUE(scripted->Press("<Keyboard>/e"));
    ASSERT_TRUE(scripted->Press("<Keyboard>/i"));
    Frames(1);
    EXPECT_TRUE(layer.primaryKey);
    EXPECT_EQ(layer.moveInput, (engine::Vec2{0, 1}));
    // Lets go of the new keys before the old one is tried, so primaryKey can come from nothing but
    // space.
    scripted->ReleaseAll();
    ASSERT_TRUE(scripted->Press("<Keyboard>/space"));
    ASSERT_TRUE(scripted->Press("<Gamepad>/buttonNorth"));
    Frames(1);
    EXPECT_FALSE(layer.primaryKey) << "space was rebound away";
    EXPECT_TRUE(layer.secondaryKey);

    // Resetting the keyboard group leaves the gamepad's change alone.
    set->RemoveBindingOverrides("Keyboard");
    // The flags report new presses, so the held button must go up and a frame must pass before
    // pressing it again can show.
    scripted->ReleaseAll();
    Frames(1);
    ASSERT_TRUE(scripted->Press("<Keyboard>/space"));
    ASSERT_TRUE(scripted->Press("<Gamepad>/buttonNorth"));
    Frames(1);
    EXPECT_TRUE(layer.primaryKey);
    EXPECT_TRUE(layer.secondaryKey);
}

TEST_F(InputScriptTest, PlayerSetReachesEveryActionFromEachControlGroup)
{
    InputScript& layer = AddLayer();
    engine::InputActionAsset* set = layer.playerInput->GetActions();
    ASSERT_NE(set, nullptr);
    // Every action has to be usable from each of the three groups, so a player with just one kind
    // of device can reach all four.
    for (const char* group : {"Keyboard", "Gamepad", "Touch"})
    {
        EXPECT_NE(set->FindControlScheme(group), nullptr) << group;
        for (engine::InputAction* action :
             {layer.primaryAction, layer.secondaryAction, layer.cancelAction, layer.moveAction})
        {
            ASSERT_NE(action, nullptr);
            bool reached = false;
            for (int i = 0; i < action->GetBindingCount(); ++i)
            {
                const engine::InputBinding& b = action->GetBinding(i);
                EXPECT_FALSE(b.id.empty());
                // A composite's own entry reads no control, so it does not count as reaching the
                // action. The parts under it do. The id check above matters because rebinds are
                // stored by id.
                reached = reached || (!b.isComposite && b.InGroup(group));
            }
            EXPECT_TRUE(reached) << action->GetName() << " has no binding in " << group;
        }
    }
}

// A data folder of its own, for broken sets and for scene loads.
class InputScriptContentTest : public InputScriptTest
{
protected:
    void SetUp() override
    {
        // The base call installs the error sink and builds a world over the real data. Make at the
        // end replaces that world once the temporary folder is filled.
        InputScriptTest::SetUp();
        // Test name and process id keep parallel runs out of each other's folders. TearDown
        // removes the folder.
        tempFolder = (std::filesystem::temp_directory_path() /
                      ("rs-inputscript-" +
                       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                       std::to_string(::getpid())))
                         .string();
        std::filesystem::create_directories(tempFolder + "/scenes");
        std::filesystem::create_directories(tempFolder + "/input");
        std::filesystem::copy_file(DataFolder() + "/input/player.json", tempFolder + "/input/player.json");
        Write("scenes/scenes.json",
              R"({"format": "repairshift-scenes", "version": 1, "scenes": ["a.json", "b.json"]})");
        for (const char* scene : {"scenes/a.json", "scenes/b.json"})
        {
            Write(scene, R"({"format": "repairshift-scene", "version": 1, "objects": [
                {"name": "Input", "components": [
                    {"type": "PlayerInput", "actions": "input/player"},
                    {"type": "InputScript", "swipeThreshold": 80}]}]})");
        }
        Make(tempFolder);
    }
    // Replaces a file that already exists. Its folder must have been made beforehand; SetUp makes
    // scenes and input.
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(tempFolder + "/" + name) << text;
    }
};

TEST_F(InputScriptContentTest, NextScenesLayerTakesOverFromTheOneDestroyedWithItsScene)
{
    ASSERT_TRUE(engine->LoadSceneNow(0));
    InputScript* first = InputScript::instance.Get();
    ASSERT_NE(first, nullptr);
    // The scene file sets 80, while layers added in code swipe at 50, so this value can only have
    // come from the scene.
    EXPECT_EQ(first->swipeThreshold, 80);
    // Unlike LoadSceneNow, this load takes place during the next frame. By its end the old layer
    // must have given up the instance and the new scene's layer must have taken it, although both
    // scenes name their object the same.
    engine->LoadScene(1);
    Frames(1);
    ASSERT_TRUE(InputScript::instance);
    EXPECT_EQ(&InputScript::instance->gameObject(), engine->Find("Input"));
    ASSERT_TRUE(scripted->Press("<Keyboard>/enter"));
    Frames(1);
    EXPECT_TRUE(InputScript::instance->primaryKey);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(InputScriptContentTest, ActionsThatCannotBeSetUpAreALoadErrorAndTouchStillWorks)
{
    // This set loads without trouble but lacks the Cancel action, and it binds escape to Primary
    // instead. The next one breaks off in the middle of its text, so the two fail at different
    // stages.
    Write("input/nocancel.json", R"({"name": "Short", "maps": [{"name": "Player", "actions": [
        {"name": "Primary", "type": "Button"}, {"name": "Secondary", "type": "Button"},
        {"name": "Move", "type": "Value", "expectedControlType": "Vector2"}],
        "bindings": [{"path": "<Keyboard>/escape", "action": "Primary"}]}]})");
    Write("input/broken.json", R"({"name": "Broken", "maps": [)");
    const struct
    {
        const char* actions;
        const char* reason;
    } cases[] = {
        {"input/missing", "cannot open"},
        {"input/broken", "broken.json"},
        {"input/nocancel", "no action 'Cancel'"},
        {"", "no action set"},
    };
    for (const auto& c : cases)
    {
        // Each case gets a fresh world. Errors are cleared after that, so the checks below see
        // nothing but what this layer reported.
        Make(tempFolder);
        errors.clear();
        InputScript& layer = AddLayer(c.actions);
        Frames(1);
        ASSERT_TRUE(layer.GetSetupError().has_value()) << c.actions;
        EXPECT_NE(layer.GetSetupError()->Message().find(c.reason), std::string::npos)
            << c.actions << ": " << layer.GetSetupError()->Message();
        ASSERT_FALSE(errors.empty()) << c.actions;
        EXPECT_NE(errors.back().find("InputScript"), std::string::npos) << errors.back();

        ASSERT_TRUE(scripted->Press("<Keyboard>/escape"));
        ASSERT_TRUE(scripted->Press("<Keyboard>/d"));
        Frames(1);
        // Escape and "d" are down, yet nothing may come through: a set that fails in part must not
        // leave a half-working layer.
        EXPECT_FALSE(layer.cancelKey) << c.actions;
        EXPECT_EQ(layer.moveInput, (engine::Vec2{})) << c.actions;
        scripted->TouchDown({1, 1});
        scripted->TouchUp();
        // Taken after the first report, so any growth over the next frame would mean the same
        // failure is logged again on every frame.
        std::size_t reported = errors.size();
        Frames(1);
        EXPECT_TRUE(layer.touchConfirm) << c.actions;
        EXPECT_EQ(errors.size(), reported) << "reported once, not every frame";
        scripted->ReleaseAll();
    }

    Make(tempFolder);
    errors.clear();
    // The last failure has no PlayerInput at all, so there is no set to name and the message has
    // to say that the component is missing.
    engine::GameObject& bare = engine->CreateObject("Bare");
    InputScript& alone = bare.AddComponent<InputScript>();
    Frames(1);
    ASSERT_TRUE(alone.GetSetupError().has_value());
    EXPECT_NE(alone.GetSetupError()->Message().find("no PlayerInput"), std::string::npos);
}

} // namespace
} // namespace game::test
