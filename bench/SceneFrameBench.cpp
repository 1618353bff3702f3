// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/bot/Bot.h"
#include "game/GameComponents.h"
#include "platform/assembly/StandardSystems.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/resources/DataPath.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RunEvents.h"

// Whole frames of real scenes, set up exactly as the headless runner sets them up: every system, the art
// index, the sound library. No input arrives, so the menu idles on its first page and a chapter runs its
// director with the player standing still.
namespace
{
constexpr double kFrameSeconds = 1.0 / 60.0;

std::string BenchPrefsFolder()
{
    return (std::filesystem::temp_directory_path() / "repairshift-scene-bench").string();
}

std::unique_ptr<engine::Engine> MakeEngine(benchmark::State& state)
{
    auto e = std::make_unique<engine::Engine>(engine::DataFolder());
    e->random.Seed(1);
    game::RegisterGameComponents(e->Registry());
    engine::StandardSystemsOptions setup;
    setup.prefsFolder = BenchPrefsFolder();
    if (engine::Status s = engine::InstallStandardSystems(*e, std::move(setup)); !s)
    {
        state.SkipWithError(s.GetError().Message().c_str());
        return nullptr;
    }
    return e;
}

void RunSceneFrames(benchmark::State& state, int scene)
{
    std::unique_ptr<engine::Engine> e = MakeEngine(state);
    if (!e)
    {
        return;
    }
    e->GetSystem<engine::PreferencesSystem>()->Store().SetInt("mode", 1);
    if (engine::Status s = e->LoadSceneNow(scene); !s)
    {
        state.SkipWithError(s.GetError().Message().c_str());
        return;
    }
    // Past the first second: intro animations have settled and start-up work is behind us.
    e->RunFrames(60, kFrameSeconds);
    long frames = 0;
    for (auto _ : state)
    {
        e->Frame(kFrameSeconds);
        // A chapter left alone ends after a few minutes of game time; stay inside one stretch of play.
        if (++frames == 60 * 60)
        {
            state.PauseTiming();
            frames = 0;
            if (engine::Status s = e->LoadSceneNow(scene); !s)
            {
                state.SkipWithError(s.GetError().Message().c_str());
                return;
            }
            e->RunFrames(60, kFrameSeconds);
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = static_cast<double>(e->ObjectCount());
}

/// One frame of chapter 1 (mode 1), nobody at the controls.
void ChapterOneFrame(benchmark::State& state)
{
    RunSceneFrames(state, 1);
}
BENCHMARK(ChapterOneFrame)->Unit(benchmark::kMicrosecond);

/// One frame of the title menu idling on its first page.
void MenuFrame(benchmark::State& state)
{
    RunSceneFrames(state, 0);
}
BENCHMARK(MenuFrame)->Unit(benchmark::kMicrosecond);

/// The spread of frame costs over the first 20 seconds of chapter 1 (the scene's start included), as
/// counters: the median, the 99th percentile and the worst frame, in microseconds, and which frame that was.
void ChapterOneFrameSpread(benchmark::State& state)
{
    std::vector<double> costs;
    int worstFrame = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<engine::Engine> e = MakeEngine(state);
        if (!e)
        {
            return;
        }
        e->GetSystem<engine::PreferencesSystem>()->Store().SetInt("mode", 1);
        if (engine::Status s = e->LoadSceneNow(1); !s)
        {
            state.SkipWithError(s.GetError().Message().c_str());
            return;
        }
        state.ResumeTiming();
        costs.clear();
        for (int frame = 0; frame < 20 * 60; ++frame)
        {
            const auto before = std::chrono::steady_clock::now();
            e->Frame(kFrameSeconds);
            costs.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before).count());
        }
        worstFrame = static_cast<int>(std::max_element(costs.begin(), costs.end()) - costs.begin());
    }
    std::vector<double> sorted = costs;
    std::sort(sorted.begin(), sorted.end());
    state.counters["p50_us"] = sorted[sorted.size() / 2];
    state.counters["p99_us"] = sorted[sorted.size() * 99 / 100];
    state.counters["worst_us"] = sorted.back();
    state.counters["worst_frame"] = worstFrame;
}
BENCHMARK(ChapterOneFrameSpread)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Chapter 1 played by the bot to its outcome, as the runner plays it: the time is the whole run; the
/// counters are the engine's frame costs alone (the bot's own thinking excluded) and the worst frame.
void ChapterOneBotRun(benchmark::State& state)
{
    std::vector<double> costs;
    int worstFrame = 0;
    double gameSeconds = 0.0;
    for (auto _ : state)
    {
        std::unique_ptr<engine::Engine> e = MakeEngine(state);
        if (!e)
        {
            return;
        }
        e->GetSystem<engine::PreferencesSystem>()->Store().SetInt("mode", 1);
        if (engine::Status s = e->LoadSceneNow(1); !s)
        {
            state.SkipWithError(s.GetError().Message().c_str());
            return;
        }
        engine::VirtualInput device(*e->GetSystem<engine::InputSystem>());
        app::Bot bot(*e, device);
        auto& events = *e->GetSystem<engine::RunEvents>();
        costs.clear();
        for (int frame = 0; frame < 600 * 60 && events.Outcome() == "running"; ++frame)
        {
            bot.Step(kFrameSeconds);
            const auto before = std::chrono::steady_clock::now();
            e->Frame(kFrameSeconds);
            costs.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before).count());
        }
        gameSeconds = e->time.time;
        worstFrame = static_cast<int>(std::max_element(costs.begin(), costs.end()) - costs.begin());
    }
    std::vector<double> sorted = costs;
    std::sort(sorted.begin(), sorted.end());
    state.counters["game_s"] = gameSeconds;
    state.counters["p50_us"] = sorted[sorted.size() / 2];
    state.counters["p99_us"] = sorted[sorted.size() * 99 / 100];
    state.counters["worst_us"] = sorted.back();
    state.counters["worst_frame"] = worstFrame;
}
BENCHMARK(ChapterOneBotRun)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Start-up as the runner pays it: all systems, the art index and the sound library, then chapter 1 loaded
/// and its first frame run.
void StartUpToFirstChapterFrame(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::unique_ptr<engine::Engine> e = MakeEngine(state);
        if (!e)
        {
            return;
        }
        if (engine::Status s = e->LoadSceneNow(1); !s)
        {
            state.SkipWithError(s.GetError().Message().c_str());
            return;
        }
        e->Frame(kFrameSeconds);
        benchmark::DoNotOptimize(e->ObjectCount());
    }
}
BENCHMARK(StartUpToFirstChapterFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
