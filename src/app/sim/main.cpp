// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/ScriptedInput.h"
#ifdef RS_HAS_GAME
#include "app/bot/Bot.h"
#include "game/GameComponents.h"
#include "menus/MenuScript.h"
#endif
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#ifdef RS_HAS_SDL
#include "platform/backend/sdl/SdlApp.h"
#include "platform/backend/sdl/SdlRenderBackend.h"
#endif
#include "platform/assembly/StandardSystems.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/resources/DataPath.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RunEvents.h"

namespace
{
struct Options
{
    int scene = 0;
    std::uint64_t seed = 1;
    int mode = -1;
    double seconds = 0.0;
    long frames = 0;
    double frameTime = 1.0 / 60.0;
    std::string prefsDir;
    std::string inputFile;
    bool bot = false;
    std::vector<std::string> screenshot;
    bool stopOnOutcome = false;
};
} // namespace

int main(int argc, char** argv)
{
    CLI::App cli{
        "repairshift-sim: runs Repair Shift headless at a fixed frame time and prints a JSON report"};
    Options o;
    cli.add_option("--scene", o.scene, "scene number to start in (0 is the menu, 1-13 the chapters)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", o.seed, "seed of the random source");
    cli.add_option("--mode", o.mode, "difficulty mode, stored as preference \"mode\" first")
        ->check(CLI::Range(0, 2));
    auto* secs = cli.add_option("--seconds", o.seconds, "stop after this many seconds of run time")
                     ->check(CLI::PositiveNumber);
    auto* frames =
        cli.add_option("--frames", o.frames, "stop after this many frames")->check(CLI::PositiveNumber);
    secs->excludes(frames);
    cli.add_option("--frame-time", o.frameTime, "real seconds per frame")->check(CLI::Range(0.001, 0.334));
    cli.add_option("--prefs-dir", o.prefsDir, "preferences folder (default: a fresh temporary folder)");
    cli.add_option("--input", o.inputFile, "script of timed input")->check(CLI::ExistingFile);
    cli.add_flag("--bot", o.bot, "let the bot play");
    cli.add_option("--screenshot", o.screenshot, "T FILE: render the frame at game time T to a PNG")
        ->expected(2)
        ->type_name("T FILE");
    cli.add_flag("--stop-on-outcome", o.stopOnOutcome, "stop when the first outcome is decided");
    CLI11_PARSE(cli, argc, argv);
    double shotTime = -1.0;
    if (!o.screenshot.empty())
    {
        char* end = nullptr;
        shotTime = std::strtod(o.screenshot[0].c_str(), &end);
        if (end == nullptr || *end != '\0' || shotTime < 0.0)
        {
            std::cerr << "repairshift-sim: --screenshot wants a time in seconds and a file\n";
            return 2;
        }
    }
#ifndef RS_HAS_SDL
    if (shotTime >= 0.0)
    {
        std::cerr << "repairshift-sim: this build has no renderer for --screenshot\n";
        return 2;
    }
#endif

    if (o.seconds <= 0.0 && o.frames <= 0)
    {
        o.seconds = 60.0;
    }
    // The report is the only thing on standard output; the log goes to standard error.
    engine::Log::SetMinimumLevel(engine::LogLevel::Warn);

    std::string prefsDir = o.prefsDir;
    std::filesystem::path tempPrefs;
    if (prefsDir.empty())
    {
        tempPrefs = std::filesystem::temp_directory_path() /
                    ("repairshift-sim-" + std::to_string(::getpid()) + "-" + std::to_string(o.seed));
        prefsDir = tempPrefs.string();
    }

    auto wallStart = std::chrono::steady_clock::now();
    long frameCount = 0;
    engine::Json report;
    {
        engine::Engine engine(engine::DataFolder());
        engine.random.Seed(o.seed);
        engine::StandardSystemsOptions setup;
        setup.prefsFolder = prefsDir;
#ifdef RS_HAS_SDL
        // Screenshots are drawn by SDL's software renderer into an off-screen frame: no window appears.
        std::unique_ptr<engine::SdlApp> sdl;
        if (shotTime >= 0.0)
        {
            ::setenv("SDL_VIDEODRIVER", "dummy", 0);
            engine::SdlAppConfig config;
            config.vsync = false;
            auto created = engine::SdlApp::Create(config);
            if (!created)
            {
                std::cerr << "repairshift-sim: " << created.GetError().Message() << "\n";
                return 1;
            }
            sdl = std::move(created.Value());
            setup.renderBackend = &sdl->GetRenderBackend();
        }
#endif
        game::RegisterGameComponents(engine.Registry());
        if (engine::Status s = engine::InstallStandardSystems(engine, std::move(setup)); !s)
        {
            std::cerr << "repairshift-sim: " << s.GetError().Message() << "\n";
            return 1;
        }
        auto& events = *engine.GetSystem<engine::RunEvents>();
        if (o.mode >= 0)
        {
            engine.GetSystem<engine::PreferencesSystem>()->Store().SetInt("mode", o.mode);
        }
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
                std::cerr << "repairshift-sim: " << text.GetError().Message() << "\n";
                return 2;
            }
            auto parsed = app::ScriptedInput::Parse(text.Value(), o.inputFile);
            if (!parsed)
            {
                std::cerr << "repairshift-sim: " << parsed.GetError().Message() << "\n";
                return 2;
            }
            script = std::move(parsed.Value());
        }
        engine::VirtualInput device(*engine.GetSystem<engine::InputSystem>());
#ifdef RS_HAS_GAME
        std::optional<app::Bot> bot;
        if (o.bot)
        {
            bot.emplace(engine, device);
        }
#else
        if (o.bot)
        {
            std::cerr << "repairshift-sim: this build has no game for --bot\n";
            return 2;
        }
#endif
        long limitFrames = o.frames > 0 ? o.frames : static_cast<long>(o.seconds / o.frameTime + 0.5);
        for (; frameCount < limitFrames; ++frameCount)
        {
            if (script)
            {
                if (engine::Status s =
                        script->Apply(engine, device, static_cast<double>(frameCount) * o.frameTime);
                    !s)
                {
                    std::cerr << "repairshift-sim: " << o.inputFile << ": " << s.GetError().Message() << "\n";
                    return 2;
                }
            }
#ifdef RS_HAS_GAME
            if (bot)
            {
                bot->Step(o.frameTime);
            }
#endif
            engine.Frame(o.frameTime);
#ifdef RS_HAS_SDL
            if (sdl && shotTime >= 0.0 && engine.time.time + 1e-9 >= shotTime)
            {
                shotTime = -1.0;
                if (engine::Status s = sdl->Screenshot(o.screenshot[1]); !s)
                {
                    std::cerr << "repairshift-sim: " << s.GetError().Message() << "\n";
                    return 1;
                }
            }
#endif
            if (o.stopOnOutcome && events.Outcome() != "running")
            {
                ++frameCount;
                break;
            }
        }
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        report["scene"] = o.scene;
        report["seed"] = o.seed;
        report["frames"] = frameCount;
        report["game_seconds"] = engine.time.time;
        report["wall_seconds"] = wall;
        report["outcome"] = events.Outcome();
        report["repairs"] = events.Repairs();
        engine::Json list = engine::Json::array();
        for (const auto& e : events.Events())
        {
            engine::Json item = {{"t", e.time}, {"scene", e.scene}, {"event", e.name}};
            if (!e.source.empty())
            {
                item["source"] = e.source;
            }
            if (!e.detail.empty())
            {
                item["detail"] = e.detail;
            }
            list.push_back(std::move(item));
        }
        report["events"] = list;
        report["final_scene"] = engine.GetActiveScene();
        // Where the run left the player's progress and the menu, so a run through a chapter's story can be
        // checked from the report alone.
        report["lvl"] = engine.GetSystem<engine::PreferencesSystem>()->Store().GetInt("lvl", 1);
#ifdef RS_HAS_GAME
        if (auto* menu = engine.FindObjectOfType<game::MenuScript>();
            menu != nullptr && engine.GetActiveScene() == 0)
        {
            report["menu_page"] = menu->currentMenu;
            report["menu_index"] = menu->currentIndex;
        }
        if (bot)
        {
            report["bot"] = bot->Report();
        }
#endif
    }
    if (!tempPrefs.empty())
    {
        std::error_code ec;
        std::filesystem::remove_all(tempPrefs, ec);
    }
    std::cout << report.dump() << std::endl;
    return 0;
}
