// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include <CLI/CLI.hpp>

#include "app/FrameCosts.h"
#include "app/ReplayRecorder.h"
#include "app/RunReport.h"
#include "app/ScriptedInput.h"
#include "app/game/FrameTimeOverlay.h"
#include "app/game/TitleCard.h"
#include "game/GameComponents.h"
#include "platform/assembly/StandardSystems.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/sdl/SdlApp.h"
#include "platform/backend/sdl/SdlDisplayBackend.h"
#include "platform/backend/sdl/SdlRenderBackend.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/display/DisplaySystem.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/resources/DataPath.h"
#include "platform/scene/Engine.h"

namespace
{
using Clock = std::chrono::steady_clock;

/// The run's description for its replay: everything a headless run needs to start where this one did.
app::ReplayFile ReplayHeader(engine::Engine& engine, std::uint64_t seed, int scene)
{
    // The scene has been loaded and any --mode stored by the time main calls this, and no frame
    // has run yet, so the header describes the state that frame 0 starts from.
    app::ReplayFile header;
    header.build = RS_BUILD_ID;
    header.seed = seed;
    header.scene = scene;
    engine::Preferences& prefs = engine.GetSystem<engine::PreferencesSystem>()->Store();
    // Written now, so the file holds what the run starts from (a --mode given on the command line too).
    if (engine::Status s = prefs.Flush(); !s)
    {
        engine::Log::Warn("replay", s.GetError().Message());
    }
    // Neither a failed flush nor an unreadable file stops the recording: the header then simply
    // keeps its default preferences text.
    if (auto text = engine::ReadTextFile(prefs.GetFilePath()))
    {
        header.prefs = text.Value();
    }
    // Read from the live display rather than from the preferences, so the header holds the window
    // as it really came out.
    engine::Display& display = engine.GetSystem<engine::DisplaySystem>()->GetDisplay();
    header.displayModes = display.GetSupportedModes();
    header.desktopMode = display.GetCurrentMode();
    engine::WindowSize size = display.GetResolution();
    header.windowWidth = size.width;
    header.windowHeight = size.height;
    header.fullScreen = display.IsFullScreen();
    return header;
}
} // namespace

// Runs in stages: read the command line, open the window, install the engine's systems, load a
// scene or the title card, run the frame loop, then write the report and shut down. Bad options
// and bad input scripts return 2, while failures to start, load, take the screenshot or write the
// report return 1. Each stage relies on the one before it, so their order matters.
int main(int argc, char** argv)
{
    // Taken before anything else, so the report's start-up and wall times include option parsing
    // and window creation.
    const Clock::time_point processStart = Clock::now();
    CLI::App cli{"repairshift: Repair Shift, in a window"};
    std::string screenshot;
    int screenshotFrame = 60;
    // 0 means no limit. The option's check refuses 0 and below, so 0 here can only mean that
    // --frames was not given.
    int quitAfter = 0;
    bool titleCard = false;
    int scene = 0;
    // -1 means no --mode was given. The option itself accepts only 0 to 2, so the later test for
    // mode >= 0 tells the two apart.
    int mode = -1;
    std::string seedText;
    std::string inputFile;
    std::string reportFile;
    bool noReplay = false;
    cli.add_option("--screenshot", screenshot, "save a PNG of one frame to this file, then quit");
    cli.add_option("--screenshot-frame", screenshotFrame, "the frame the screenshot is taken at")
        ->check(CLI::PositiveNumber);
    cli.add_option("--frames", quitAfter, "quit after this many frames")->check(CLI::PositiveNumber);
    // The pointer is kept so that --scene can exclude the flag; the parser refuses a command line
    // with both.
    auto* card = cli.add_flag("--title-card", titleCard, "show the title card instead of scene 0");
    // Developer options, the same as the headless runner's.
    cli.add_option("--scene", scene, "start in this scene instead of the title menu (1-13 are the chapters)")
        ->check(CLI::NonNegativeNumber)
        ->excludes(card);
    cli.add_option("--mode", mode, "difficulty mode, stored as preference \"mode\" first")
        ->check(CLI::Range(0, 2));
    cli.add_option("--seed", seedText, "seed of the random source (default: a fresh one each run)");
    cli.add_option("--input", inputFile, "play a script of timed input, as the headless runner does")
        ->check(CLI::ExistingFile);
    cli.add_option("--report", reportFile,
                   "write the headless runner's JSON report of the run here at the end");
    cli.add_flag("--no-replay", noReplay, "do not record this run's replay");
    try
    {
        cli.parse(argc, argv);
    }
    catch (const CLI::CallForHelp& e)
    {
        // CLI11 derives CallForHelp from ParseError, so it has to be caught first; otherwise
        // asking for help would end with status 2.
        return cli.exit(e);
    }
    catch (const CLI::ParseError& e)
    {
        // exit() prints the message, but its own return value is dropped so that a bad command
        // line gives 2 whatever the parse error was.
        cli.exit(e);
        return 2;
    }
    std::uint64_t seed = std::random_device{}();
    if (!seedText.empty())
    {
        // The largest 19-digit number, 9999999999999999999, is below 2^64, so stoull cannot
        // overflow here. Allowing digits only also keeps out signs and spaces, which stoull would
        // accept.
        if (seedText.size() > 19 || seedText.find_first_not_of("0123456789") != std::string::npos)
        {
            std::cerr << "repairshift: --seed wants a whole number of at most 19 digits, not '" << seedText
                      << "'\n";
            return 2;
        }
        seed = std::stoull(seedText);
    }
    std::optional<app::ScriptedInput> script;
    if (!inputFile.empty())
    {
        engine::Result<std::string> text = engine::ReadTextFile(inputFile);
        // A read error is wrapped in the same Result type as a parse error, so the one test below
        // handles both. This happens before the window is created, so a bad script ends the run
        // without one appearing.
        auto parsed = text ? app::ScriptedInput::Parse(text.Value(), inputFile)
                           : engine::Result<app::ScriptedInput>(text.GetError());
        if (!parsed)
        {
            std::cerr << "repairshift: " << parsed.GetError().Message() << "\n";
            return 2;
        }
        script = std::move(parsed.Value());
    }

    engine::SdlAppConfig appConfig;
    {
        // The pages decode while the window and its renderer are set up; the engine reads the index again.
        engine::SpriteLibrary art;
        if (art.LoadIndex(engine::StandardSystemsOptions::BuiltArtIndex()))
        {
            // An index that fails to load is not an error here: atlasPages keeps its default and
            // the window is created all the same.
            appConfig.atlasPages = art.GetAtlasPaths();
        }
    }
    auto created = engine::SdlApp::Create(appConfig);
    if (!created)
    {
        std::cerr << "repairshift: " << created.GetError().Message() << "\n";
        return 1;
    }
    std::unique_ptr<engine::SdlApp> sdl = std::move(created.Value());
    // Wraps the SDL renderer and is handed to the engine in its place. It is declared after sdl
    // and before the engine's block, so it outlives the engine that points to it and goes before
    // the renderer it refers to.
    app::FrameTimeOverlay overlay(sdl->GetRenderBackend());

    // Declared outside the engine's block so that a failure inside can be noted, the normal
    // shutdown can still run, and the value can be returned after the engine is destroyed.
    int status = 0;
    {
        engine::Engine engine(engine::DataFolder());
        engine.random.Seed(seed);
        engine::StandardSystemsOptions setup;
        auto prefsFolder = engine::Preferences::DefaultFolder();
        // Without a default folder the run falls back to the system's temporary folder, so
        // preferences and replays still have a place to go.
        setup.prefsFolder =
            prefsFolder ? prefsFolder.Value() : std::filesystem::temp_directory_path().string();
        // Worked out now because setup is moved into InstallStandardSystems below and its strings
        // cannot be relied on afterwards.
        const std::string replayFolder = (std::filesystem::path(setup.prefsFolder) / "replays").string();
        setup.display = sdl->CreateDisplayBackend();
        setup.renderBackend = &overlay;
        setup.audioDevice = true;
        game::RegisterGameComponents(engine.Registry());
        if (engine::Status s = engine::InstallStandardSystems(engine, std::move(setup)); !s)
        {
            std::cerr << "repairshift: " << s.GetError().Message() << "\n";
            return 1;
        }
        auto& input = *engine.GetSystem<engine::InputSystem>();
        sdl->AttachInput(input);
        if (engine::Status s = sdl->OpenAudio(*engine.GetSystem<engine::AudioSystem>()); !s)
        {
            // Sound is optional: a device that does not open costs only a warning, and the
            // device-driven mode requested through setup.audioDevice is turned off again.
            engine::Log::Warn("app", s.GetError().Message() + "; the game runs silent");
            engine.GetSystem<engine::AudioSystem>()->SetDeviceDriven(false);
        }
        engine::Display& display = engine.GetSystem<engine::DisplaySystem>()->GetDisplay();
        // This comes before the scene load and before ReplayHeader, so both the scene and the
        // replay's copy of the preferences see the new mode.
        if (mode >= 0)
        {
            // Saved before the first frame, which would otherwise wait for the file syncs.
            engine::Preferences& store = engine.GetSystem<engine::PreferencesSystem>()->Store();
            store.SetInt("mode", mode);
            (void)store.Flush();
        }

        if (!titleCard && engine.SceneCount() > 0)
        {
            // A failed load only sets status: recording and the frame loop are skipped, but the
            // shutdown at the end of the block still runs.
            if (engine::Status s = engine.LoadSceneNow(scene); !s)
            {
                std::cerr << "repairshift: " << s.GetError().Message() << "\n";
                status = 1;
            }
        }
        else
        {
            app::TitleCard::Create(engine);
        }
        // Every run from its first frame, so whatever a player meets can be played again headless.
        std::unique_ptr<app::ReplayRecorder> recorder;
        if (status == 0 && !noReplay && !titleCard)
        {
            auto started = app::ReplayRecorder::Start(replayFolder, ReplayHeader(engine, seed, scene), input);
            if (started)
            {
                recorder = std::move(started.Value());
            }
            else
            {
                // A recorder that cannot start leaves the pointer null, and the later uses test
                // for that, so the game plays on unrecorded.
                engine::Log::Warn("replay", started.GetError().Message() + "; this run is not recorded");
            }
        }
        engine::VirtualInput device(input);
        // Looked up once. A negative index means there is no such control, and the frame callback
        // then leaves the overlay alone.
        const int f3 = input.GetKeyboard().FindControl("f3");
        app::FrameCosts costs;
        std::string endedBy;
        Clock::time_point firstFrame;
        Clock::time_point frameStart;
        if (status == 0)
        {
            // The two callbacks bracket a frame. The second opens it, applying the script, calling
            // BeginFrame and starting the clock; the first closes it, reading the clock, calling
            // EndFrame and checking the limits.
            sdl->Run(
                engine, display,
                [&](int frame)
                {
                    const double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
                    costs.Add(spent);
                    overlay.AddFrame(engine.time.unscaledDeltaTime, spent);
                    if (recorder)
                    {
                        recorder->EndFrame();
                    }
                    if (f3 >= 0 && input.GetKeyboard().GetPressedInFrame(f3))
                    {
                        overlay.Toggle();
                    }
                    // Frames count from 0, so frame + 1 is the number completed: the default of 60
                    // takes the picture when frame is 59. The equality makes it happen once.
                    if (!screenshot.empty() && frame + 1 == screenshotFrame)
                    {
                        if (engine::Status s = sdl->Screenshot(screenshot); !s)
                        {
                            std::cerr << "repairshift: " << s.GetError().Message() << "\n";
                            status = 1;
                        }
                        endedBy = "frames";
                        display.Quit();
                    }
                    // With --frames 100 this quits after frame 99. The quit test leaves endedBy
                    // alone if the game had already asked to close, so that run is reported as
                    // "quit".
                    if (quitAfter > 0 && frame + 1 >= quitAfter && !display.IsQuitRequested())
                    {
                        endedBy = "frames";
                        display.Quit();
                    }
                },
                [&](int frame, double dt)
                {
                    if (frame == 0)
                    {
                        firstFrame = Clock::now();
                    }
                    if (script)
                    {
                        if (engine::Status s = script->Apply(engine, device, engine.time.unscaledTime); !s)
                        {
                            std::cerr << "repairshift: " << inputFile << ": " << s.GetError().Message()
                                      << "\n";
                            // A script that fails is dropped and the run goes on by hand; keeping
                            // it would risk the same error every frame.
                            script.reset();
                        }
                    }
                    if (recorder)
                    {
                        recorder->BeginFrame(dt, display.IsInBackground());
                    }
                    // Taken last, so the work of the script and the recorder above is not counted
                    // in the frame's cost.
                    frameStart = Clock::now();
                });
        }
        if (endedBy.empty())
        {
            // No frame limit gave a reason, so the display tells a requested quit from a loop that
            // ended without one.
            endedBy = display.IsQuitRequested() ? "quit" : "window closed";
        }
        if (recorder)
        {
            recorder->Finish(endedBy);
            std::cerr << "repairshift: replay saved to " << recorder->GetPath() << "\n";
        }
        // Done while the engine still exists, because ToJson reads from it.
        if (!reportFile.empty())
        {
            app::RunReport run;
            run.scene = scene;
            run.seed = seed;
            run.frames = static_cast<long>(costs.Count());
            run.wallSeconds = std::chrono::duration<double>(Clock::now() - processStart).count();
            run.endedBy = endedBy;
            // Seconds times 1e5, rounded and divided by 100, gives milliseconds to two decimals:
            // 0.4123456 s becomes 41234.56, then 41235, then 412.35 ms.
            run.startupMs =
                std::round(std::chrono::duration<double>(firstFrame - processStart).count() * 1e5) / 100.0;
            run.frameCost = costs.Summary();
            std::ofstream out(reportFile);
            out << run.ToJson(engine).dump() << "\n";
            // A file that could not be opened leaves the stream in a failed state, so this one
            // test covers opening as well as writing.
            if (!out)
            {
                std::cerr << "repairshift: cannot write the report to " << reportFile << "\n";
                status = 1;
            }
        }
        // The device and the event feed reach into the engine's systems: stop them first.
        sdl->CloseAudio();
        sdl->DetachInput();
    }
    return status;
}
