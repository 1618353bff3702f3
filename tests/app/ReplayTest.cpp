// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <array>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/ScriptedInput.h"
#include "app/bot/Bot.h"
#include "platform/core/Json.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RunEvents.h"
#include "player/PlayerScript.h"
#include "support/TestWorld.h"

namespace app
{
namespace
{
using EventList = std::vector<std::tuple<double, int, std::string, std::string, std::string>>;

/// What a run left behind that a replay must repeat exactly.
struct Outcome
{
    EventList events;
    std::string outcome;
    int repairs = 0;
    engine::Vec3 player{};
    double gameTime = 0.0;
};

Outcome Observe(game::test::TestWorld& world)
{
    Outcome o;
    for (const auto& e : world.Events().Events())
    {
        o.events.emplace_back(e.time, e.scene, e.name, e.source, e.detail);
    }
    o.outcome = world.Events().Outcome();
    o.repairs = world.Events().Repairs();
    if (auto* player = world.GetEngine().FindObjectOfType<game::PlayerScript>())
    {
        o.player = player->transform().GetPosition();
    }
    o.gameTime = world.GetEngine().time.time;
    return o;
}

/// A window's frame times are never even: this repeats a jitter of a few milliseconds and one long stall.
double FrameTime(int frame)
{
    static constexpr std::array<double, 7> kTimes = {1.0 / 60, 1.0 / 58, 1.0 / 62, 1.0 / 60,
                                                     1.0 / 45, 1.0 / 61, 1.0 / 60};
    return frame % 500 == 250 ? 0.4 : kTimes[static_cast<std::size_t>(frame) % kTimes.size()];
}

std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Plays a replay file in a fresh world over its own preferences folder; returns what it left.
Outcome Replay(const std::string& text, const game::test::TempFolder& folder,
               std::size_t* framesPlayed = nullptr)
{
    auto parsed = ReplayFile::Parse(text, "replay.jsonl");
    EXPECT_TRUE(parsed.Ok()) << (parsed ? "" : parsed.GetError().Message());
    if (!parsed)
    {
        return {};
    }
    ReplayPlayer player(std::move(parsed.Value()));
    const std::string prefs = (folder.Path() / "replayed").string();
    EXPECT_TRUE(player.WritePrefs(prefs).Ok());
    game::test::WorldOptions options = game::test::WorldOptions::AsTheGame();
    options.prefsFolder = prefs;
    options.seed = static_cast<unsigned>(player.File().seed);
    game::test::TestWorld world(options);
    EXPECT_TRUE(world.GetEngine().LoadSceneNow(player.File().scene).Ok());
    std::size_t frames = 0;
    while (!player.Finished())
    {
        double dt = player.Apply(world.Input(), &world.GetDisplay());
        world.GetEngine().Frame(dt);
        ++frames;
    }
    if (framesPlayed != nullptr)
    {
        *framesPlayed = frames;
    }
    return Observe(world);
}
} // namespace

// The bot plays chapter 1 through the virtual device at uneven frame times with a stall, then the window
// goes to the background for a moment, while a recorder writes the replay; the replay, played in a fresh
// world with nothing but the file, repeats every event at the same time with the same source, and ends with
// the player on the same spot.
TEST(Replay, ABotRunOfChapterOneRepeatsEventForEvent)
{
    game::test::TempFolder folder("rs-replay");
    const std::filesystem::path file = folder.Path() / "replay.jsonl";
    Outcome recorded;
    {
        game::test::WorldOptions options = game::test::WorldOptions::AsTheGame();
        options.prefsFolder = (folder.Path() / "recorded").string();
        options.seed = 29;
        game::test::TestWorld world(options);
        world.Prefs().SetInt("mode", 1);
        ASSERT_TRUE(world.Prefs().Flush().Ok());
        ASSERT_TRUE(world.GetEngine().LoadSceneNow(1).Ok());

        ReplayFile header;
        header.build = "test";
        header.seed = 29;
        header.scene = 1;
        header.prefs = ReadAll(world.Prefs().GetFilePath());
        ASSERT_NE(header.prefs.find("mode"), std::string::npos);
        auto recorder = ReplayRecorder::StartFile(file.string(), header, world.Input());
        ASSERT_TRUE(recorder.Ok()) << recorder.GetError().Message();
        Bot bot(world.GetEngine(), world.Controls());
        int frame = 0;
        for (; frame < 60 * 90 && world.Events().Outcome() == "running"; ++frame)
        {
            double dt = FrameTime(frame);
            bot.Step(dt);
            recorder.Value()->BeginFrame(dt, world.GetDisplay().IsInBackground());
            world.GetEngine().Frame(dt);
            recorder.Value()->EndFrame();
        }
        // A moment in the background after the win: whatever the game makes of it, the replay must see it
        // too.
        for (int i = 0; i < 40; ++i, ++frame)
        {
            world.GetDisplay().SetInBackground(i >= 10 && i < 25);
            recorder.Value()->BeginFrame(FrameTime(frame), world.GetDisplay().IsInBackground());
            world.GetEngine().Frame(FrameTime(frame));
            recorder.Value()->EndFrame();
        }
        recorder.Value()->Finish("window closed");
        recorded = Observe(world);
    }
    // However the bot fares, the shift must have got going for the replay to have something to repeat.
    ASSERT_GE(recorded.repairs, 2) << "the bot repairs generators in chapter 1";
    ASSERT_GT(recorded.events.size(), 30u);

    const std::string text = ReadAll(file);
    Outcome replayed = Replay(text, folder);
    EXPECT_EQ(replayed.outcome, recorded.outcome);
    EXPECT_EQ(replayed.repairs, recorded.repairs);
    EXPECT_EQ(replayed.gameTime, recorded.gameTime);
    EXPECT_EQ(replayed.player, recorded.player);
    ASSERT_EQ(replayed.events.size(), recorded.events.size());
    for (std::size_t i = 0; i < recorded.events.size(); ++i)
    {
        EXPECT_EQ(replayed.events[i], recorded.events[i]) << "event " << i;
    }

    // A run that crashed leaves a file cut anywhere, even inside a line: it plays up to the cut, and what
    // it shows is what the run did up to there.
    std::string cut = text.substr(0, text.size() * 2 / 3);
    cut = cut.substr(0, cut.rfind('\n') + 8);
    std::size_t frames = 0;
    Outcome partial = Replay(cut, folder, &frames);
    EXPECT_GT(frames, 100u);
    ASSERT_LE(partial.events.size(), recorded.events.size());
    EXPECT_FALSE(partial.events.empty());
    for (std::size_t i = 0; i < partial.events.size(); ++i)
    {
        EXPECT_EQ(partial.events[i], recorded.events[i]) << "event " << i;
    }
}

TEST(Replay, RecordsInputBetweenFramesOnlyAndKeepsTheLastFive)
{
    game::test::TempFolder folder("rs-replay-files");
    game::test::TestWorld world;
    engine::InputSystem& input = world.Input();
    ReplayFile header;
    header.seed = 3;
    for (int i = 0; i < 7; ++i)
    {
        folder.Write("replays/replay-20000101-00000" + std::to_string(i) + ".jsonl", "{}");
    }
    // The folder's own files stay, the oldest replays go.
    folder.Write("replays/notes.txt", "mine");
    const std::string replays = folder.String() + "/replays";
    auto recorder = ReplayRecorder::Start(replays, header, input);
    ASSERT_TRUE(recorder.Ok()) << recorder.GetError().Message();
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(replays))
    {
        kept += entry.path().extension() == ".jsonl" ? 1 : 0;
    }
    EXPECT_EQ(kept, ReplayRecorder::kKept);
    EXPECT_TRUE(std::filesystem::exists(replays + "/notes.txt"));
    EXPECT_FALSE(std::filesystem::exists(replays + "/replay-20000101-000000.jsonl"));
    EXPECT_TRUE(std::filesystem::exists(replays + "/replay-20000101-000006.jsonl"));

    engine::VirtualInput& device = world.Controls();
    ASSERT_TRUE(device.Press("<Keyboard>/space").Ok());
    device.TouchDown({100.0f, 200.0f});
    recorder.Value()->BeginFrame(0.02, false);
    // Inside the frame: the game's own doing, not recorded.
    ASSERT_TRUE(device.Press("<Keyboard>/j").Ok());
    recorder.Value()->EndFrame();
    ASSERT_TRUE(device.Release("<Keyboard>/space").Ok());
    world.Input().GetGamepad().ReleaseAll();
    recorder.Value()->BeginFrame(0.03, true);
    recorder.Value()->EndFrame();
    const std::string path = recorder.Value()->GetPath();
    recorder.Value()->Finish("quit");

    auto parsed = ReplayFile::Parse(ReadAll(path), path);
    ASSERT_TRUE(parsed.Ok()) << parsed.GetError().Message();
    const ReplayFile& r = parsed.Value();
    EXPECT_EQ(r.seed, 3u);
    EXPECT_EQ(r.end, "quit");
    ASSERT_EQ(r.frames.size(), 2u);
    EXPECT_EQ(r.frames[0].dt, 0.02);
    // Space, then the touch's position and press (its start position is the screen's own doing).
    ASSERT_EQ(r.frames[0].changes.size(), 3u);
    EXPECT_EQ(ReplayFile::ChangeJson(r.frames[0].changes[0]).dump(), R"(["<Keyboard>/space",1.0])");
    EXPECT_EQ(ReplayFile::ChangeJson(r.frames[0].changes[1]).dump(),
              R"(["<Touchscreen>/primaryTouch/position",100.0,200.0])");
    EXPECT_FALSE(r.frames[0].background.has_value());
    ASSERT_EQ(r.frames[1].changes.size(), 2u) << "j went down inside the frame";
    EXPECT_EQ(ReplayFile::ChangeJson(r.frames[1].changes[0]).dump(), R"(["<Keyboard>/space",0.0])");
    EXPECT_EQ(ReplayFile::ChangeJson(r.frames[1].changes[1]).dump(), R"(["<Gamepad>"])");
    EXPECT_EQ(r.frames[1].background, true);
}

TEST(Replay, BadFilesNameTheLineAndWhy)
{
    const std::string header =
        R"({"format":"repairshift-replay","version":1,"build":"b","seed":1,"scene":0,"prefs":"","displayModes":[],)"
        R"("desktopMode":[1920,1080,60],"window":[1280,720],"fullScreen":false})";
    const std::vector<std::tuple<std::string, std::string, std::string>> bad = {
        {"", "", "empty"},
        {"[0.016]", "line 1", "not a replay file"},
        {R"({"format":"repairshift-replay","version":2})", "line 1", "version 2"},
        {R"({"format":"repairshift-replay","version":1,"seed":1})", "line 1", "header"},
        {header + "\n[-0.01]", "line 2", "frame time"},
        {header + "\n[0.01,[\"<Keyboard>/nokey\",1]]", "line 2", "nokey"},
        {header + "\n[0.01,[\"<Gamepad>/leftStick\",1]]", "line 2", "2 finite numbers"},
        {header + "\n[0.01,[\"<Gamepad>/dpad\",1,0]]", "line 2", "worked out"},
        {header + "\n[0.01,[\"background\",true]]", "line 2", "background"},
        {header + "\n{\"end\":\"quit\"}\n[0.01]", "line 3", "nothing may follow"},
        {header + "\nnot json\n[0.01]", "line 2", "not JSON"},
    };
    for (const auto& [text, where, why] : bad)
    {
        auto parsed = ReplayFile::Parse(text, "r.jsonl");
        ASSERT_FALSE(parsed.Ok()) << text;
        EXPECT_EQ(parsed.GetError().where, where) << text;
        EXPECT_NE(parsed.GetError().Message().find(why), std::string::npos) << parsed.GetError().Message();
    }
    auto good =
        ReplayFile::Parse(header + "\n[0.01,[\"<Mouse>/position\",3.5,4]]\n\n[0.02,[\"<Mouse>\"]]\n", "r");
    ASSERT_TRUE(good.Ok()) << good.GetError().Message();
    EXPECT_EQ(good->frames.size(), 2u);
    EXPECT_EQ(good->frames[0].changes[0].value, (engine::Vec2{3.5f, 4.0f}));
    EXPECT_EQ(good->frames[1].changes[0].control, -1);
    EXPECT_TRUE(good->end.empty()) << "no end line: the run stopped without saying why";
}

} // namespace app
