// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "player/PlayerScript.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ShiftFixture.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PlayerInput.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/IHighlightable.h"
#include "player/InputScript.h"

namespace game::test
{
namespace
{

// Tests press the device by these binding paths. The same key serves the dash tests and the eating
// tests, so DashKey triggers a dash or a snack depending on the player's state.
constexpr const char* kDash = "<Keyboard>/k";
constexpr const char* kStick = "<Gamepad>/leftStick";

/// A target that shows whether it is lit and counts interactions.
class Lamp final : public engine::Component, public IHighlightable
{
public:
    // Holds the latest value passed to Highlight, so a test can tell a lamp that was lit and then
    // left from one that is still the target.
    bool lit = false;
    int interactions = 0;
    void Highlight(bool active) override { lit = active; }
    void Interaction() override { ++interactions; }
};

/// The shift level with a real input layer driven through the scripted device, and a body and collider on
/// the player. The body has no damping, so the velocity read back is the one the player wrote.
class Pad
{
public:
    // Must stay the first member: the references below are bound from it during construction, and
    // members initialise in declaration order.
    ShiftLevel level;
    engine::InputSystem& input = level.world.Input();
    engine::VirtualInput& device = level.world.Controls();
    PlayerScript& p = *level.player;
    // Filled in by the constructor body, so tests can use both pointers before Begin.
    engine::Rigidbody2D* body = nullptr;
    engine::CircleCollider2D* hitbox = nullptr;

    Pad()
    {
        engine::GameObject& layerObject = level.engine.CreateObject("Input");
        // The object is inactive while its components are added, so the actions path is already
        // set when the input layer goes live.
        layerObject.SetActive(false);
        layerObject.AddComponent<engine::PlayerInput>().actions = "input/player";
        layerObject.AddComponent<InputScript>();
        layerObject.SetActive(true);

        body = &p.gameObject().AddComponent<engine::Rigidbody2D>();
        body->fixedRotation = true;
        hitbox = &p.gameObject().AddComponent<engine::CircleCollider2D>();
        // Differs from the 1.0 and 0.1 that the super dash test expects later, so those readings
        // must come from the player's own writes.
        hitbox->radius = 0.3f;
    }

    /// Starts every component and releases the player, as the level's door does.
    void Begin()
    {
        // The flag is cleared after start-up, so it ends up false whatever the starting components
        // did to it. A test that wants blocked input has to set it again after this call.
        level.Begin();
        p.inputsBlocked = false;
    }
    // Time advances by exact frames, which lets the tests count phases: 9 frames at the default
    // rate are 0.15 s.
    void Frames(int count = 1, double seconds = 1.0 / 60.0) { level.engine.RunFrames(count, seconds); }
    void Seconds(double s) { level.engine.RunSeconds(s); }

    // ASSERT in a helper returns from the helper alone. A rejected path is recorded as a failure,
    // but the calling test carries on.
    void Press(const char* path) { ASSERT_TRUE(device.Press(path).Ok()) << path; }
    void Release(const char* path) { ASSERT_TRUE(device.Release(path).Ok()) << path; }
    void Stick(engine::Vec2 v) { ASSERT_TRUE(device.SetVector(kStick, v).Ok()); }
    /// Secondary for one frame, processed by the frame this runs.
    void DashKey()
    {
        // If the tap is rejected, the return here also skips the frame, so later frame counts in
        // the test would be one short.
        ASSERT_TRUE(device.Tap(kDash).Ok());
        Frames(1);
    }
    /// Runs frames until the player's movement phase is mode (at most a second).
    bool RunUntilMode(int mode)
    {
        // The mode is checked before each frame, so a player already in the wanted mode costs no
        // time. On success the player is at the first frame seen in that mode, which later frame
        // counts build on. After 60 frames without it the result is false, so callers wrap this in
        // ASSERT_TRUE.
        for (int i = 0; i < 60 && p.movementMode != mode; ++i)
        {
            Frames(1);
        }
        return p.movementMode == mode;
    }
    engine::Vec2 Velocity() const { return body->GetVelocity(); }
};

void ExpectVec(engine::Vec2 actual, engine::Vec2 expected, const std::string& what, float tolerance = 1e-3f)
{
    // The tolerance applies to x and y separately, not to the length of the difference.
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

} // namespace

TEST(PlayerMovement, RunsAtFullSpeedAlongTheHeldDirectionAfterTheDeadZone)
{
    // About 0.707, the component of a unit diagonal. Running diagonally expects 8 * 0.707 = 5.66
    // on each axis, a total speed of 8, not the 11.3 that two full axes would add up to.
    const float d = std::sqrt(0.5f);
    const struct
    {
        const char* what;
        // The dead zone works on each component, not on the length: (0.07, -0.079) is about 0.106
        // long and still gives no movement, while a single component of exactly 0.08 counts.
        engine::Vec2 stick;
        std::vector<const char*> keys;
        engine::Vec2 velocity;
    } cases[] = {
        {"45 degrees on the stick", {d, d}, {}, {8.0f * d, 8.0f * d}},
        {"W and D together", {}, {"<Keyboard>/w", "<Keyboard>/d"}, {8.0f * d, 8.0f * d}},
        {"(1, 0.05): y falls in the dead zone", {1.0f, 0.05f}, {}, {8.0f, 0.0f}},
        {"a light push still runs at full speed", {-0.3f, 0.0f}, {}, {-8.0f, 0.0f}},
        {"both components inside the dead zone", {0.07f, -0.079f}, {}, {0.0f, 0.0f}},
        {"just outside it", {0.0f, -0.08f}, {}, {0.0f, -8.0f}},
    };
    for (const auto& c : cases)
    {
        // A new level for each case, so keys held and directions remembered in one case can't leak
        // into the next.
        Pad pad;
        pad.Begin();
        pad.Stick(c.stick);
        for (const char* key : c.keys)
        {
            pad.Press(key);
        }
        // Four frames are about 0.067 s, longer than the 0.02 s physics step, so the input has had
        // time to reach the body's velocity.
        pad.Frames(4);
        ExpectVec(pad.Velocity(), c.velocity, c.what);
        // The direction is either a unit vector or zero. The push of 0.3 therefore also ends with
        // length 1, which is why it runs at full speed.
        EXPECT_NEAR(pad.p.moveDir.Length(), c.velocity.Length() > 0.0f ? 1.0f : 0.0f, 1e-5f) << c.what;
    }
}

TEST(PlayerMovement, BlockedOrInAMenuTheHeldDirectionDoesNotMoveThePlayer)
{
    Pad pad;
    pad.Begin();
    // Has to come after Begin, which clears the flag.
    pad.p.inputsBlocked = true;
    pad.Press("<Keyboard>/d");
    pad.Frames(4);
    ExpectVec(pad.Velocity(), {}, "blocked");
    EXPECT_FALSE(pad.p.gameBegan);

    pad.p.inputsBlocked = false;
    pad.Frames(4);
    ExpectVec(pad.Velocity(), {8.0f, 0.0f}, "released");
    EXPECT_TRUE(pad.p.gameBegan) << "the first movement starts the rotation";

    pad.p.inMenu = true;
    // Swapping D for A would turn moveDirNew to (-1, 0) if the menu did not hold it, so the
    // unchanged (1, 0) below proves the freeze.
    pad.Release("<Keyboard>/d");
    pad.Press("<Keyboard>/a");
    pad.Frames(4);
    ExpectVec(pad.p.moveDirNew, {1.0f, 0.0f}, "a menu freezes both directions where they were");
}

TEST(PlayerMovement, TouchJoystickIgnoresShortDragsAndHandsBackOnRelease)
{
    Pad pad;
    pad.Begin();
    // A stays held for the whole touch, so the test shows both that the touch takes priority and
    // that the key's direction returns without a new press.
    pad.Press("<Keyboard>/a");
    pad.device.TouchDown({400.0f, 300.0f});
    pad.Frames(2);
    ExpectVec(pad.p.moveDirNew, {}, "a touch that has not moved yet overrides the keys");
    pad.device.TouchMove({409.0f, 300.0f});
    pad.Frames(2);
    ExpectVec(pad.p.moveDirNew, {}, "9 units is inside the joystick's dead radius");
    pad.device.TouchMove({600.0f, 295.0f});
    pad.Frames(1);
    // Compared exactly on purpose. Normalising the raw drag of 200 by 5 would give about (0.9997,
    // 0.025) in size, so x is exactly 1 only if the small part is dropped before the direction is
    // brought back to unit length.
    EXPECT_EQ(pad.p.moveDirNew.x, 1.0f) << "200 right and 5 down runs straight right";
    EXPECT_EQ(pad.p.moveDirNew.y, 0.0f);
    pad.Frames(3);
    ExpectVec(pad.Velocity(), {8.0f, 0.0f}, "touch drag");

    pad.device.TouchUp();
    pad.Frames(1);
    ExpectVec(pad.p.moveDirNew, {-1.0f, 0.0f}, "the keys take over in the frame the finger lifts");
    EXPECT_FALSE(pad.p.isJoystickActive);

    // A new touch measures from where it begins, not from the last one.
    pad.device.TouchDown({100.0f, 100.0f});
    pad.Frames(1);
    // From its own start this touch has moved (0, -60), straight up. Measured from the first touch
    // at (400, 300) it would be (-300, -260), a diagonal.
    pad.device.TouchMove({100.0f, 40.0f});
    pad.Frames(1);
    ExpectVec(pad.p.moveDirNew, {0.0f, 1.0f},
              "second touch, dragged up the screen (screen y grows downwards)");
}

TEST(PlayerMovement, ApplySmoothingReversesInATenthOfASecond)
{
    Pad pad;
    // Switches on the easing. moveDir then moves gradually towards moveDirNew, where the other
    // tests see it change at once.
    pad.p.moveDrag = true;
    pad.p.chargeEase = 0.5f;
    pad.Begin();
    pad.Press("<Keyboard>/a");
    pad.Frames(10, 0.01);
    ExpectVec(pad.p.moveDir, {-1.0f, 0.0f}, "eased in");
    pad.Release("<Keyboard>/a");
    pad.Press("<Keyboard>/d");
    // The turn is linear from -1 to 1 over 0.1 s: after 0.05 s it is -1 + 2 * 0.5 = 0, after 0.09
    // s it is -1 + 2 * 0.9 = 0.8, and after 0.1 s it reaches 1.
    pad.Frames(5, 0.01);
    EXPECT_NEAR(pad.p.moveDir.x, 0.0f, 1e-4f) << "half way after 0.05 s";
    pad.Frames(4, 0.01);
    EXPECT_NEAR(pad.p.moveDir.x, 0.8f, 1e-4f);
    pad.Frames(1, 0.01);
    EXPECT_NEAR(pad.p.moveDir.x, 1.0f, 1e-5f) << "on the new direction after 0.1 s";
    EXPECT_EQ(pad.p.moveDirNew.x, 1.0f);
}

TEST(PlayerMovement, TurningByMovementKeepsEachPartInTheSameHand)
{
    Pad pad;
    pad.Begin();
    PlayerScript& p = pad.p;
    // The parts go into hand as {1, 4}. Turning leaves that order alone and changes array, which
    // maps a slot to the hand sprite that draws it.
    p.JunkPickup(1);
    p.JunkPickup(4);
    pad.Press("<Keyboard>/w");
    pad.Frames(4);
    EXPECT_EQ(p.spriteTransform->transform().GetLocalScale().x, 1.0f) << "straight up does not turn";
    pad.Release("<Keyboard>/w");
    pad.Press("<Keyboard>/d");
    pad.Frames(4);
    EXPECT_EQ(p.spriteTransform->transform().GetLocalScale().x, -1.0f) << "faces right";
    // Slot 0 holds part 1 and now maps to handSprite[1], the back hand; slot 1 holds part 4 and
    // maps to handSprite[0], the front hand. On screen both parts stay on the side where they
    // were.
    EXPECT_EQ(p.array, (std::array<int, 2>{1, 0}));
    EXPECT_EQ(p.handSprite[1]->sprite.name, "back1") << "slot 0 is drawn by the back hand now";
    EXPECT_EQ(p.handSprite[0]->sprite.name, "front4");
    EXPECT_EQ(p.hand, (std::array<int, 2>{1, 4}));
    pad.Frames(10);
    EXPECT_EQ(p.array, (std::array<int, 2>{1, 0})) << "turns once per change of side";
    pad.Release("<Keyboard>/d");
    pad.Press("<Keyboard>/a");
    pad.Frames(4);
    EXPECT_EQ(p.spriteTransform->transform().GetLocalScale().x, 1.0f);
    // Turning back restores the first mapping, so part 1 is in front again.
    EXPECT_EQ(p.handSprite[0]->sprite.name, "front1");
    EXPECT_EQ(p.handSprite[1]->sprite.name, "back4");
}

TEST(PlayerHands, ASceneSlotOutsideTheTwoFillsTheFirst)
{
    Pad pad;
    pad.Begin();
    // An index that is neither 0 nor 1 must not be used on the two-element hand. The pickup lands
    // in slot 0 and oldSlot comes back into range as 1.
    pad.p.oldSlot = 7;
    pad.p.JunkPickup(3);
    EXPECT_EQ(pad.p.hand, (std::array<int, 2>{3, 0}));
    EXPECT_EQ(pad.p.oldSlot, 1);
    EXPECT_EQ(pad.p.handSprite[0]->sprite.name, "front3");
}

TEST(PlayerDash, PlainDashRunsItsPhasesAlongTheLastDirection)
{
    Pad pad;
    pad.p.dashClips = {pad.level.Clip("whoosh")};
    pad.Begin();
    // No direction has been held yet, so this dash uses the player's starting direction, which the
    // burst below shows to be left.
    pad.DashKey();
    EXPECT_EQ(pad.level.ShortCopies("whoosh"), 1);
    EXPECT_TRUE(pad.p.dashing);
    EXPECT_EQ(pad.p.movementMode, 1) << "wind-up";
    // Samples half way through each phase, in frames after the press: wind-up 0.05 s, burst 0.1 s, glide
    // 0.1 s, recovery 0.35 s.
    const struct
    {
        // Counted from the end of DashKey's frame. The phases end at about 0.05, 0.15, 0.25 and
        // 0.6 s, or frames 3, 9, 15 and 36, and the samples keep clear of those edges so that one
        // frame of rounding does not matter.
        int frame;
        // 1 is wind-up, 2 burst, -2 glide, -1 recovery and 0 free movement. The dashing flag drops
        // when recovery begins, before the mode returns to 0.
        int mode;
        bool dashing;
    } timeline[] = {{1, 1, true},    {6, 2, true},    {12, -2, true},
                    {18, -1, false}, {33, -1, false}, {39, 0, false}};
    int at = 0;
    for (const auto& s : timeline)
    {
        // Runs just the frames since the last sample, for example 12 - 6 = 6 to reach the glide.
        pad.Frames(s.frame - at);
        at = s.frame;
        EXPECT_EQ(pad.p.movementMode, s.mode) << "frame " << s.frame;
        EXPECT_EQ(pad.p.dashing, s.dashing) << "frame " << s.frame;
        if (s.mode == 2)
        {
            ExpectVec(pad.Velocity(), {-24.0f, 0.0f}, "standing still dashes left at first");
        }
        if (s.mode == -2)
        {
            ExpectVec(pad.Velocity(), {-2.0f, 0.0f}, "glide");
        }
    }

    // Walk right, let go, and dash: the dash follows the last direction held.
    pad.Press("<Keyboard>/d");
    pad.Frames(3);
    pad.Release("<Keyboard>/d");
    pad.Frames(2);
    // With moveDir at zero, the direction of the next dash can only come from the remembered one.
    ASSERT_EQ(pad.p.moveDir.Length(), 0.0f);
    pad.DashKey();
    ASSERT_TRUE(pad.RunUntilMode(2));
    // The mode changes before the body does. Two frames are 0.033 s, enough for a physics step to
    // write the burst velocity.
    pad.Frames(2);
    ExpectVec(pad.Velocity(), {24.0f, 0.0f}, "dash along the last direction");
}

TEST(PlayerDash, HoldingTheOppositeWayDuringTheBurstCancelsIt)
{
    Pad pad;
    pad.Begin();
    pad.Press("<Keyboard>/d");
    pad.Frames(3);
    pad.DashKey();
    ASSERT_TRUE(pad.RunUntilMode(2));
    ExpectVec(pad.p.dashDir, {1.0f, 0.0f}, "dash right");
    pad.Release("<Keyboard>/d");
    pad.Press("<Keyboard>/a");
    // Three frames are 0.05 s, half of the 0.1 s burst, so the player is still in mode 2 when the
    // velocity is read.
    pad.Frames(3);
    ASSERT_EQ(pad.p.movementMode, 2);
    ExpectVec(pad.p.dashDir, {1.0f, 0.0f}, "the burst keeps its direction");
    // The burst steers by the sum of both directions: (1, 0) + (-1, 0) is zero, so the player
    // stops although dashDir is unchanged.
    ExpectVec(pad.Velocity(), {0.0f, 0.0f}, "dashDir + moveDir has no length");
}

TEST(PlayerDash, SuperDashChainsOnceInTheHeldDirection)
{
    Pad pad;
    // 1 means armed. The value then goes to 2 while striking, 3 while a chain is allowed, 4 once
    // the chain is used up, and back to 1 at the end.
    pad.p.superDash = 1;
    pad.p.superdashClips = {pad.level.Clip("zap")};
    pad.Begin();
    pad.Press("<Keyboard>/w");
    pad.Frames(2);
    pad.DashKey();
    ASSERT_TRUE(pad.RunUntilMode(2));
    EXPECT_EQ(pad.p.superDash, 2) << "striking";
    EXPECT_EQ(pad.p.moveSpeed, 14.0f);
    EXPECT_EQ(pad.hitbox->radius, 1.0f);
    ExpectVec(pad.p.dashDir, {0.0f, 1.0f}, "first super dash");
    EXPECT_EQ(pad.level.ShortCopies("zap"), 1);
    EXPECT_EQ(pad.p.bodyparts[0]->material, engine::MaterialKind::WhiteFlash);
    ASSERT_TRUE(pad.RunUntilMode(-2));
    EXPECT_EQ(pad.p.superDash, 3) << "the chain window";
    EXPECT_EQ(pad.p.moveSpeed, 12.0f);
    EXPECT_EQ(pad.hitbox->radius, 0.1f);

    // Chain to the right.
    pad.Release("<Keyboard>/w");
    pad.Press("<Keyboard>/d");
    // Pressed during the glide, while superDash is 3. The chain skips the 0.05 s wind-up, so the
    // burst shows after this single frame.
    pad.DashKey();
    EXPECT_EQ(pad.p.movementMode, 2) << "a chained dash bursts at once";
    EXPECT_EQ(pad.p.superDash, 2);
    ExpectVec(pad.p.dashDir, {1.0f, 0.0f}, "the direction held when chaining");
    EXPECT_EQ(pad.level.ShortCopies("zap"), 2);
    // The first dash's glide lasts 0.1 s, so its recovery would show as mode -1 here if the chain
    // had not replaced that routine.
    pad.Frames(9); // 0.15 s: the first dash's recovery would have begun by now
    EXPECT_EQ(pad.p.movementMode, -2);
    EXPECT_EQ(pad.p.superDash, 4);

    // No third chain.
    pad.Release("<Keyboard>/d");
    pad.Press("<Keyboard>/s");
    // The refused press still runs a frame, which counts towards the chain's time: 9 + 1 + 12 = 22
    // frames, or 0.367 s, at the recovery check below.
    pad.DashKey();
    EXPECT_EQ(pad.p.movementMode, -2);
    EXPECT_EQ(pad.p.superDash, 4);
    ExpectVec(pad.p.dashDir, {1.0f, 0.0f}, "no third chain");
    EXPECT_EQ(pad.level.ShortCopies("zap"), 2);

    pad.Frames(12); // 0.35 s after the chain: recovery
    EXPECT_EQ(pad.p.movementMode, -1);
    EXPECT_FALSE(pad.p.dashing);
    pad.Frames(9); // 0.5 s: a chained dash lasts 0.45 s
    EXPECT_EQ(pad.p.movementMode, 0);
    EXPECT_EQ(pad.p.superDash, 1) << "armed again";
    EXPECT_EQ(pad.p.moveSpeed, 12.0f) << "after a super dash the speed stays at 12";
    // Waits long enough for a leftover step of the replaced routine to show up as a changed mode.
    pad.Seconds(0.5);
    EXPECT_EQ(pad.p.movementMode, 0) << "nothing left of the first dash's routine";
}

TEST(PlayerDash, TutorialCountsFourDashesThenTheNextMovementStartsTheShift)
{
    Pad pad;
    PlayerScript& p = pad.p;
    for (int i = 0; i < 5; ++i)
    {
        p.tutorialClips.push_back(pad.level.Clip("tutorial" + std::to_string(i)));
    }
    p.dashClips = {pad.level.Clip("whoosh")};
    pad.Begin();
    RotationScript& director = *pad.level.director;
    // A count of 1 puts the director in the tutorial. Dash n plays tutorialClips[n] and raises the
    // count to n + 1, so the fourth leaves it at 5, where ordinary dashes no longer change it.
    director.dashCount = 1;

    for (int count = 1; count <= 4; ++count)
    {
        SCOPED_TRACE("tutorial dash " + std::to_string(count));
        pad.DashKey();
        EXPECT_EQ(pad.level.ShortCopies("tutorial" + std::to_string(count)), 1);
        EXPECT_EQ(director.dashCount, count + 1);
        ASSERT_TRUE(pad.RunUntilMode(0));
        // Walking is left out after the fourth dash, because by then the count is 5 and gameBegan
        // must already be true from the dash itself.
        if (count < 4)
        {
            pad.Press("<Keyboard>/d");
            pad.Frames(6);
            pad.Release("<Keyboard>/d");
            pad.Frames(2);
            EXPECT_FALSE(p.gameBegan) << "moving during the tutorial does not start the shift";
        }
    }
    EXPECT_EQ(pad.level.ShortCopies("whoosh"), 0) << "tutorial dashes speak instead";
    EXPECT_TRUE(p.gameBegan) << "the fourth dash's own burst is the first movement after it";
    pad.Seconds(3.5);
    EXPECT_LT(pad.level.director->goodEngines.size(), pad.level.gens.size())
        << "the rotation breaks a generator";

    pad.DashKey();
    EXPECT_EQ(pad.level.ShortCopies("whoosh"), 1) << "after the tutorial dashes sound as usual";
    EXPECT_EQ(director.dashCount, 5);
}

TEST(PlayerDash, NoRotationStartsWhileStandingStill)
{
    Pad pad;
    pad.Begin();
    // The same 3.5 s in which the tutorial test sees a generator break, so an unchanged engine
    // count here means the rotation did not start.
    pad.Seconds(3.5);
    EXPECT_FALSE(pad.p.gameBegan);
    EXPECT_EQ(pad.level.director->goodEngines.size(), pad.level.gens.size());
}

TEST(PlayerEating, OnlyStandingStillEatsAndTheSnackSpeedsThePlayerUp)
{
    Pad pad;
    pad.level.engine.CreateObject("Body", pad.p.spriteTransform.Get()).AddComponent<engine::SpriteRenderer>();
    auto& anim = pad.p.gameObject().AddComponent<engine::Animator>();
    ASSERT_TRUE(anim.SetController("player").Ok());
    pad.p.eatClip = pad.level.Clip("munch");
    pad.p.footstep = {pad.level.Clip("step")};
    // Mode 5 is none of the dash phases. With it the key leads to eating, and the mode must still
    // be 5 afterwards.
    pad.p.movementMode = 5; // a scene where the player never dashes
    pad.Begin();
    // 1 means a snack is ready and 2 that one was just taken; a scene without snacks has 0.
    ASSERT_EQ(pad.p.babeczkiState, 1) << "speed 8 allows eating";

    pad.Press("<Keyboard>/d");
    pad.Frames(3);
    pad.DashKey();
    EXPECT_EQ(pad.p.babeczkiState, 1) << "no eating while moving";
    EXPECT_EQ(pad.level.ShortCopies("munch"), 0);
    pad.Seconds(0.5);
    EXPECT_GE(pad.level.ShortCopies("step"), 2) << "the running clip plays footsteps";
    pad.Release("<Keyboard>/d");
    pad.Frames(2);

    pad.DashKey();
    EXPECT_EQ(pad.p.babeczkiState, 2);
    EXPECT_EQ(pad.level.ShortCopies("munch"), 1);
    EXPECT_TRUE(anim.IsInState("Eat"));
    EXPECT_EQ(pad.p.movementMode, 5) << "eating is not a dash";
    // Well inside the 0.7 s cool-down, so the next press must be ignored.
    pad.Seconds(0.25);
    pad.DashKey();
    EXPECT_EQ(pad.level.ShortCopies("munch"), 1) << "no second snack during the cool-down";

    pad.Press("<Keyboard>/w");
    pad.Frames(3);
    EXPECT_EQ(pad.level.ShortCopies("munch"), 0) << "moving cuts the eating sound";
    pad.Release("<Keyboard>/w");
    // With the 0.25 s wait and the four frames since, about 0.82 s have passed since the snack,
    // beyond the 0.7 s cool-down.
    pad.Seconds(0.5);
    EXPECT_EQ(pad.p.babeczkiState, 1) << "ready again after 0.7 s";
    EXPECT_EQ(pad.p.moveSpeed, 9.0f) << "the end of the eating clip boosts the speed";
    // The boost was already running before this wait, so 2 s more is sure to outlast it and the
    // speed falls from 9 to 8.
    pad.Seconds(2.0);
    EXPECT_EQ(pad.p.moveSpeed, 8.0f) << "for 2 s";
}

TEST(PlayerEating, AScenesOtherSpeedHasNoSnackAndBoostsStack)
{
    Pad pad;
    // Set before Begin, because the speed found at start decides whether the scene has snacks: 8
    // gives state 1, 7 gives state 0.
    pad.p.moveSpeed = 7.0f;
    pad.p.movementMode = 5;
    pad.p.eatClip = pad.level.Clip("munch");
    pad.Begin();
    EXPECT_EQ(pad.p.babeczkiState, 0);
    pad.DashKey();
    EXPECT_EQ(pad.level.ShortCopies("munch"), 0);

    // Called directly, since no eating clip plays here. Each call adds 1 for its own 2 s: 7
    // becomes 8 at 0 s and 9 at 1 s, then drops to 8 once the first ends at 2 s and to 7 once the
    // second ends at 3 s. The readings are taken at 2.2 s and 3.2 s.
    pad.p.PostEat();
    pad.Seconds(1.0);
    pad.p.PostEat();
    EXPECT_EQ(pad.p.moveSpeed, 9.0f);
    pad.Seconds(1.2);
    EXPECT_EQ(pad.p.moveSpeed, 8.0f);
    pad.Seconds(1.0);
    EXPECT_EQ(pad.p.moveSpeed, 7.0f);
}

TEST(PlayerTarget, HighlightFollowsThePlayerAmongTheMaskedLayersAndConfirmReachesIt)
{
    Pad pad;
    engine::Engine& e = pad.level.engine;
    auto place = [&](const char* name, const char* layer, engine::Vec2 at) -> Lamp&
    {
        engine::GameObject& o = e.CreateObject(name);
        o.layer = e.GetLayers().NameToLayer(layer);
        o.transform().SetPosition(at);
        o.AddComponent<engine::BoxCollider2D>();
        return o.AddComponent<Lamp>();
    };
    Lamp& first = place("First", "Aparatus", {2.0f, -5.0f});
    Lamp& second = place("Second", "Generator", {4.0f, -5.0f});
    // The nearest of the three at 1.2 units, against 2 for the first lamp, so a search that
    // ignored the mask would pick this one.
    Lamp& decoy = place("Decoy", "Enemy", {-1.2f, -5.0f});
    pad.p.gameObject().layer = e.GetLayers().NameToLayer("Player");
    // Bit n stands for layer n, so a layer numbered 3 would contribute 1 << 3 = 8.
    pad.p.mask.bits =
        (1u << e.GetLayers().NameToLayer("Aparatus")) | (1u << e.GetLayers().NameToLayer("Generator"));
    pad.p.gameObject().transform().SetPosition(engine::Vec2{0.0f, -5.0f});
    pad.Begin();
    pad.Frames(4);
    EXPECT_FALSE(pad.p.target) << "the decoy is on a layer the mask leaves out";
    EXPECT_FALSE(decoy.lit);

    // Moves the body rather than the transform, then gives physics and the target search a few
    // frames to catch up.
    pad.body->SetPosition({2.0f, -5.0f});
    pad.Frames(4);
    EXPECT_TRUE(first.lit);
    pad.p.InputConfirm();
    EXPECT_EQ(first.interactions, 1);

    pad.body->SetPosition({4.0f, -5.0f});
    pad.Frames(4);
    EXPECT_FALSE(first.lit);
    EXPECT_TRUE(second.lit);

    // Five units past the second lamp. Leaving without a new target must both unlight the old one
    // and clear target, or the confirm below would still reach it.
    pad.body->SetPosition({9.0f, -5.0f});
    pad.Frames(4);
    EXPECT_FALSE(second.lit);
    EXPECT_FALSE(pad.p.target);
    pad.p.InputConfirm();
    EXPECT_EQ(second.interactions, 0) << "no target, no interaction";
    EXPECT_EQ(first.interactions, 1);
}

TEST(PlayerDrone, FollowsAtASpeedProportionalToTheGapAndTurnsTowardsThePlayer)
{
    Pad pad;
    engine::GameObject& drone = pad.level.engine.CreateObject("Drone Body");
    drone.transform().SetPosition(engine::Vec2{-3.0f, 0.0f});
    auto& droneBody = drone.AddComponent<engine::Rigidbody2D>();
    // The drone belongs to the player through these two fields, one to move it and one to turn it,
    // both set before the components start.
    pad.p.droneRb = &droneBody;
    pad.p.droneTransform = &drone;
    pad.Begin();
    // Read before the step, because the drone's own movement shrinks the gap. At a factor of 8, a
    // gap of 3 units gives 24 units per second.
    engine::Vec2 gap = pad.body->GetPosition() - droneBody.GetPosition();
    pad.Frames(1, 0.02); // exactly one physics step
    ExpectVec(droneBody.GetVelocity(), gap * 8.0f, "velocity is the gap times the speed", 0.05f);
    EXPECT_EQ(drone.transform().GetLocalScale().x, -1.0f) << "faces right, towards the player";

    pad.Seconds(1.0);
    EXPECT_LE(engine::Vec2::Distance(droneBody.GetPosition(), pad.body->GetPosition()), 0.3f);
    ExpectVec(droneBody.GetVelocity(), {}, "waits at the player's side");

    pad.level.director->droneState = 1;
    // Opens a wide gap, so the zero velocity below comes from droneState and not from the drone
    // being close enough.
    pad.body->SetPosition({5.0f, 0.0f});
    pad.Frames(3);
    ExpectVec(droneBody.GetVelocity(), {}, "a downed drone stays put");
    pad.level.director->droneState = 0;
    // Puts the player on the other side of the drone, so following needs a negative x velocity and
    // a turn.
    pad.body->SetPosition({-5.0f, 0.0f});
    pad.Frames(3);
    EXPECT_LT(droneBody.GetVelocity().x, 0.0f);
    EXPECT_EQ(drone.transform().GetLocalScale().x, 1.0f) << "turned back to face left";
}

} // namespace game::test
