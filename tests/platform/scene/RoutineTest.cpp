// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "SceneFixture.h"

namespace engine::test
{
namespace
{
// Checks how routines and delayed calls line up with frames. Timed offers small coroutines that
// write what happened, often with the frame number, into a log, and a Fixture puts one Timed on an
// object in an engine that loads nothing. The tests start routines or calls, let a set number of
// frames run and look at the log. The expected numbers rest on 60 frames a second: a wait of s
// seconds started on frame f ends on frame f + 60s, so 0.1 seconds is 6 frames.
class Timed final : public Component
{
public:
    std::vector<std::string> log;
    std::uint64_t frame() const { return GetEngine().time.frameCount; }

    Routine WaitGame(double s)
    {
        log.push_back("begin@" + std::to_string(frame()));
        co_await Wait{s};
        log.push_back("game@" + std::to_string(frame()));
    }
    Routine WaitReal(double s)
    {
        co_await WaitRealtime{s};
        log.push_back("real@" + std::to_string(frame()));
    }
    Routine Frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            co_await NextFrame{};
            log.push_back("tick@" + std::to_string(frame()));
        }
    }
    Routine Child()
    {
        log.push_back("child-begin");
        co_await Wait{0.1};
        log.push_back("child-end@" + std::to_string(frame()));
    }
    Routine Parent()
    {
        log.push_back("parent-begin");
        co_await Child();
        log.push_back("parent-after@" + std::to_string(frame()));
    }
    Routine Instant()
    {
        log.push_back("instant");
        // The co_return is what makes this a coroutine; without it the body would be an ordinary
        // function that returns no Routine.
        co_return;
    }
    Routine ParentOfInstant()
    {
        co_await Instant();
        log.push_back("continued@" + std::to_string(frame()));
    }
    Routine DeactivateSelfThenWait()
    {
        log.push_back("before");
        gameObject().SetActive(false);
        log.push_back("still-running");
        co_await NextFrame{};
        log.push_back("never");
    }
    void Later() { log.push_back("invoke@" + std::to_string(frame())); }
    void Tick() { log.push_back("repeat@" + std::to_string(frame())); }
};

struct Fixture
{
    // Order matters: object and t are references set up from the member above them, and both point
    // into the engine.
    Engine engine{"/nonexistent"};
    GameObject& object = engine.CreateObject("T");
    Timed& t = object.AddComponent<Timed>();
};

bool Has(const std::vector<std::string>& log, const std::string& s)
{
    return std::find(log.begin(), log.end(), s) != log.end();
}
} // namespace

TEST(Routine, FirstStepRunsInsideStartAndWaitsAreWholeFrames)
{
    Fixture f;
    f.engine.RunFrames(1); // frame 1
    f.t.StartRoutine(f.t.WaitGame(1.0));
    ASSERT_EQ(f.t.log.size(), 1u);
    EXPECT_EQ(f.t.log[0], "begin@1");
    f.engine.RunFrames(59);
    EXPECT_FALSE(Has(f.t.log, "game@60"));
    f.engine.RunFrames(1);
    EXPECT_TRUE(Has(f.t.log, "game@61")) << "one second at 60 fps is exactly 60 frames later";
}

TEST(Routine, ZeroWaitAndNextFrameLastOneFrame)
{
    Fixture f;
    f.engine.RunFrames(1);
    // Even a wait of zero gives up the current frame: started on frame 1, it goes on at frame 2.
    f.t.StartRoutine(f.t.WaitGame(0.0));
    f.t.StartRoutine(f.t.Frames(2));
    EXPECT_FALSE(Has(f.t.log, "game@1"));
    f.engine.RunFrames(2);
    EXPECT_TRUE(Has(f.t.log, "game@2"));
    EXPECT_TRUE(Has(f.t.log, "tick@2"));
    EXPECT_TRUE(Has(f.t.log, "tick@3"));
}

TEST(Routine, TimeScaleZeroFreezesGameTimeButNotRealTime)
{
    Fixture f;
    f.t.StartRoutine(f.t.WaitGame(0.5));
    f.t.StartRoutine(f.t.WaitReal(0.5));
    f.t.Invoke(&Timed::Later, 0.5);
    // Set after the waits have begun, so they must follow game time as it passes rather than a
    // frame fixed at the start. The real wait ends at frame 30; the game ones stand still for 120
    // frames and need 30 more, ending at 150.
    f.engine.time.timeScale = 0.0f;
    f.engine.RunFrames(120);
    EXPECT_TRUE(Has(f.t.log, "real@30"));
    EXPECT_EQ(std::count_if(f.t.log.begin(), f.t.log.end(),
                            [](const std::string& s) { return s.rfind("game@", 0) == 0; }),
              0);
    EXPECT_EQ(std::count_if(f.t.log.begin(), f.t.log.end(),
                            [](const std::string& s) { return s.rfind("invoke@", 0) == 0; }),
              0);
    f.engine.time.timeScale = 1.0f;
    f.engine.RunFrames(30);
    EXPECT_TRUE(Has(f.t.log, "game@150"));
    EXPECT_TRUE(Has(f.t.log, "invoke@150"));
}

TEST(Routine, AwaitingAChildResumesWhenItEnds)
{
    Fixture f;
    f.engine.RunFrames(1);
    f.t.StartRoutine(f.t.Parent());
    EXPECT_EQ(f.t.log, (std::vector<std::string>{"parent-begin", "child-begin"}));
    f.engine.RunFrames(6);
    EXPECT_TRUE(Has(f.t.log, "child-end@7"));
    EXPECT_TRUE(Has(f.t.log, "parent-after@7")) << "the waiter resumes in the same pass as the child's end";

    f.t.log.clear();
    // A child that finishes at once does not cost its parent a frame: both entries are written
    // inside StartRoutine, still on frame 7.
    RoutineHandle h = f.t.StartRoutine(f.t.ParentOfInstant());
    EXPECT_EQ(f.t.log, (std::vector<std::string>{"instant", "continued@7"}));
    EXPECT_FALSE(h) << "a routine that finished in its first step gives an inert handle";
}

TEST(Routine, StopEndsAtCurrentWaitAndHandlesGoInert)
{
    Fixture f;
    RoutineHandle h = f.t.StartRoutine(f.t.Frames(10));
    f.engine.RunFrames(2);
    f.t.StopRoutine(h);
    f.engine.RunFrames(5);
    EXPECT_EQ(f.t.log.size(), 2u);
    f.t.StopRoutine(h); // inert: nothing happens

    // Stopping a parent ends the child it awaits.
    f.t.log.clear();
    RoutineHandle p = f.t.StartRoutine(f.t.Parent());
    f.t.StopRoutine(p);
    // The child's wait lasts 6 frames, so 20 would be enough for it to log its end had it survived
    // its parent.
    f.engine.RunFrames(20);
    EXPECT_EQ(f.t.log, (std::vector<std::string>{"parent-begin", "child-begin"}));
    EXPECT_EQ(f.engine.Routines().Count(), 0u);

    f.t.StartRoutine(f.t.Frames(10));
    f.t.StartRoutine(f.t.WaitGame(3));
    f.t.StopAllRoutines();
    EXPECT_EQ(f.engine.Routines().Count(), 0u);
}

TEST(Routine, DeactivationEndsRoutinesButNotDelayedCalls)
{
    Fixture f;
    f.t.StartRoutine(f.t.Frames(10));
    f.t.Invoke(&Timed::Later, 0.1);
    // Comes before any frame has run, so the routine is still at its first wait and logs no tick,
    // while the call is due at frame 6.
    f.object.SetActive(false);
    f.engine.RunFrames(10);
    EXPECT_FALSE(Has(f.t.log, "tick@1"));
    EXPECT_TRUE(Has(f.t.log, "invoke@6")) << "delayed calls survive deactivation";
    EXPECT_FALSE(f.t.StartRoutine(f.t.Frames(1))) << "starting on an inactive object does nothing";

    // A routine that deactivates its own object runs on to its next wait and ends there.
    f.object.SetActive(true);
    f.t.log.clear();
    f.t.StartRoutine(f.t.DeactivateSelfThenWait());
    f.engine.RunFrames(3);
    EXPECT_EQ(f.t.log, (std::vector<std::string>{"before", "still-running"}));
    EXPECT_EQ(f.engine.Routines().Count(), 0u);
}

TEST(Routine, InvokeRepeatingAndCancel)
{
    Fixture f;
    // The first call comes after the delay and the rest at the interval; 0.05 seconds is 3 frames,
    // giving 3, 6 and 9.
    f.t.InvokeRepeating(&Timed::Tick, 0.05, 0.05);
    EXPECT_TRUE(f.t.IsInvoking(&Timed::Tick));
    f.engine.RunFrames(9);
    EXPECT_EQ(f.t.log, (std::vector<std::string>{"repeat@3", "repeat@6", "repeat@9"}));
    f.t.CancelInvoke(&Timed::Tick);
    EXPECT_FALSE(f.t.IsInvoking(&Timed::Tick));
    f.engine.RunFrames(9);
    EXPECT_EQ(f.t.log.size(), 3u);
}

TEST(Routine, DestroyedOwnerEndsItsRoutinesAndCalls)
{
    Fixture f;
    f.t.StartRoutine(f.t.Frames(10));
    f.t.Invoke(&Timed::Later, 0.1);
    f.engine.Destroy(f.object);
    // Once these frames have run, object and t refer to destroyed things, so the checks ask the
    // engine alone. Ten frames go past frame 6, when the delayed call was due.
    f.engine.RunFrames(10);
    EXPECT_EQ(f.engine.Routines().Count(), 0u);
    EXPECT_EQ(f.engine.ObjectCount(), 0u);
}

} // namespace engine::test
