// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "app/RunTrace.h"

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#ifdef RS_HAS_GAME
#include "enemies/AiScript.h"
#include "menus/MenuScript.h"
#include "menus/SubmenuScript.h"
#include "player/PlayerScript.h"
#include "shift/EngineScript.h"
#include "shift/RotationScript.h"
#endif

namespace app
{
namespace
{

/// The part code of a generator slot that wants nothing.
constexpr int kNothingWanted = 10;

// Collects the T components under each root object, in root order. The same vector is handed to
// every call, so this relies on GetComponentsInChildren appending to it. The pointers are borrowed
// from the scene and are for use at once, not for keeping across frames.
template <class T> std::vector<T*> AllOf(engine::Engine& engine, bool includeInactive)
{
    std::vector<T*> found;
    for (engine::GameObject* root : engine.Roots())
    {
        root->GetComponentsInChildren<T>(found, includeInactive);
    }
    return found;
}

// Only x and y go into the trace; z is dropped.
engine::Json Position(const engine::GameObject& object)
{
    engine::Vec3 p = object.transform().GetPosition();
    return {{"x", p.x}, {"y", p.y}};
}

#ifdef RS_HAS_GAME
/// What a player would read off the generator: "working", "breaking" (sparking, not a target yet),
/// "broken" (a target, parts still hidden) or "revealed" (its wanted parts shown).
const char* GeneratorState(const game::EngineScript& gen)
{
    // Both slots must want nothing: {10, 10} is "working", while {3, 10} still has a part
    // outstanding and goes on to the tests below.
    if (gen.want[0] == kNothingWanted && gen.want[1] == kNothingWanted)
    {
        return "working";
    }
    if (gen.wanting)
    {
        return "revealed";
    }
    // The conditional covers the whole "and", so a generator with no collider reads as "breaking",
    // just like one whose collider is disabled.
    return gen.boxCollider && gen.boxCollider->IsEnabled() ? "broken" : "breaking";
}
#endif

} // namespace

// The period is checked before the file is opened, so a bad period leaves an existing trace
// untouched. A period of 0 would make AfterFrame divide by zero. On a failed open the half-built
// trace is freed on return.
engine::Result<std::unique_ptr<RunTrace>> RunTrace::Open(const std::string& path, long every)
{
    if (every < 1)
    {
        return engine::Error{path, "", "the trace period must be at least one frame"};
    }
    // The constructor is private, which std::make_unique could not reach, hence the plain new.
    std::unique_ptr<RunTrace> trace(new RunTrace(path, every));
    trace->out.open(path, std::ios::out | std::ios::trunc);
    if (!trace->out)
    {
        return engine::Error{path, "", "cannot write the trace file"};
    }
    return trace;
}

// Builds the line from scratch on each call and keeps nothing between calls. The clocks and
// hazards are written in every build; the menu, player, drone, generators and enemies need
// RS_HAS_GAME.
engine::Json RunTrace::Sample(engine::Engine& engine, long frame)
{
    engine::Json line = {{"frame", frame},
                         {"time", engine.time.time},
                         {"run", engine.time.unscaledTime},
                         {"timeScale", engine.time.timeScale},
                         {"scene", engine.GetActiveScene()}};
#ifdef RS_HAS_GAME
    if (auto* menu = engine.FindObjectOfType<game::MenuScript>())
    {
        // The page may be null; the menu is then still reported, with "open" false.
        const game::SubmenuScript* page = menu->Page(menu->currentMenu);
        // A page is open while its core is shown; the title menu's pages have no core to hide.
        bool open = page != nullptr && page->gameObject().activeInHierarchy();
        if (page != nullptr && page->submenuCore)
        {
            open = page->submenuCore->activeInHierarchy();
        }
        line["menu"] = {{"page", menu->currentMenu}, {"index", menu->currentIndex}, {"open", open}};
    }
    if (auto* player = engine.FindObjectOfType<game::PlayerScript>())
    {
        engine::Json p = Position(player->gameObject());
        p["hands"] = {player->hand[0], player->hand[1]};
        p["dashing"] = player->dashing;
        p["superDash"] = player->superDash;
        p["inputsBlocked"] = player->inputsBlocked;
        p["inMenu"] = player->inMenu;
        line["player"] = p;
    }
    if (auto* director = engine.FindObjectOfType<game::RotationScript>())
    {
        // 0 ready, 1 down after a hit, 2 away (rebuilding, or for good in mode 2).
        line["drone"] = director->droneState;
        line["repairs"] = director->repairCount;
    }
    engine::Json generators = engine::Json::array();
    // Inactive generators are skipped here, whereas the enemy loop below asks for inactive ones as
    // well, so an enemy that is switched off still has an entry.
    for (game::EngineScript* gen : AllOf<game::EngineScript>(engine, false))
    {
        generators.push_back({{"name", gen->gameObject().name},
                              {"state", GeneratorState(*gen)},
                              {"wants", {gen->want[0], gen->want[1]}},
                              {"timePassed", gen->timePassed},
                              {"requiredTime", gen->requiredTime}});
    }
    if (!generators.empty())
    {
        line["generators"] = generators;
    }
    engine::Json enemies = engine::Json::array();
    for (game::AiScript* enemy : AllOf<game::AiScript>(engine, true))
    {
        engine::Json e = Position(enemy->gameObject());
        e["name"] = enemy->gameObject().name;
        e["out"] = enemy->IsOut();
        e["busy"] = enemy->IsBusy();
        e["hitable"] = enemy->IsHitable();
        const auto* animator = enemy->gameObject().GetComponent<engine::Animator>();
        // An enemy without an Animator gets an empty state, so the key is present for each enemy.
        e["state"] = animator != nullptr ? animator->GetCurrentStateName() : std::string();
        enemies.push_back(std::move(e));
    }
    if (!enemies.empty())
    {
        line["enemies"] = enemies;
    }
#endif
    engine::Json hazards = engine::Json::array();
    for (const char* tag : {"Deadly", "veryDeadly"})
    {
        for (engine::GameObject* object : engine.FindGameObjectsWithTag(tag))
        {
            // A tagged object counts as live only if its parents are active too.
            if (object->activeInHierarchy())
            {
                engine::Json h = Position(*object);
                h["name"] = object->name;
                h["tag"] = tag;
                hazards.push_back(std::move(h));
            }
        }
    }
    if (!hazards.empty())
    {
        line["hazards"] = hazards;
    }
    return line;
}

void RunTrace::AfterFrame(engine::Engine& engine, long frame)
{
    // Frame 0 is a multiple of any period, so the first frame is always sampled. With a period of
    // 5 the lines are for frames 0, 5 and 10. Write errors are not looked at here; the stream
    // remembers them until Close.
    if (frame % every == 0)
    {
        out << Sample(engine, frame).dump() << '\n';
    }
}

engine::Status RunTrace::Close()
{
    // Flush comes before the test because buffered lines may fail only when they reach the disk.
    // The stream's error state is sticky, so a write that failed many frames ago shows up here as
    // well. The state is read before close so that the result describes the writing.
    out.flush();
    bool ok = static_cast<bool>(out);
    out.close();
    if (!ok)
    {
        return engine::Error{path, "", "the trace could not be written completely"};
    }
    return {};
}

} // namespace app
