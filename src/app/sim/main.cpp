// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/FrameCosts.h"
#include "app/ReplayPlayer.h"
#include "app/RunReport.h"
#include "app/RunTrace.h"
#include "app/ScriptedInput.h"
#ifdef RS_HAS_GAME
#include "app/MenuPilot.h"
#include "app/bot/Bot.h"
#include "game/GameComponents.h"
#endif
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#ifdef RS_HAS_SDL
#include "platform/backend/sdl/SdlApp.h"
#include "platform/backend/sdl/SdlRenderBackend.h"
#endif
#include "platform/assembly/StandardSystems.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/display/DisplaySystem.h"
#include "platform/display/HeadlessDisplayBackend.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/resources/DataPath.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RunEvents.h"
#include "platform/time/Time.h"

namespace
{
using Clock = std::chrono::steady_clock;

/// Exit status of a command line the runner cannot run (a bad option or value).
constexpr int kUsageError = 2;

// The command line as parsed, before main resolves it. Zero seconds or frames, mode -1 and empty
// strings mean "not given", which works because the option checks refuse zero limits and negative
// modes.
struct Options
{
    int scene = 0;
    std::string seed = "1";
    int mode = -1;
    double seconds = 0.0;
    long frames = 0;
    double frameTime = 1.0 / 60.0;
    std::string prefsDir;
    std::string inputFile;
    bool bot = false;
    bool wholeRun = false;
    // A flat list of alternating times and files, for example {"1.5", "a.png", "3", "b.png"}; main
    // turns it into Shot entries.
    std::vector<std::string> screenshot;
    bool stopOnOutcome = false;
    std::string traceFile;
    long traceEvery = 1;
    std::string replayFile;
};

// One requested picture. The time is game time, not run time, and taken is set once the file has
// been saved, so that main can report the shots the run did not reach.
struct Shot
{
    double time = 0.0;
    std::string file;
    bool taken = false;
};

/// Rejects NaN and infinities, which the range checks let through.
const CLI::Validator kFinite(
    [](std::string& value)
    {
        char* end = nullptr;
        double d = std::strtod(value.c_str(), &end);
        // An empty string is how a CLI11 validator accepts a value. Text that strtod cannot read
        // to its end, such as "1.5x", is refused along with nan and inf.
        return end != nullptr && *end == '\0' && std::isfinite(d) ? std::string()
                                                                  : "'" + value + "' is not a finite number";
    },
    "FINITE");

// Returns the exit status as well as printing, so that main can report and leave in one statement:
// return Usage(...).
int Usage(const std::string& why)
{
    std::cerr << "repairshift-sim: " << why << "\n";
    return kUsageError;
}

/// A seed is a whole number from 0 to 2^64-1 written in decimal digits; "-1" must not wrap to 2^64-1.
std::optional<std::uint64_t> ParseSeed(const std::string& text)
{
    // 20 digits is the length of 2^64-1, so the length test alone still lets some larger numbers
    // through; the ERANGE test below catches those, for example 18446744073709551616.
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
    {
        return std::nullopt;
    }
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // make a good seed look bad.
    errno = 0;
    unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE)
    {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(v);
}

/// The game time a frame of frameTime real seconds will reach, worked out as the engine's clock does.
double NextGameTime(const engine::Engine& engine, double frameTime)
{
    // At game time 2.0, with 1/60 s frames and a time scale of 0.5, the result is about 2.00833.
    // With a time scale of 0 it stays at 2.0. The clamp must match the engine's, or the screenshot
    // test in main would pick the wrong frame.
    return engine.time.time + std::clamp(frameTime, 0.0, engine::Time::kMaxFrameTime) * engine.time.timeScale;
}
} // namespace

// Settles the whole run first (seed, shots, replay, frame limit, preferences folder), then builds
// an engine in its own block, steps it frame by frame with input from a replay, script or bot, and
// prints the report once the engine is gone. Status 2 means a request that cannot be run,
// including a script error during play; 1 means a failure while starting or running, or output
// that could not be produced.
int main(int argc, char** argv)
{
    const Clock::time_point processStart = Clock::now();
    CLI::App cli{
        "repairshift-sim: runs Repair Shift headless at a fixed frame time and prints a JSON report"};
    Options o;
    auto* sceneOpt =
        cli.add_option("--scene", o.scene, "scene number to start in (0 is the menu, 1-13 the chapters)")
            ->check(CLI::NonNegativeNumber);
    auto* seedOpt = cli.add_option("--seed", o.seed, "seed of the random source, 0 to 18446744073709551615");
    auto* modeOpt = cli.add_option("--mode", o.mode, "difficulty mode, stored as preference \"mode\" first")
                        ->check(CLI::Range(0, 2));
    auto* secs = cli.add_option("--seconds", o.seconds, "stop after this many seconds of run time")
                     ->check(kFinite & CLI::PositiveNumber);
    auto* frames =
        cli.add_option("--frames", o.frames, "stop after this many frames")->check(CLI::PositiveNumber);
    secs->excludes(frames);
    auto* frameTimeOpt = cli.add_option("--frame-time", o.frameTime, "real seconds per frame")
                             ->check(kFinite & CLI::Range(0.001, 0.334));
    auto* prefsOpt =
        cli.add_option("--prefs-dir", o.prefsDir, "preferences folder (default: a fresh temporary folder)");
    auto* inputOpt =
        cli.add_option("--input", o.inputFile, "script of timed input")->check(CLI::ExistingFile);
    auto* botOpt = cli.add_flag("--bot", o.bot, "let the bot play");
    cli.add_flag(
           "--whole-run", o.wholeRun,
           "with --bot, go through the title menu too: start the shift, take each chapter the chapter page "
           "offers next in the mode the difficulty page highlights, roll the end credits from the last page; "
           "the run ends on the title page after the credits")
        ->needs(botOpt);
    // Each use takes exactly two values, and take_all joins repeated uses into one list. Extra
    // arguments are off so that one use cannot swallow the words after its file name.
    cli.add_option("--screenshot", o.screenshot,
                   "T FILE: render the frame at game time T to a PNG; may be given several times")
        ->expected(2)
        ->take_all()
        ->type_name("T FILE")
        ->allow_extra_args(false);
    cli.add_flag("--stop-on-outcome", o.stopOnOutcome, "stop when the first outcome is decided");
    auto* traceOpt =
        cli.add_option("--trace", o.traceFile, "write a JSON line of the world every N frames here");
    cli.add_option("--trace-every", o.traceEvery, "frames between trace lines (default 1)")
        ->check(CLI::PositiveNumber)
        ->needs(traceOpt);
    auto* replayOpt = cli.add_option("--replay", o.replayFile, "play back a replay recorded by the game")
                          ->check(CLI::ExistingFile);
    // A replay brings its own scene, seed, preferences, frame times and input, so options that set
    // any of these are refused beside it. --seconds and --frames stay allowed, as a way to stop
    // playback early.
    for (CLI::Option* other : {sceneOpt, seedOpt, modeOpt, frameTimeOpt, prefsOpt, inputOpt, botOpt})
    {
        replayOpt->excludes(other);
    }
    try
    {
        cli.parse(argc, argv);
    }
    catch (const CLI::CallForHelp& e)
    {
        // Caught before ParseError, its base class in CLI11, so that asking for help does not
        // count as a usage error.
        return cli.exit(e);
    }
    catch (const CLI::ParseError& e)
    {
        cli.exit(e);
        return kUsageError;
    }
    // The default "1" goes through the same parser as a given seed, so later code has one value to
    // use.
    std::optional<std::uint64_t> seed = ParseSeed(o.seed);
    if (!seed)
    {
        return Usage("--seed wants a whole number from 0 to 18446744073709551615, not '" + o.seed + "'");
    }
    // --screenshot T FILE pairs, in any number.
    std::vector<Shot> shots;
    if (o.screenshot.size() % 2 != 0)
    {
        return Usage("--screenshot wants a time in seconds and a file");
    }
    for (std::size_t i = 0; i < o.screenshot.size(); i += 2)
    {
        char* end = nullptr;
        double t = std::strtod(o.screenshot[i].c_str(), &end);
        // The whole text must be a finite number of 0 or more: "2s", "nan" and "-1" are all
        // refused, as is an empty file name.
        if (end == nullptr || *end != '\0' || !std::isfinite(t) || t < 0.0 || o.screenshot[i + 1].empty())
        {
            return Usage("--screenshot wants a time in seconds and a file, not '" + o.screenshot[i] + " " +
                         o.screenshot[i + 1] + "'");
        }
        shots.push_back({t, o.screenshot[i + 1]});
    }
    // The frame loop walks the shots with an index that only moves forward, so they must be in
    // time order. The stable sort keeps shots with equal times in command-line order.
    std::stable_sort(shots.begin(), shots.end(),
                     [](const Shot& a, const Shot& b) { return a.time < b.time; });
#ifndef RS_HAS_SDL
    if (!shots.empty())
    {
        return Usage("this build has no renderer for --screenshot");
    }
#endif
#ifndef RS_HAS_GAME
    if (o.bot)
    {
        return Usage("this build has no game for --bot");
    }
#endif

    std::optional<app::ReplayPlayer> replay;
    if (!o.replayFile.empty())
    {
        auto loaded = app::ReplayPlayer::Load(o.replayFile);
        if (!loaded)
        {
            return Usage(loaded.GetError().Message());
        }
        replay.emplace(std::move(loaded.Value()));
        // Nothing the user gave is overwritten here, since --scene and --seed are excluded beside
        // --replay.
        o.scene = replay->File().scene;
        seed = replay->File().seed;
        // A different build is only worth a warning: the replay is still played.
        if (replay->File().build != RS_BUILD_ID)
        {
            std::cerr << "repairshift-sim: warning: the replay was recorded by build " << replay->File().build
                      << ", this is " << RS_BUILD_ID << "; it may play out differently\n";
        }
    }
    // With no limit given, a normal run lasts 60 s of run time, while a replay runs for its
    // recorded length.
    if (o.seconds <= 0.0 && o.frames <= 0 && !replay)
    {
        o.seconds = 60.0;
    }
    // Adding 0.5 before the cast rounds to the nearest frame: 1 s at 0.15 s per frame is 6.67,
    // which becomes 7 frames. A time below half a frame gives 0, and the loop then runs no frames.
    long limitFrames = o.frames > 0 ? o.frames : static_cast<long>(o.seconds / o.frameTime + 0.5);
    if (replay)
    {
        auto recorded = static_cast<long>(replay->FrameCount());
        // A limit can shorten a replay but not extend it. For 500 recorded frames, --seconds 5 at
        // the default 1/60 s plays 300, while --frames 900 plays 500.
        limitFrames = o.frames > 0 || o.seconds > 0.0 ? std::min(limitFrames, recorded) : recorded;
    }
    else
    {
        // Game time never runs ahead of run time, so a shot after the run's end can never be taken.
        double runSeconds = static_cast<double>(limitFrames) * o.frameTime;
        for (const Shot& s : shots)
        {
            // 300 frames of 1/60 s last 5 s, so a shot at 5 passes and one at 5.1 is refused. The
            // 1e-9 absorbs rounding in the product. Replays skip this test because their frame
            // times come from the recording; shots they miss are reported after the run.
            if (s.time > runSeconds + 1e-9)
            {
                std::ostringstream why;
                why << "--screenshot at " << s.time << " s: the run lasts only " << runSeconds << " s";
                return Usage(why.str());
            }
        }
    }
    // The report is the only thing on standard output; the log goes to standard error.
    engine::Log::SetMinimumLevel(engine::LogLevel::Warn);

    std::string prefsDir = o.prefsDir;
    std::filesystem::path tempPrefs;
    if (prefsDir.empty())
    {
        // The process id keeps runs going on at the same time apart. tempPrefs stays empty when
        // the user names a folder, and the later steps use that to tell whether the folder is the
        // run's own to delete.
        tempPrefs = std::filesystem::temp_directory_path() /
                    ("repairshift-sim-" + std::to_string(::getpid()) + "-" + std::to_string(*seed));
        prefsDir = tempPrefs.string();
        std::error_code ec;
        // Clears what an earlier process with the same id and seed may have left, so that the run
        // does not start from old preferences. The error code version does not throw when removal
        // fails.
        std::filesystem::remove_all(tempPrefs, ec);
    }
    // A replay starts from the preferences the recorded run started from.
    if (replay)
    {
        // Done before the systems are installed, so that the recorded preferences are already in
        // the folder when the engine is given it.
        if (engine::Status s = replay->WritePrefs(prefsDir); !s)
        {
            std::cerr << "repairshift-sim: " << s.GetError().Message() << "\n";
            return 1;
        }
    }

    long frameCount = 0;
    int status = 0;
    // Filled inside the engine's block, because building it reads the engine, but printed after
    // the engine and the temporary folder are gone.
    engine::Json report;
    {
        engine::Engine engine(engine::DataFolder());
        engine.random.Seed(*seed);
        engine::StandardSystemsOptions setup;
        setup.prefsFolder = prefsDir;
        // Held by its concrete type at first, because SetUpDisplay needs the headless backend
        // itself; after the move into setup this pointer is empty.
        auto headless = std::make_unique<engine::HeadlessDisplayBackend>();
        if (replay)
        {
            replay->SetUpDisplay(*headless);
        }
        setup.display = std::move(headless);
#ifdef RS_HAS_SDL
        // Screenshots are drawn by SDL's software renderer into an off-screen frame: no window appears. The
        // renderer is handed only the frames asked for; every other frame builds its draw list alone.
        std::unique_ptr<engine::SdlApp> sdl;
        // SDL is started only when a picture is wanted, so sdl stays null in other runs. The 0
        // passed to setenv keeps an SDL_VIDEODRIVER that is already set in the environment.
        if (!shots.empty())
        {
            ::setenv("SDL_VIDEODRIVER", "dummy", 0);
            engine::SdlAppConfig config;
            // Nothing is shown on a screen, so a drawn frame should not wait for a display
            // refresh.
            config.vsync = false;
            auto created = engine::SdlApp::Create(config);
            if (!created)
            {
                std::cerr << "repairshift-sim: " << created.GetError().Message() << "\n";
                return 1;
            }
            sdl = std::move(created.Value());
        }
#endif
#ifdef RS_HAS_GAME
        game::RegisterGameComponents(engine.Registry());
#endif
        if (engine::Status s = engine::InstallStandardSystems(engine, std::move(setup)); !s)
        {
            std::cerr << "repairshift-sim: " << s.GetError().Message() << "\n";
            return 1;
        }
        auto& events = *engine.GetSystem<engine::RunEvents>();
        auto& input = *engine.GetSystem<engine::InputSystem>();
        engine::Display& display = engine.GetSystem<engine::DisplaySystem>()->GetDisplay();
        auto* renderer = engine.GetSystem<engine::RenderSystem>();
        // Nobody sees or hears a headless run: only the frames handed to the screenshot renderer build a draw
        // list, and the sound advances every voice as mixing would without making the samples.
        if (renderer != nullptr)
        {
            renderer->SetBuildWithoutBackend(false);
        }
        if (auto* audio = engine.GetSystem<engine::AudioSystem>())
        {
            audio->GetNullOutput().SetSilent(true);
        }
        if (!tempPrefs.empty())
        {
            // The run's own folder goes when the run ends: its saves need no syncs (a few milliseconds of
            // start-up on a busy disk).
            engine.GetSystem<engine::PreferencesSystem>()->Store().SetDurable(false);
        }
        if (o.mode >= 0)
        {
            // Saved now, as part of start-up: left to the store's end-of-frame save it is written, with its
            // file syncs, inside the first frame, the slowest frame of a run by far. A failed save stays
            // pending (the store logs it) and is tried again after each frame, as before.
            engine::Preferences& store = engine.GetSystem<engine::PreferencesSystem>()->Store();
            store.SetInt("mode", o.mode);
            (void)store.Flush();
        }
        // The scene is loaded after the mode has been stored, so its start-up code can already
        // read the chosen difficulty.
        engine::Status loaded = engine.LoadSceneNow(o.scene);
        if (!loaded)
        {
            std::cerr << "repairshift-sim: " << loaded.GetError().Message() << "\n";
            return 1;
        }
        std::optional<app::ScriptedInput> script;
        if (!o.inputFile.empty())
        {
            engine::Result<std::string> text = engine::ReadTextFile(o.inputFile);
            if (!text)
            {
                return Usage(text.GetError().Message());
            }
            auto parsed = app::ScriptedInput::Parse(text.Value(), o.inputFile);
            if (!parsed)
            {
                return Usage(parsed.GetError().Message());
            }
            script = std::move(parsed.Value());
        }
        std::unique_ptr<app::RunTrace> trace;
        if (!o.traceFile.empty())
        {
            auto opened = app::RunTrace::Open(o.traceFile, o.traceEvery);
            if (!opened)
            {
                return Usage(opened.GetError().Message());
            }
            trace = std::move(opened.Value());
        }
        // The script, the bot and the menu pilot all send their input through this one device.
        engine::VirtualInput device(input);
#ifdef RS_HAS_GAME
        std::optional<app::Bot> bot;
        std::optional<app::MenuPilot> pilot;
        if (o.bot)
        {
            bot.emplace(engine, device);
        }
        // --whole-run needs --bot, so a pilot exists only alongside a bot: the pilot takes the
        // menus and the bot plays.
        if (o.wholeRun)
        {
            pilot.emplace(engine, device);
        }
#endif
        app::FrameCosts costs;
        // The cap keeps a huge --frames value from reserving a matching amount of memory up front.
        // It limits only the reservation; the loop still runs to limitFrames.
        costs.Reserve(static_cast<std::size_t>(std::min(limitFrames, 10'000'000L)));
        // Assumes that the limit will end the run; an earlier end, or a replay played to its last
        // frame, replaces this below.
        std::string endedBy = o.frames > 0 ? "frames" : "seconds";
        std::size_t nextShot = 0;
        const Clock::time_point firstFrame = Clock::now();
        // After the loop frameCount must hold the number of frames completed. A break skips the
        // loop's own increment, so each early exit below adds the current frame itself.
        for (; frameCount < limitFrames; ++frameCount)
        {
            double frameTime = o.frameTime;
            if (replay)
            {
                // Applies the next recorded frame to the input and the display and returns the
                // frame time to use, so a replay steps by its recorded times and not by
                // --frame-time.
                frameTime = replay->Apply(input, &display);
            }
            if (script)
            {
                // The script is timed by run time, so frame 0 is at 0 s and frame 90 at 1.5 s by
                // default. Multiplying instead of adding up keeps rounding errors from growing. An
                // error here ends the run without a report.
                if (engine::Status s =
                        script->Apply(engine, device, static_cast<double>(frameCount) * o.frameTime);
                    !s)
                {
                    std::cerr << "repairshift-sim: " << o.inputFile << ": " << s.GetError().Message() << "\n";
                    return kUsageError;
                }
            }
#ifdef RS_HAS_GAME
            // The bot and the pilot act before engine.Frame, so that the frame below runs with the
            // input they have just given.
            if (bot)
            {
                bot->Step(frameTime);
            }
            if (pilot)
            {
                pilot->Step(frameTime);
            }
#endif
            // The renderer must be attached before the frame is drawn, so the time the frame will
            // reach is predicted. At game time 0.98333 with 1/60 s frames, the prediction is 1.0
            // and a shot at 1.0 is due now; the 1e-9 keeps rounding from putting it off by a
            // frame.
            bool shoot =
                nextShot < shots.size() && NextGameTime(engine, frameTime) + 1e-9 >= shots[nextShot].time;
#ifdef RS_HAS_SDL
            if (shoot && renderer != nullptr)
            {
                renderer->SetBackend(&sdl->GetRenderBackend());
            }
#endif
            // Only engine.Frame is timed: replay, script, bot and trace work stay out of the cost.
            // A screenshot frame does include its drawing. The game time passed along is the one
            // reached after the frame.
            Clock::time_point before = Clock::now();
            engine.Frame(frameTime);
            costs.Add(std::chrono::duration<double>(Clock::now() - before).count(), engine.time.time);
#ifdef RS_HAS_SDL
            if (shoot && renderer != nullptr)
            {
                // Detached at once so that later frames are not drawn. It also matters for
                // lifetime: sdl is declared after the engine and so is destroyed first, and must
                // not leave the render system pointing at its backend.
                renderer->SetBackend(nullptr);
                // Every shot this frame reached is this frame's picture.
                for (; nextShot < shots.size() && engine.time.time + 1e-9 >= shots[nextShot].time; ++nextShot)
                {
                    // Shots at 0.99 and 1.0 both belong to the frame that goes from 0.98333 to
                    // 1.0, so both files get the same picture. The loop tests the time really
                    // reached, so a shot that was predicted but not reached stays pending.
                    if (engine::Status s = sdl->Screenshot(shots[nextShot].file); !s)
                    {
                        std::cerr << "repairshift-sim: " << s.GetError().Message() << "\n";
                        return 1;
                    }
                    shots[nextShot].taken = true;
                }
            }
#endif
            if (trace)
            {
                // Called before the exit tests, so the frame that ends the run is passed to the
                // trace too.
                trace->AfterFrame(engine, frameCount);
            }
            if (display.IsQuitRequested())
            {
                // The game asked to close, as a player closing the window would: the run ends here.
                ++frameCount;
                endedBy = "quit";
                break;
            }
            // Any outcome other than "running" counts as decided, whether won or lost.
            if (o.stopOnOutcome && events.Outcome() != "running")
            {
                ++frameCount;
                endedBy = "outcome";
                break;
            }
#ifdef RS_HAS_GAME
            if (pilot && pilot->Finished())
            {
                ++frameCount;
                // The pilot supplies its own reason, which goes into the report unchanged.
                endedBy = pilot->Why();
                break;
            }
#endif
        }
        const Clock::time_point end = Clock::now();
        // A replay played to its last frame reports the reason stored in the recording. One cut
        // short, say after 300 of 500 frames, keeps "frames" or "seconds", and a quit or outcome
        // seen during playback is kept as well.
        if (replay && frameCount == static_cast<long>(replay->FrameCount()) && endedBy != "quit" &&
            endedBy != "outcome")
        {
            endedBy = replay->File().end.empty() ? "replay end (the recording stops without an end line)"
                                                 : replay->File().end;
        }
        if (trace)
        {
            // A trace that fails to close makes the status 1, but the report is still printed.
            if (engine::Status s = trace->Close(); !s)
            {
                std::cerr << "repairshift-sim: " << s.GetError().Message() << "\n";
                status = 1;
            }
        }
        // A shot can be missed when the run ends early, or when slowed or paused game time falls
        // behind run time. Each one is named and sets the status to 1, without holding back the
        // report.
        for (const Shot& s : shots)
        {
            if (!s.taken)
            {
                std::cerr << "repairshift-sim: the run never reached game time " << s.time
                          << " s for the screenshot " << s.file << " (it ended at " << engine.time.time
                          << " s)\n";
                status = 1;
            }
        }
        app::RunReport run;
        run.scene = o.scene;
        run.seed = *seed;
        run.frames = frameCount;
        // Uses the time taken right after the loop, so closing the trace and building the report
        // are not counted.
        run.wallSeconds = std::chrono::duration<double>(end - processStart).count();
        run.endedBy = endedBy;
        // Milliseconds to two decimals: 0.0567891 s becomes 5678.91, then 5679, then 56.79 ms. It
        // covers everything from process start to the first frame, scene load included.
        run.startupMs =
            std::round(std::chrono::duration<double>(firstFrame - processStart).count() * 1e5) / 100.0;
        run.frameCost = costs.Summary();
        report = run.ToJson(engine);
#ifdef RS_HAS_GAME
        // The bot lives in the engine's block, so its part of the report has to be added before
        // that block ends.
        if (bot)
        {
            report["bot"] = bot->Report();
        }
#endif
    }
    // Waits until the engine is destroyed, so that nothing it still does with its preferences can
    // bring the folder back. A folder named with --prefs-dir is left in place.
    if (!tempPrefs.empty())
    {
        std::error_code ec;
        std::filesystem::remove_all(tempPrefs, ec);
    }
    std::cout << report.dump() << std::endl;
    return status;
}
