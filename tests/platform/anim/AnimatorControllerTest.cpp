// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <cstring>

#include <gtest/gtest.h>

#include "AnimTestFixture.h"

namespace engine::test
{
namespace
{

// Records a failure with EXPECT rather than ASSERT, because gtest's ASSERT macros need a function
// returning void. On bad text the caller therefore carries on with a default Json.
Json Parsed(const std::string& text)
{
    Result<Json> j = ParseJson(text, "test");
    EXPECT_TRUE(j.Ok());
    return j ? *j : Json();
}

// The rows below edit this text by exact substring, so its spacing and the order of its members
// matter. "n" is used by no condition here; it exists for the row that points a condition at an
// int and for the row that changes its type.
constexpr const char* kGood = R"({"format": "repairshift-anim", "version": 1,
    "parameters": [{"name": "go", "type": "trigger"}, {"name": "n", "type": "int"}],
    "clips": {"c": {"length": 1.0}},
    "states": [{"name": "A", "clip": "c"}, {"name": "B"}],
    "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "go"}]}]})";

TEST(AnimatorController, BadFilesAreErrorsNamingFileAndField)
{
    struct Case
    {
        const char* what;
        const char* from; // replaced in kGood
        const char* to;
        // Path to the offending field in the edited text, with indexes from 0: "/states/1/name" is
        // the name of the second state.
        const char* where;
        // Only a fragment of the reason, so the rest of the wording can change without breaking
        // the row.
        const char* reasonPart;
    };
    // The first error found is the one compared, so check order matters where an edit breaks two
    // things. Renaming B to A makes a duplicate state and also leaves the transition to "B"
    // without a target; the row expects the duplicate to be reported.
    const Case cases[] = {
        {"transition to a missing state", R"("to": "B")", R"("to": "Nowhere")", "/transitions/0/to",
         "'Nowhere'"},
        {"transition from a missing state", R"("from": "A")", R"("from": "Q")", "/transitions/0/from", "'Q'"},
        {"condition on an unknown parameter", R"("parameter": "go")", R"("parameter": "jump")",
         "/transitions/0/conditions/0/parameter", "'jump'"},
        {"int condition without a value", R"("parameter": "go")", R"("parameter": "n")",
         "/transitions/0/conditions/0/value", "integer"},
        {"state on a missing clip", R"("clip": "c")", R"("clip": "d")", "/states/0/clip", "'d'"},
        {"unknown key", R"("name": "B")", R"("name": "B", "speeed": 2)", "/states/1/speeed", "unknown key"},
        {"wrong format", "repairshift-anim", "repairshift-scene", "/format", "repairshift-anim"},
        {"unknown parameter type", R"("type": "int")", R"("type": "long")", "/parameters/1/type", "'long'"},
        {"duplicate state", R"("name": "B")", R"("name": "A")", "/states/1/name", "twice"},
        {"missing default state", R"("states")", R"("defaultState": "Z", "states")", "/defaultState", "'Z'"},
        {"unknown property", R"("length": 1.0)",
         R"("tracks": [{"property": "SpriteRenderer.colour", "keys": [{"t": 0, "value": [1, 1, 1]}]}])",
         "/clips/c/tracks/0/property", "SpriteRenderer.colour"},
        {"key of the wrong kind", R"("length": 1.0)",
         R"("tracks": [{"property": "Transform.localPosition", "keys": [{"t": 0, "value": 3}]}])",
         "/clips/c/tracks/0/keys/0/value", "[x, y]"},
        {"length before the last event", R"("length": 1.0)",
         R"("length": 0.5, "events": [{"t": 0.8, "operation": "Hit"}])", "/clips/c/length", "shorter"},
        {"transition with nothing to wait for", R"(, "conditions": [{"parameter": "go"}])", "",
         "/transitions/0", "condition or an exit time"},
    };
    for (const Case& c : cases)
    {
        std::string text = kGood;
        // Finds the first match only. A new row needs a "from" text whose first occurrence in
        // kGood is the place it means to change.
        auto at = text.find(c.from);
        // Stops with the row's name when kGood was reworded and the row no longer matches;
        // replace() at npos would throw instead.
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, std::strlen(c.from), c.to);
        // Nothing is written to disk here. The path is handed over so that the error can carry it.
        auto result = AnimatorController::Parse(Parsed(text), "anim/x.json");
        ASSERT_FALSE(result.Ok()) << c.what;
        const Error& e = result.GetError();
        EXPECT_EQ(e.file, "anim/x.json") << c.what;
        EXPECT_EQ(e.where, c.where) << c.what << ": " << e.Message();
        EXPECT_NE(e.reason.find(c.reasonPart), std::string::npos) << c.what << ": " << e.Message();
    }
    // The unedited text has to parse, or the rows above could be failing for a reason of its own
    // rather than for their edit.
    EXPECT_TRUE(AnimatorController::Parse(Parsed(kGood), "anim/x.json").Ok());
}

class AnimatorControllerCache : public AnimFixture
{
};

TEST_F(AnimatorControllerCache, LoadsOnceByNameAndRefusesNamesLeavingTheDataFolder)
{
    Controller("good", R"("states": [{"name": "A"}])");
    AnimationSystem& system = *engine.GetSystem<AnimationSystem>();
    auto first = system.GetController("good");
    auto second = system.GetController("good");
    ASSERT_TRUE(first.Ok());
    ASSERT_TRUE(second.Ok());
    // Compares addresses, not contents: both results must point to one shared controller.
    EXPECT_EQ(first->get(), second->get());

    // Takes over the log sink until the test ends, so messages from the failing loads below land
    // in its vectors.
    LogCapture capture;
    EXPECT_FALSE(system.GetController("../good").Ok());
    EXPECT_FALSE(system.GetController("/etc/passwd").Ok());
    auto missing = system.GetController("absent");
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.GetError().Message().find("absent"), std::string::npos) << missing.GetError().Message();
}

// From issue 12: a number beyond a double in a controller ended the game instead of failing the file.
TEST_F(AnimatorControllerCache, NumberBeyondADoubleIsAnErrorNamingTheFile)
{
    // The largest double is about 1.8e308, so 1e309 cannot be represented.
    Controller("huge", R"("states": [{"name": "A", "speed": 1e309}])");
    LogCapture capture;
    auto huge = engine.GetSystem<AnimationSystem>()->GetController("huge");
    ASSERT_FALSE(huge.Ok());
    EXPECT_NE(huge.GetError().Message().find("huge.json"), std::string::npos) << huge.GetError().Message();
    EXPECT_NE(huge.GetError().Message().find("number overflow"), std::string::npos)
        << huge.GetError().Message();
}

TEST_F(AnimatorControllerCache, SceneNamingABrokenControllerFailsToLoad)
{
    // The only state is A, so the transition to "B" makes this controller fail at
    // /transitions/0/to.
    Controller("bad",
               R"("states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}])");
    Controller("ok", R"("states": [{"name": "A"}])");
    data.Write("scenes/scenes.json",
               R"({"format": "repairshift-scenes", "version": 1, "scenes": ["s0.json", "s1.json"]})");
    data.Write("scenes/s1.json", SceneJson(R"([{"name": "menu", "components": [
        {"type": "Animator", "controller": "ok", "updateMode": "UnscaledTime"}]}])"));
    // Index 1 in scenes.json is s1.json. s0.json has not been written yet, so this load must
    // succeed without it.
    ASSERT_TRUE(engine.LoadSceneNow(1).Ok());
    Animator* menu = engine.Find("menu")->GetComponent<Animator>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->updateMode, AnimatorUpdateMode::UnscaledTime);
    // No frame has run yet: the animator is already in its default state once the scene has
    // loaded. With no "defaultState" given, that is the only state, A.
    EXPECT_TRUE(menu->IsInState("A"));

    // The menu object here is as valid as in s1.json. The broken controller on the door alone must
    // make the whole load fail.
    data.Write("scenes/s0.json",
               SceneJson(R"([{"name": "door", "components": [{"type": "Animator", "controller": "bad"}]},
                             {"name": "menu", "components": [{"type": "Animator", "controller": "ok",
                                                               "updateMode": "UnscaledTime"}]}])"));
    LogCapture capture;
    Status s = engine.LoadSceneNow(0);
    ASSERT_FALSE(s.Ok());
    // The scene error has to pass on the field inside the controller, not just say that the door
    // could not be loaded.
    EXPECT_NE(s.GetError().Message().find("/transitions/0/to"), std::string::npos) << s.GetError().Message();
}

} // namespace
} // namespace engine::test
