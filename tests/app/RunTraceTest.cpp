// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/RunTrace.h"

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ScriptedInput.h"
#include "app/bot/Bot.h"
#include "platform/core/Json.h"
#include "platform/input/PlayerInput.h"
#include "platform/scene/Engine.h"
#include "support/TestWorld.h"

namespace app
{
namespace
{
// Reads only x and y, so a sampled player object, which has more fields, can be measured against a
// bare position.
double Distance(const engine::Json& a, const engine::Json& b)
{
    return std::hypot(a["x"].get<double>() - b["x"].get<double>(),
                      a["y"].get<double>() - b["y"].get<double>());
}

// Looks a generator up by name in one sampled line. The result points into that line, so it is
// good only while the line lives and stays unchanged. Null means the line has no generator list or
// no entry of that name.
const engine::Json* Generator(const engine::Json& line, const std::string& name)
{
    if (!line.contains("generators"))
    {
        return nullptr;
    }
    for (const auto& g : line["generators"])
    {
        if (g["name"] == name)
        {
            return &g;
        }
    }
    return nullptr;
}
} // namespace

// What the trace of a chapter-1 run shows: the player walking to a broken generator, the parts it wants
// once revealed, the hands filling at the machines and emptying into the generator, and, after Cancel,
// the pause page open with game time stopped.
TEST(RunTrace, ShowsAChapterOneRepairAndThePausePage)
{
    game::test::TestWorld world(game::test::WorldOptions::AsTheGame());
    engine::Engine& e = world.GetEngine();
    world.Prefs().SetInt("mode", 1);
    ASSERT_TRUE(e.LoadSceneNow(1).Ok());
    Bot bot(e, world.Controls());

    std::vector<engine::Json> trace;
    long frame = 0;
    // 60 * 40 is 2400 frames, the 40 s named in the assertion below at 60 frames a second. The
    // counter lives outside the loop because the sample of the pause page goes on from it.
    for (; frame < 60 * 40; ++frame)
    {
        // The bot moves the controls first, so that the engine frame that follows already acts on
        // them.
        bot.Step(game::test::TestWorld::kFrame);
        e.Frame(game::test::TestWorld::kFrame);
        if (frame % 5 == 0)
        {
            trace.push_back(RunTrace::Sample(e, frame));
        }
        if (world.Events().Repairs() >= 1)
        {
            // The frame of the repair is sampled whatever its number, because the checks on the
            // last line need the delivery in it. A repair in frame 1203 would otherwise leave
            // frame 1200 as the last line, with the part still in hand.
            trace.push_back(RunTrace::Sample(e, frame));
            break;
        }
    }
    ASSERT_GE(world.Events().Repairs(), 1) << "the bot repairs a generator within 40 s";
    ASSERT_FALSE(trace.empty());
    for (const auto& line : trace)
    {
        for (const char* key :
             {"frame", "time", "run", "timeScale", "scene", "player", "drone", "generators"})
        {
            ASSERT_TRUE(line.contains(key)) << key << " missing from " << line.dump();
        }
    }

    // The generator that got revealed first, and the line where that happened.
    std::string name;
    // Kept apart from the loop's index, which is gone once the loop ends. With one sample in five
    // frames, this line may come up to four frames after the reveal itself.
    std::size_t revealedAt = 0;
    for (std::size_t i = 0; i < trace.size() && name.empty(); ++i)
    {
        for (const auto& g : trace[i]["generators"])
        {
            if (g["state"] == "revealed")
            {
                name = g["name"].get<std::string>();
                revealedAt = i;
                EXPECT_NE(g["wants"][0], 10) << "a revealed generator shows what it wants: " << g.dump();
            }
        }
    }
    ASSERT_FALSE(name.empty()) << "some generator is revealed";
    std::size_t brokenAt = 0;
    // Walks forward to the first line in which this generator no longer works. The result of the
    // lookup is used at once, so every line up to the reveal has to list the generator.
    while (brokenAt < revealedAt && Generator(trace[brokenAt], name)->at("state") == "working")
    {
        ++brokenAt;
    }
    // If both indices were equal, no sample would show the generator broken before its reveal, and
    // there would be no walk to measure.
    ASSERT_LT(brokenAt, revealedAt);
    const auto position = [&](std::size_t i) { return trace[i]["player"]; };
    // The generator stands still; the player closes in on it between its break and its reveal.
    engine::GameObject* generator = e.Find(name);
    ASSERT_NE(generator, nullptr);
    // Taken from the live scene after the run, which is right for the earlier lines too because
    // the generator does not move.
    const engine::Json genPos = {{"x", generator->transform().GetPosition().x},
                                 {"y", generator->transform().GetPosition().y}};
    ASSERT_FALSE(genPos.is_null());
    // The margin asks for real progress: a player 4.0 away at the break must be nearer than 3.5 at
    // the reveal.
    EXPECT_LT(Distance(position(revealedAt), genPos), Distance(position(brokenAt), genPos) - 0.5)
        << "the player walks to the generator before revealing it";

    // Hands fill after the reveal and are empty again once the repair is in.
    bool filled = false;
    for (std::size_t i = revealedAt; i < trace.size(); ++i)
    {
        const auto& hands = trace[i]["player"]["hands"];
        // Sticky over the whole stretch: one sample with either hand non-zero is enough, and the
        // empty hands at the end do not clear it.
        filled = filled || hands[0] != 0 || hands[1] != 0;
    }
    EXPECT_TRUE(filled) << "the player carries a part";
    const auto& last = trace.back();
    EXPECT_EQ(last["player"]["hands"], (engine::Json{0, 0}))
        << "the delivery empties the hands: " << last.dump();
    EXPECT_EQ(last["repairs"], 1);

    // Cancel opens the pause page and stops game time.
    world.Controls().ReleaseAll();
    auto* input = e.FindObjectOfType<engine::PlayerInput>();
    ASSERT_NE(input, nullptr);
    // Looked up from the action's bindings, so the test still presses the right control when
    // Cancel is bound elsewhere.
    const std::string cancel = ControlFor(*input->FindAction("Cancel").Value(), false);
    ASSERT_FALSE(cancel.empty());
    // A few frames with everything released keep the bot's last input apart from the press of
    // Cancel.
    world.Frames(5);
    world.Push(cancel);
    world.Frames(30);
    engine::Json paused = RunTrace::Sample(e, frame + 37);
    EXPECT_EQ(paused["timeScale"], 0.0) << paused.dump();
    ASSERT_TRUE(paused.contains("menu"));
    EXPECT_EQ(paused["menu"]["page"], 0);
    EXPECT_EQ(paused["menu"]["open"], true);
    EXPECT_EQ(paused["player"]["inMenu"], true) << paused.dump();
    // This line was sampled before Cancel was pushed, so it serves as the counterpart to the open
    // page above.
    EXPECT_EQ(trace.back()["menu"]["open"], false) << "during play the pause page is closed";
}

TEST(RunTrace, WritesEveryNthFrameAndRefusesAPeriodBelowOne)
{
    game::test::TempFolder folder("rs-trace");
    EXPECT_FALSE(RunTrace::Open((folder.Path() / "t.jsonl").string(), 0).Ok());
    // A missing folder is an error for the caller to handle; it is not created on the way.
    EXPECT_FALSE(RunTrace::Open((folder.Path() / "no-such-folder" / "t.jsonl").string(), 1).Ok());
    game::test::TestWorld world;
    auto trace = RunTrace::Open((folder.Path() / "t.jsonl").string(), 4);
    ASSERT_TRUE(trace.Ok());
    for (long frame = 0; frame < 10; ++frame)
    {
        world.Frames();
        // Called after each frame, not just the wanted ones: the trace itself picks out the frames
        // that its period of 4 selects.
        trace.Value()->AfterFrame(world.GetEngine(), frame);
    }
    // Closed before the file is read back, so that no line is still waiting to be written.
    ASSERT_TRUE(trace.Value()->Close().Ok());
    std::ifstream in(folder.Path() / "t.jsonl");
    std::vector<long> frames;
    for (std::string line; std::getline(in, line);)
    {
        // Each line is parsed by itself, which also proves that every sample is a complete JSON
        // document on a single line.
        frames.push_back(engine::Json::parse(line).at("frame").get<long>());
    }
    // Of frames 0 to 9, those divisible by 4 are written, the very first included.
    EXPECT_EQ(frames, (std::vector<long>{0, 4, 8}));
}

} // namespace app
