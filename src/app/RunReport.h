// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Json.h"

namespace engine
{
class Engine;
class RunEvents;
} // namespace engine

namespace app
{

/// The JSON report of a run, the same from the headless runner and from the game's developer runs: what
/// was asked (scene, seed), how far it went (frames, game and wall seconds, what ended it), what happened
/// (outcome, repairs, every run event with its source), where it left things (the scene, "lvl", the menu
/// page) and what the frames cost.
struct RunReport
{
    int scene = 0;
    std::uint64_t seed = 0;
    long frames = 0;
    double wallSeconds = 0.0;
    /// "frames", "seconds", "outcome", "quit" (the game asked to close, as closing the window does),
    /// "window closed", "replay end".
    std::string endedBy;
    /// From process start to the first frame (engine, content, scene), in milliseconds.
    double startupMs = 0.0;
    /// FrameCosts::Summary() of the simulation's frames alone; null when not measured.
    engine::Json frameCost;

    /// The report of the run so far.
    engine::Json ToJson(engine::Engine& engine) const;
    /// Every event in order: {"t", "scene", "event"} and, when set, "source" and "detail".
    static engine::Json EventsJson(const engine::RunEvents& events);
    /// The report without what differs between two runs of the same input (wall time and frame costs), to
    /// compare a replay with its recording.
    static engine::Json Comparable(engine::Json report);
};

} // namespace app
