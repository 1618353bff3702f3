// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "AnimTestFixture.h"
#include "platform/render/SpriteRenderer.h"

// Controllers derived from a base controller, with their sprites renamed by sprite set.
namespace engine::test
{
namespace
{
// A machine that idles and works; its sprites are the "crane" set.
constexpr const char* kMachine = R"(
    "parameters": [{"name": "go", "type": "trigger"}, {"name": "stop", "type": "trigger"}],
    "clips": {
        "idle": {"length": 0.5, "tracks": [{"path": "Body", "property": "SpriteRenderer.sprite",
                                             "keys": [{"t": 0, "value": "crane_idle"}]}]},
        "work": {"length": 0.5, "tracks": [
            {"path": "Body", "property": "SpriteRenderer.sprite",
             "keys": [{"t": 0, "value": "crane_work_0"}, {"t": 0.25, "value": "crane_work_1"}]},
            {"path": "Body", "property": "Transform.localScale", "keys": [{"t": 0, "value": [1, 1, 1]}]}],
                 "events": [{"t": 0.5, "operation": "Hit"}]}},
    "states": [{"name": "Idle", "clip": "idle", "loop": true}, {"name": "Working", "clip": "work", "loop": true}],
    "transitions": [{"from": "Idle", "to": "Working", "conditions": [{"parameter": "go"}]},
                    {"from": "Working", "to": "Idle", "conditions": [{"parameter": "stop"}]}])";

// Gives the tests one way to fetch a controller by name through the engine's AnimationSystem. A
// test first registers a base and its derived controllers with Controller(), then compares what
// Get() returns for each.
class DerivedController : public AnimFixture
{
protected:
    std::shared_ptr<const AnimatorController> Get(const std::string& name)
    {
        // A failed load is recorded with EXPECT and turned into nullptr. ASSERT cannot be used
        // here, since it returns from the function without a value, so callers must ASSERT on the
        // pointer before reading it.
        auto c = engine.GetSystem<AnimationSystem>()->GetController(name);
        EXPECT_TRUE(c.Ok()) << (c ? "" : c.GetError().Message());
        return c ? *c : nullptr;
    }
};

// Flattens a controller to "clip:sprite" strings in clip, track and key order. Tests compare the
// whole vector, so a change in order fails as well as a wrong name. For kMachine the result is
// idle:crane_idle, work:crane_work_0, work:crane_work_1.
std::vector<std::string> SpriteNames(const AnimatorController& c)
{
    std::vector<std::string> names;
    for (const AnimClip& clip : c.Clips())
    {
        for (const AnimTrack& track : clip.tracks)
        {
            for (const AnimKey& key : track.keys)
            {
                // Keys of other properties carry no sprite name. The work clip has three keys, but
                // its localScale key is skipped, which leaves two entries.
                if (!key.value.sprite.name.empty())
                {
                    names.push_back(clip.name + ":" + key.value.sprite.name);
                }
            }
        }
    }
    return names;
}

// Lists the states in order and marks the looping ones, so a replaced state that lost its loop
// flag shows up in a plain string comparison.
std::vector<std::string> StateNames(const AnimatorController& c)
{
    std::vector<std::string> names;
    for (const AnimStateDef& s : c.States())
    {
        names.push_back(s.name + (s.loop ? "(loop)" : ""));
    }
    return names;
}
} // namespace

TEST_F(DerivedController, IsTheBaseWithItsSpriteSetRenamed)
{
    Controller("machine", kMachine);
    // The new set name begins with the old one, so a rename applied twice would show up as
    // crane_red_red_idle.
    Controller("crane_red", R"("base": "machine", "spriteSets": {"crane": "crane_red"})");
    auto base = Get("machine");
    auto red = Get("crane_red");
    ASSERT_TRUE(base && red);
    EXPECT_EQ(SpriteNames(*red), (std::vector<std::string>{"idle:crane_red_idle", "work:crane_red_work_0",
                                                           "work:crane_red_work_1"}));
    // The base is compared after the derived controller was built from it, which would expose a
    // rename made in shared clip data instead of in a copy.
    EXPECT_EQ(SpriteNames(*base)[0], "idle:crane_idle") << "the base itself is unchanged";
    EXPECT_EQ(StateNames(*red), StateNames(*base));
    EXPECT_EQ(red->Transitions().size(), 2u);
    EXPECT_EQ(red->Parameters().size(), 2u);
    // This is an ASSERT because the next check indexes the second clip.
    ASSERT_EQ(red->Clips().size(), 2u);
    EXPECT_EQ(red->Clips()[1].events.size(), 1u) << "events come along";
    EXPECT_EQ(red->Name(), "crane_red");

    // It plays like the base, with its own sprites.
    Animator& a = Animated("crane", "crane_red");
    GameObject& body = engine.CreateObject("Body");
    // The clips address their target by the path "Body", so the sprite's object has to be a child
    // of the animator's object under that name.
    body.transform().SetParent(&a.transform(), false);
    SpriteRenderer& sprite = body.AddComponent<SpriteRenderer>();
    engine.RunFrames(1);
    a.SetTrigger("go");
    // The work clip changes sprite at 0.25 s. Two frames after the trigger it is still expected on
    // its first key, crane_red_work_0.
    engine.RunFrames(2);
    EXPECT_TRUE(a.IsInState("Working"));
    EXPECT_EQ(sprite.sprite.name, "crane_red_work_0");
}

TEST_F(DerivedController, AddsAndReplacesStatesClipsAndTransitions)
{
    Controller("machine", kMachine);
    // A machine that rewinds: one more state and clip, its own transitions, a longer work clip.
    Controller("rewinder", R"("base": "machine", "spriteSets": {"crane": "hoist", "crane_idle": "hoist_rest"},
        "parameters": [{"name": "rewind", "type": "trigger"}],
        "clips": {"rewind": {"length": 0.75, "tracks": [{"path": "Body", "property": "SpriteRenderer.sprite",
                                                        "keys": [{"t": 0, "value": "crane_work_1"}]}]},
                  "work": {"length": 1.0}},
        "states": [{"name": "Idle", "clip": "idle"}, {"name": "Rewind", "clip": "rewind"}],
        "transitions": [{"from": "Idle", "to": "Rewind", "conditions": [{"parameter": "rewind"}]},
                        {"from": "Rewind", "to": "Idle", "exitTime": 1.0}])");
    // Bases chain: a derived controller may itself be a base.
    Controller("rewinder_blue", R"("base": "rewinder", "spriteSets": {"hoist": "hoist_blue"})");
    auto r = Get("rewinder");
    ASSERT_TRUE(r);
    // Idle is redefined without "loop" and so loses the mark, Working comes unchanged from the
    // base, and Rewind is appended.
    EXPECT_EQ(StateNames(*r), (std::vector<std::string>{"Idle", "Working(loop)", "Rewind"}))
        << "a state of the same name is replaced in place, a new one comes after";
    // Parameters add up, unlike transitions: go and stop from the base, plus rewind.
    EXPECT_EQ(r->Parameters().size(), 3u);
    ASSERT_EQ(r->Transitions().size(), 2u) << "its own transitions instead of the base's";
    // The target has to resolve against the merged state list, because Rewind does not exist in
    // the base.
    EXPECT_EQ(r->Transitions()[0].to, r->FindState("Rewind"));
    // crane_idle matches both sets; the longer "crane_idle" gives hoist_rest where "crane" would
    // have given hoist_idle. crane_work_1 matches just "crane" and becomes hoist_work_1. The new
    // work clip has no tracks, so it adds no names.
    EXPECT_EQ(SpriteNames(*r), (std::vector<std::string>{"idle:hoist_rest", "rewind:hoist_work_1"}))
        << "the longest set wins; a replaced clip keeps only what it says";
    auto blue = Get("rewinder_blue");
    ASSERT_TRUE(blue);
    // The set "hoist" finds something to rename only once the middle controller has turned crane
    // names into hoist names: crane_idle becomes hoist_rest, then hoist_blue_rest.
    EXPECT_EQ(SpriteNames(*blue),
              (std::vector<std::string>{"idle:hoist_blue_rest", "rewind:hoist_blue_work_1"}))
        << "each base's sets apply first, then the derived controller's";
}

TEST_F(DerivedController, ErrorsNameTheFilePointerAndReason)
{
    // One controller that must fail to load, with the JSON pointer and a part of the reason its
    // error has to carry.
    struct Case
    {
        const char* name;
        const char* members;
        const char* where;
        const char* reason;
    };
    // Some rows pin down finer rules. "cran" is a plain prefix of crane_idle yet must match no
    // sprite, so a set has to match up to an underscore or the whole name. "broken" lists a single
    // state but is reported at index 2, because the two inherited states come before it in the
    // merged list.
    const std::vector<Case> cases = {
        {"orphan", R"("base": "nowhere")", "/base", "cannot load the base controller 'nowhere'"},
        {"self", R"("base": "self")", "/base", "self -> self"},
        {"ping", R"("base": "pong")", "/base", "ping -> pong -> ping"},
        {"escape", R"("base": "../scenes/x")", "/base", "a controller in the anim folder"},
        {"numbered", R"("base": 2)", "/base", "a controller in the anim folder"},
        {"typo", R"("base": "machine", "spriteSets": {"cran": "hoist"})", "/spriteSets/cran", "no sprite"},
        {"unnamed", R"("base": "machine", "spriteSets": {"crane": 4})", "/spriteSets/crane", "sprite set"},
        {"broken", R"("base": "machine", "states": [{"name": "Stuck", "clip": "absent"}])", "/states/2/clip",
         "'absent'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The machine base and the pong half of the cycle are registered for each row, so a row
        // needs to supply just its own controller.
        Controller("machine", kMachine);
        Controller("pong", R"("base": "ping")");
        Controller(c.name, c.members);
        LogCapture capture;
        auto result = engine.GetSystem<AnimationSystem>()->GetController(c.name);
        // Stops before GetError() is called on a result that holds a value; it also ends the
        // remaining rows.
        ASSERT_FALSE(result.Ok());
        const Error& e = result.GetError();
        // The error must name the controller that was asked for. For the cycle that is ping.json,
        // although pong takes part in it.
        EXPECT_NE(e.file.find(std::string("anim/") + c.name + ".json"), std::string::npos) << e.Message();
        EXPECT_EQ(e.where, c.where) << e.Message();
        EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.Message();
    }
}

} // namespace engine::test
