// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "AnimTestFixture.h"

namespace engine::test
{
namespace
{

constexpr double kFrame = 0.1;

class AnimatorEvents : public AnimFixture
{
};

TEST_F(AnimatorEvents, EventFiresOnceInTheFrameThatCrossesIt)
{
    Controller("once", R"(
        "clips": {"c": {"length": 1.0, "events": [{"t": 0.5, "operation": "Hit"}]}},
        "states": [{"name": "S", "clip": "c"}])");
    Animated("a", "once");
    // Frame 1 starts the animator and advances it to 0.1; frame 5 reaches 0.5 exactly (by sums of 0.1).
    engine.RunFrames(4, kFrame);
    EXPECT_TRUE(log.empty());
    engine.RunFrames(1, kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Hit@5"}));
    // Runs well past the clip's end at 1.0, where a clip that wrapped by mistake would fire again
    // in frame 15.
    engine.RunFrames(20, kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Hit@5"})) << "a clip that does not loop fires its event once";
}

TEST_F(AnimatorEvents, OneFrameCrossingSeveralEventsFiresAllInTimeOrder)
{
    // Listed out of order in the file; two share a time and keep their file order.
    Controller("many", R"(
        "clips": {"c": {"length": 1.0, "events": [
            {"t": 0.36, "operation": "Late"}, {"t": 0.32, "operation": "Early"},
            {"t": 0.34, "operation": "Hit"}, {"t": 0.34, "operation": "Done"}]}},
        "states": [{"name": "S", "clip": "c"}])");
    Animated("a", "many");
    // Three frames reach 0.3, just short of the earliest event at 0.32.
    engine.RunFrames(3, kFrame);
    EXPECT_TRUE(log.empty());
    // Frame 4 covers 0.3 to 0.4 and so crosses all four events. Frame 5 is there to show that none
    // of them repeats.
    engine.RunFrames(2, kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Early@4", "a:Hit@4", "a:Done@4", "a:Late@4"}));
}

TEST_F(AnimatorEvents, LoopFiresItsEventsAgainEachLoopAndTimeZeroOnEntry)
{
    Controller("loop", R"(
        "clips": {"c": {"length": 1.0, "events": [{"t": 0.0, "operation": "Begin"}, {"t": 0.5, "operation": "Hit"}]}},
        "states": [{"name": "S", "clip": "c", "loop": true}])");
    Animator& a = Animated("a", "loop");
    engine.RunFrames(26, kFrame); // 2.6 s of clip time
    // Begin belongs to clip times 0, 1.0 and 2.0, and Hit to 0.5, 1.5 and 2.5. Adding 0.1 ten
    // times in doubles ends just below 1.0, yet Begin is due in frame 10, so the animator's clock
    // has to tolerate rounding.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Begin@1", "a:Hit@5", "a:Begin@10", "a:Hit@15", "a:Begin@20",
                                             "a:Hit@25"}));
    // Normalized time does not wrap at the end of a loop: the whole part counts finished loops and
    // the fraction is the place in the current one.
    EXPECT_NEAR(a.GetNormalizedTime(), 2.6, 1e-9);
}

TEST_F(AnimatorEvents, LongFrameOverShortLoopFiresEveryLoopCrossed)
{
    Controller("fast", R"(
        "clips": {"c": {"length": 0.1, "events": [{"t": 0.05, "operation": "Hit"}]}},
        "states": [{"name": "S", "clip": "c", "loop": true}])");
    Animated("a", "fast");
    engine.RunFrames(1, 0.3); // crosses 0.05, 0.15 and 0.25
    // Comparing the count is enough, since all three entries would read "a:Hit@1". A fourth hit
    // would need clip time 0.35.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(AnimatorEvents, UnscaledAnimatorRunsWhileGameTimeIsFrozen)
{
    Controller("half", R"(
        "clips": {"c": {"length": 1.0, "events": [{"t": 0.5, "operation": "Hit"}]}},
        "states": [{"name": "S", "clip": "c"}])");
    Animator& normal = Animated("normal", "half", AnimatorUpdateMode::Normal);
    Animator& unscaled = Animated("unscaled", "half", AnimatorUpdateMode::UnscaledTime);
    // Frames still run and are counted at scale 0, but scaled time stands still. Only the animator
    // in UnscaledTime mode moves on.
    engine.time.timeScale = 0.0f;
    engine.RunFrames(6, kFrame);
    EXPECT_NEAR(unscaled.GetStateTime(), 0.6, 1e-9);
    // Exact comparison is fine here, as a frozen clock only ever adds zero.
    EXPECT_EQ(normal.GetStateTime(), 0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"unscaled:Hit@5"}));

    // At half scale two frames give the normal animator 2 * 0.05 = 0.1, while the unscaled one
    // goes from 0.6 to 0.8.
    engine.time.timeScale = 0.5f;
    engine.RunFrames(2, kFrame);
    EXPECT_NEAR(normal.GetStateTime(), 0.1, 1e-9);
    EXPECT_NEAR(unscaled.GetStateTime(), 0.8, 1e-9);
}

TEST_F(AnimatorEvents, AnimatorSpeedScalesOnTopOfTheStateSpeed)
{
    // A state played twice as fast by its controller, on three animators the scene slows or stops.
    Controller("quick", R"(
        "clips": {"c": {"length": 1.0, "events": [{"t": 0.5, "operation": "Hit"}]}},
        "states": [{"name": "S", "clip": "c", "speed": 2.0}])");
    Animated("plain", "quick");
    // The two speeds multiply. "plain" moves 0.1 * 2.0 = 0.2 per frame and passes 0.5 in frame 3,
    // at 0.6; "slowed" moves 0.1 * 2.0 * 0.5 = 0.1 and gets there in frame 5.
    Animated("slowed", "quick").speed = 0.5f;
    Animator& stopped = Animated("stopped", "quick");
    stopped.speed = -1.0f;
    engine.RunFrames(10, kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"plain:Hit@3", "slowed:Hit@5"}));
    EXPECT_EQ(stopped.GetStateTime(), 0.0)
        << "a negative speed holds the animation, it never runs it backwards";
}

TEST_F(AnimatorEvents, DisabledAnimatorPausesAndInactiveObjectStartsOver)
{
    Controller("pause", R"(
        "parameters": [{"name": "flag", "type": "bool"}],
        "clips": {"c": {"length": 1.0}},
        "states": [{"name": "S", "clip": "c"}, {"name": "T", "clip": "c"}],
        "transitions": [{"from": "S", "to": "T", "conditions": [{"parameter": "flag", "value": true}]}])");
    Animator& a = Animated("a", "pause");
    engine.RunFrames(3, kFrame);
    // Disabling the component keeps state and time: the next three frames leave the clock at 0.3.
    // Switching off the whole object, further down, resets both.
    a.SetEnabled(false);
    engine.RunFrames(3, kFrame);
    EXPECT_NEAR(a.GetStateTime(), 0.3, 1e-9);
    a.SetEnabled(true);
    a.SetBool("flag", true);
    // S -> T has a condition but no exit time, so one step is enough even though S's clip is not
    // finished.
    engine.RunFrames(1, kFrame);
    EXPECT_TRUE(a.IsInState("T"));

    a.gameObject().SetActive(false);
    // The reset takes effect within SetActive itself, before another frame: the state is the
    // default again and the parameter is back to false.
    EXPECT_TRUE(a.IsInState("S"));
    EXPECT_FALSE(a.GetBool("flag"));
    a.gameObject().SetActive(true);
    engine.RunFrames(1, kFrame);
    EXPECT_TRUE(a.IsInState("S"));
    // 0.1 is a single frame counted from zero, so nothing of the time before the switch-off
    // survived.
    EXPECT_NEAR(a.GetStateTime(), 0.1, 1e-9);
}

TEST_F(AnimatorEvents, EventThatSwitchesItsObjectOffStopsTheStep)
{
    Controller("vanish", R"(
        "clips": {"c": {"length": 1.0, "events": [{"t": 0.2, "operation": "Vanish"}, {"t": 0.25, "operation": "Hit"}]}},
        "states": [{"name": "S", "clip": "c"}])");
    Animator& a = Animated("a", "vanish");
    // Frame 2 reaches 0.2 and fires Vanish. Hit at 0.25 would be due in frame 3, but by then the
    // object is off.
    engine.RunFrames(3, kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Vanish@2"}))
        << "the rest of the step belongs to a reset animator";
    EXPECT_FALSE(a.gameObject().activeSelf());
    // SetActive(false) resets the animator while its own step is still firing events. A step that
    // stored its new time after the handler returned would leave 0.2 here.
    EXPECT_EQ(a.GetStateTime(), 0.0);
}

TEST_F(AnimatorEvents, EventNoComponentAnswersIsAnErrorAtStart)
{
    Controller("typo", R"(
        "clips": {"c": {"length": 1.0, "events": [{"t": 0.1, "operation": "Hitt"}, {"t": 0.2, "operation": "Hit"}]}},
        "states": [{"name": "S", "clip": "c"}])");
    // Set up before the animator exists, so an error logged at any point from its creation on is
    // counted.
    LogCapture capture;
    Animator& a = Animated("a", "typo");
    engine.RunFrames(3, kFrame);
    // Three frames ran, yet there is one entry: the unanswered operation is reported once, not
    // each frame. "Hitt" is none of the operations the fixture registers for EventLog.
    ASSERT_EQ(a.GetErrors().size(), 1u);
    const Error& e = a.GetErrors()[0];
    EXPECT_EQ(e.file, "anim/typo.json");
    EXPECT_EQ(e.where, "/clips/c/events/0/operation");
    EXPECT_NE(e.reason.find("'Hitt'"), std::string::npos) << e.reason;
    EXPECT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Hit@2"})) << "the good event still fires";
}

// --- Parameters and transitions ------------------------------------------------------------------------

class AnimatorTransitions : public AnimFixture
{
protected:
    // Writes one machine shared by most tests below; each test makes its own animators on it.
    // "mode" defaults to 2, which satisfies neither "greater than 3" out of Idle nor "less than 0"
    // out of Mode, so an animator left alone stays in either state. Wait plays Idle's clip without
    // looping, which gives its exit time a definite end.
    void SetUp() override
    {
        Controller("machine", R"(
            "parameters": [
                {"name": "go", "type": "trigger"}, {"name": "hit", "type": "trigger"},
                {"name": "running", "type": "bool"}, {"name": "mode", "type": "int", "default": 2},
                {"name": "speed", "type": "float"}],
            "clips": {
                "idle": {"length": 1.0},
                "hurt": {"length": 0.5, "events": [{"t": 0.0, "operation": "Begin"}]},
                "run": {"length": 1.0}},
            "states": [
                {"name": "Idle", "clip": "idle", "loop": true},
                {"name": "Wait", "clip": "idle"},
                {"name": "Run", "clip": "run", "loop": true},
                {"name": "Hurt", "clip": "hurt"},
                {"name": "Fast", "clip": "run"},
                {"name": "Mode", "clip": "run"}],
            "defaultState": "Idle",
            "transitions": [
                {"from": "Any", "to": "Hurt", "conditions": [{"parameter": "hit"}]},
                {"from": "Hurt", "to": "Idle", "exitTime": 1.0},
                {"from": "Idle", "to": "Wait", "conditions": [{"parameter": "go"}]},
                {"from": "Wait", "to": "Run", "exitTime": 1.0, "conditions": [{"parameter": "go"}]},
                {"from": "Idle", "to": "Run", "conditions": [{"parameter": "running", "value": true}]},
                {"from": "Run", "to": "Idle", "conditions": [{"parameter": "running", "mode": "equals", "value": false}]},
                {"from": "Run", "to": "Fast", "conditions": [{"parameter": "speed", "mode": "greater", "value": 2.5}]},
                {"from": "Fast", "to": "Run", "conditions": [{"parameter": "speed", "mode": "less", "value": 1.0}]},
                {"from": "Idle", "to": "Mode", "conditions": [{"parameter": "mode", "mode": "greater", "value": 3}]},
                {"from": "Mode", "to": "Idle", "conditions": [{"parameter": "mode", "mode": "less", "value": 0}]}])");
    }
};

TEST_F(AnimatorTransitions, TriggerStaysSetUntilATransitionConsumesIt)
{
    Animator& a = Animated("a", "machine");
    a.SetTrigger("go");
    engine.RunFrames(1, kFrame);
    EXPECT_TRUE(a.IsInState("Wait"));
    EXPECT_FALSE(a.IsTriggerSet("go")) << "Idle -> Wait consumed it";

    // Wait -> Run needs both the trigger and the end of Wait's clip: the trigger waits for it.
    a.SetTrigger("go");
    // Wait was entered at time 0 in frame 1, with nothing left over from that frame. Nine more
    // frames bring it to 0.9, and the tenth reaches the clip's end at 1.0.
    engine.RunFrames(9, kFrame);
    EXPECT_TRUE(a.IsInState("Wait"));
    EXPECT_TRUE(a.IsTriggerSet("go"));
    engine.RunFrames(1, kFrame);
    EXPECT_TRUE(a.IsInState("Run"));
    EXPECT_FALSE(a.IsTriggerSet("go"));
}

TEST_F(AnimatorTransitions, ResetTriggerWithdrawsIt)
{
    Animator& a = Animated("a", "machine");
    engine.RunFrames(1, kFrame);
    a.SetTrigger("go");
    a.ResetTrigger("go");
    // Had the trigger stayed set, the first of these frames would already have moved Idle to Wait.
    engine.RunFrames(5, kFrame);
    EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(AnimatorTransitions, AnyStateTransitionLeavesEveryStateAndEntersAtTimeZero)
{
    Animator& a = Animated("a", "machine");
    // Hurt is in the list too: a transition from Any may lead back into the state it leaves, which
    // then starts again from zero.
    for (const char* from : {"Idle", "Wait", "Mode", "Hurt"})
    {
        a.Play(from);
        // Two frames stay clear of the exit times of Wait (1.0) and Hurt (0.5), so the state only
        // changes when the trigger is set.
        engine.RunFrames(2, kFrame);
        ASSERT_TRUE(a.IsInState(from)) << from << " now " << a.GetCurrentStateName();
        // Drops the Begin entries logged so far, including the one from playing Hurt directly, so
        // that the count below covers this entry alone.
        log.clear();
        a.SetTrigger("hit");
        engine.RunFrames(1, kFrame);
        EXPECT_TRUE(a.IsInState("Hurt")) << "from " << from;
        EXPECT_EQ(a.GetStateTime(), 0.0);
        EXPECT_EQ(log.size(), 1u) << "Hurt's event at 0 fires as the state is entered, from " << from;
    }
}

TEST_F(AnimatorTransitions, ExitTimeWaitsForTheClipThenLeaves)
{
    Animator& a = Animated("a", "machine");
    a.SetTrigger("hit");
    engine.RunFrames(1, kFrame);
    ASSERT_TRUE(a.IsInState("Hurt"));
    // Exit time is a fraction of the clip, not seconds. Hurt lasts 0.5 s and was entered at 0, so
    // four frames give 0.4 / 0.5 = 0.8, and the fifth reaches 1.0 and leaves.
    engine.RunFrames(4, kFrame);
    EXPECT_TRUE(a.IsInState("Hurt"));
    EXPECT_NEAR(a.GetNormalizedTime(), 0.8, 1e-9);
    engine.RunFrames(1, kFrame);
    EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(AnimatorTransitions, ConditionsOnBoolsIntsAndFloats)
{
    struct Case
    {
        const char* name;
        void (*set)(Animator&);
        const char* expected;
    };
    // "greater" is strict: a mode of 3 is not greater than 3, so the animator stays in Idle, while
    // 4 takes it to Mode.
    const Case cases[] = {
        {"bool true", [](Animator& a) { a.SetBool("running", true); }, "Run"},
        {"int greater", [](Animator& a) { a.SetInteger("mode", 4); }, "Mode"},
        {"int equal to the bound", [](Animator& a) { a.SetInteger("mode", 3); }, "Idle"},
        {"float below the bound", [](Animator& a) { a.SetFloat("speed", 2.5f); }, "Idle"},
    };
    for (const Case& c : cases)
    {
        // A fresh animator for each row, so parameters set by one row cannot affect the next.
        Animator& a = Animated(c.name, "machine");
        c.set(a);
        engine.RunFrames(1, kFrame);
        EXPECT_EQ(a.GetCurrentStateName(), c.expected) << c.name;
    }

    Animator& a = Animated("chain", "machine");
    // Both conditions hold from the start, but Run -> Fast can only be taken from Run. Frame 1
    // goes to Run and frame 2 goes on to Fast, as 3.0 > 2.5.
    a.SetBool("running", true);
    a.SetFloat("speed", 3.0f);
    engine.RunFrames(1, kFrame);
    EXPECT_TRUE(a.IsInState("Run"));
    engine.RunFrames(1, kFrame);
    EXPECT_TRUE(a.IsInState("Fast")) << "one transition per step";
    // 0.5 is below 1.0, which leads back to Run, and not above 2.5, so Run does not return to
    // Fast.
    a.SetFloat("speed", 0.5f);
    engine.RunFrames(1, kFrame);
    EXPECT_TRUE(a.IsInState("Run"));
    a.SetBool("running", false);
    engine.RunFrames(1, kFrame);
    EXPECT_TRUE(a.IsInState("Idle"));
    EXPECT_EQ(a.GetInteger("mode"), 2) << "defaults come from the controller";
}

TEST_F(AnimatorTransitions, CopiesShareTheControllerButNotTheirState)
{
    Animator& original = Animated("a", "machine");
    GameObject& copy = engine.Instantiate(original.gameObject());
    Animator* other = copy.GetComponent<Animator>();
    ASSERT_NE(other, nullptr);
    // Set on the copy alone. The original shares the controller, so it would move to Hurt as well
    // if triggers were kept there.
    other->SetTrigger("hit");
    engine.RunFrames(1, kFrame);
    EXPECT_TRUE(other->IsInState("Hurt"));
    EXPECT_TRUE(original.IsInState("Idle"));
    EXPECT_TRUE(other->GetErrors().empty()) << "the copy binds to its own components";
}

TEST_F(AnimatorTransitions, LoopLeavesAtItsExitFractionOfTheLoopInWhichConditionsHold)
{
    Controller("loopexit", R"(
        "parameters": [{"name": "stop", "type": "bool"}],
        "clips": {"c": {"length": 1.0}},
        "states": [{"name": "Spin", "clip": "c", "loop": true}, {"name": "Rest"}],
        "transitions": [{"from": "Spin", "to": "Rest", "exitTime": 0.5,
                         "conditions": [{"parameter": "stop", "value": true}]}])");
    Animator& a = Animated("a", "loopexit");
    engine.RunFrames(7, kFrame); // past 0.5 of the first loop
    // At 0.7 the condition holds, but this loop's exit point at 0.5 has passed. The exit comes
    // round once per loop, so the next chance is 1.5, in frame 15.
    a.SetBool("stop", true);
    engine.RunFrames(7, kFrame); // 1.4: not yet at the next loop's half
    EXPECT_TRUE(a.IsInState("Spin"));
    engine.RunFrames(1, kFrame); // 1.5
    EXPECT_TRUE(a.IsInState("Rest"));
}

TEST_F(AnimatorTransitions, UnknownNamesFromCodeWarnOnceEach)
{
    Animator& a = Animated("a", "machine");
    // Created after the animator, so only warnings from the calls below are counted.
    LogCapture capture;
    a.SetTrigger("jump");
    a.SetTrigger("jump");
    a.SetBool("go", true); // a trigger, not a bool
    a.Play("Flying");
    a.Play("Flying");
    // One each for the trigger "jump", for "go" used as a bool and for the state "Flying"; the
    // repeated calls add nothing.
    EXPECT_EQ(capture.warnings.size(), 3u);
    EXPECT_NE(capture.warnings[0].find("'jump'"), std::string::npos) << capture.warnings[0];
    EXPECT_TRUE(a.IsInState("Idle"));
    EXPECT_FALSE(a.IsTriggerSet("go"));
}

} // namespace
} // namespace engine::test
