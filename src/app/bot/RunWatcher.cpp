// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/bot/RunWatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/scene/RunEvents.h"
#include "shift/RotationScript.h"
#include "shift/UpscaleAnimatorScript.h"

namespace app
{
namespace
{
/// A seen event this close to a recorded one of the same name and scene is the same event: the watcher
/// sees it at the end of the frame in which the game recorded it.
constexpr double kSameEventSeconds = 0.1;
} // namespace

// The saved counters start at zero with no level attached, so Observe must take a baseline from
// the first level it finds before it can report changes.
RunWatcher::RunWatcher(engine::Engine& owner) : engine(owner) {}

void RunWatcher::Note(std::string name)
{
    seen.push_back({engine.time.unscaledTime, engine.GetActiveScene(), std::move(name)});
}

// Compares the level with the values saved last time and notes each difference, then saves the new
// values for the next call.
void RunWatcher::Observe()
{
    game::RotationScript* d = engine.FindObjectOfType<game::RotationScript>();
    if (d != director.Get())
    {
        // A newly found level only sets the baseline, so what it had already counted or shown
        // yields no events.
        director = d;
        if (d != nullptr)
        {
            repairCount = d->repairCount;
            defectCount = d->defectCount;
            droneState = d->droneState;
            gameEnded = d->gameEnded;
            overlayCommand = d->upscaleAniScript ? d->upscaleAniScript->lastCommand : std::string{};
        }
    }
    if (d == nullptr)
    {
        return;
    }
    // Each step makes its own event: going from 2 to 4 notes two defects with the same time.
    for (; defectCount < d->defectCount; ++defectCount)
    {
        Note("defect");
    }
    for (; repairCount < d->repairCount; ++repairCount)
    {
        // Unlike repairCount, this total is not reset when another level is found.
        ++repairs;
        Note("repair");
    }
    if (d->upscaleAniScript)
    {
        const std::string& command = d->upscaleAniScript->lastCommand;
        // A second drone hit in a row leaves the command unchanged, so the state turning to 1
        // gives it away.
        bool droneHitAgain = d->droneState == 1 && droneState != 1 && command == "droneDeath";
        if ((command != overlayCommand || droneHitAgain) && !command.empty())
        {
            Note(command);
        }
        // Empty commands are saved too, so the same command after a blank is noted again.
        overlayCommand = command;
    }
    droneState = d->droneState;
    if (d->gameEnded && !gameEnded)
    {
        std::string result = d->repairCount >= d->repairGoal ? "victory" : "gameover";
        // The first result stands for the whole run; later endings are only added as events.
        if (outcome == "running")
        {
            outcome = result;
        }
        Note(result);
    }
    gameEnded = d->gameEnded;
}

std::string RunWatcher::Outcome(const engine::RunEvents& recorded) const
{
    return recorded.Outcome() != "running" ? recorded.Outcome() : outcome;
}

// Both sides may count the same repair, so the larger count is taken, not the sum.
int RunWatcher::Repairs(const engine::RunEvents& recorded) const { return std::max(recorded.Repairs(), repairs); }

engine::Json RunWatcher::Events(const engine::RunEvents& recorded) const
{
    std::vector<Event> all;
    for (const auto& e : recorded.Events())
    {
        all.push_back({e.time, e.scene, e.name});
    }
    // Fixed before anything is added, so seen events are compared with recorded ones only; two
    // repairs noted in one frame do not cancel each other.
    std::size_t own = all.size();
    for (const Event& s : seen)
    {
        bool repeat = std::any_of(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(own), [&](const Event& r) {
            return r.name == s.name && r.scene == s.scene && std::fabs(r.time - s.time) <= kSameEventSeconds;
        });
        if (!repeat)
        {
            all.push_back(s);
        }
    }
    // On equal times, recorded events stay ahead of seen ones, and each group keeps its order.
    std::stable_sort(all.begin(), all.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    engine::Json list = engine::Json::array();
    for (const Event& e : all)
    {
        list.push_back({{"t", e.time}, {"scene", e.scene}, {"event", e.name}});
    }
    return list;
}

} // namespace app
