// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/RunReport.h"

#include "platform/prefs/PreferencesSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RunEvents.h"
#ifdef RS_HAS_GAME
#include "menus/MenuScript.h"
#endif

namespace app
{

// Turns a finished or running session into one JSON object. ToJson copies the fields the caller
// has filled in, then reads the clock, active scene, run events, preferences and menu from the
// engine at the moment of the call, so it must run while the engine still holds them. A system the
// engine does not have leaves its keys out. EventsJson builds the nested event list, and
// Comparable strips a report down for matching two runs.
engine::Json RunReport::EventsJson(const engine::RunEvents& events)
{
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
    return list;
}

engine::Json RunReport::ToJson(engine::Engine& engine) const
{
    engine::Json report;
    report["scene"] = scene;
    report["seed"] = seed;
    report["frames"] = frames;
    report["game_seconds"] = engine.time.time;
    report["wall_seconds"] = wallSeconds;
    report["ended_by"] = endedBy;
    if (const auto* events = engine.GetSystem<engine::RunEvents>())
    {
        report["outcome"] = events->Outcome();
        report["repairs"] = events->Repairs();
        report["events"] = EventsJson(*events);
    }
    report["final_scene"] = engine.GetActiveScene();
    // Where the run left the player's progress and the menu, so a run through a chapter's story can be
    // checked from the report alone.
    if (auto* prefs = engine.GetSystem<engine::PreferencesSystem>())
    {
        report["lvl"] = prefs->Store().GetInt("lvl", 1);
    }
#ifdef RS_HAS_GAME
    // The menu keys appear only when the run ends in scene 0, even if another scene also holds a
    // MenuScript.
    if (auto* menu = engine.FindObjectOfType<game::MenuScript>();
        menu != nullptr && engine.GetActiveScene() == 0)
    {
        report["menu_page"] = menu->currentMenu;
        report["menu_index"] = menu->currentIndex;
    }
#endif
    report["startup_ms"] = startupMs;
    // An unmeasured cost leaves the key out instead of writing null.
    if (!frameCost.is_null())
    {
        report["frame_cost"] = frameCost;
    }
    return report;
}

// Takes the report by value, so the caller's own copy keeps its keys. "bot" is dropped too,
// although ToJson does not write it.
engine::Json RunReport::Comparable(engine::Json report)
{
    for (const char* key : {"wall_seconds", "startup_ms", "frame_cost", "bot"})
    {
        report.erase(key);
    }
    return report;
}

} // namespace app
