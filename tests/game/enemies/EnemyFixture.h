// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "enemies/GhostAiScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "services/ManagerScript.h"
#include "support/TestWorld.h"

namespace game::test
{

/// A haunting enemy whose moves only count, and whose range test and throws a test can call.
class ProbeGhost final : public GhostAiScript
{
public:
    using AiScript::playerInRange;
    using GhostAiScript::TripleThrow;

    int actions = 0;
    int outOfRange = 0;
    std::vector<double> outOfRangeTimes;
    std::vector<engine::Vec2> throws;
    /// The recovery each in-range action starts; negative: the action never ends (stays busy).
    float recovery = 1.0f;

    bool Busy() const { return busy; }
    float Cooldown() const { return generalCooldown; }

protected:
    void InRangeAction() override
    {
        ++actions;
        if (recovery >= 0.0f)
        {
            StartRoutine(PostAction(recovery));
        }
    }
    void OutOfRangeAction() override
    {
        ++outOfRange;
        outOfRangeTimes.push_back(GetEngine().time.time);
    }
    void SingleThrow(engine::Vec2 dir) override { throws.push_back(dir); }
};

/// A room for one enemy: a player (tagged, on the Player layer, with its trigger hitbox), a few walls
/// that come from the scene JSON, the path grid, and the enemy. Built from JSON as a scene places things.
struct EnemyRoom : TestWorld
{
    /// sounds: render the game's sound library, for rooms with the real enemy templates (they name clips).
    explicit EnemyRoom(bool sounds = false) : EnemyRoom(Options(sounds)) {}
    /// A room with the given world, e.g. WorldOptions::AsTheGame() for the real templates with their art.
    explicit EnemyRoom(WorldOptions options) : TestWorld(std::move(options))
    {
        GetEngine().Registry().Register<ProbeGhost>("ProbeGhost").Base<GhostAiScript>();
    }
    static WorldOptions Options(bool sounds)
    {
        WorldOptions options;
        options.sounds = sounds;
        return options;
    }

    /// The player, a trigger circle of radius 0.3 on a kinematic body at `at`.
    static std::string Player(engine::Vec2 at)
    {
        return R"({"name": "Player", "tag": "Player", "layer": "Player", "position": [)" +
               std::to_string(at.x) + ", " + std::to_string(at.y) + R"(], "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true}]})";
    }
    /// A wall box of the given centre and size.
    static std::string Wall(const std::string& name, engine::Vec2 at, engine::Vec2 size)
    {
        return R"({"name": ")" + name + R"(", "layer": "Wall", "position": [)" + std::to_string(at.x) + ", " +
               std::to_string(at.y) + R"(], "components": [{"type": "BoxCollider2D", "size": [)" +
               std::to_string(size.x) + ", " + std::to_string(size.y) + "]}]}";
    }
    static std::string Grid()
    {
        return R"({"name": "Navigation", "components": [{"type": "PathGrid", "boundsMin": [-8, -5],
            "boundsMax": [8, 5], "agentRadius": 0.3, "obstacles": ["Wall"]}]})";
    }
    /// A probe ghost at `at` with the sweep of the real enemies.
    static std::string Probe(engine::Vec2 at, const std::string& fields = "")
    {
        return R"({"name": "Probe", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) +
               R"(], "components": [
            {"type": "ProbeGhost", "playerTransform": "@Player", "dashMask": ["Player", "Wall", "Machine"])" +
               fields + R"(},
            {"type": "Seeker"},
            {"type": "Rigidbody2D", "linearDrag": 10, "fixedRotation": true},
            {"type": "CircleCollider2D", "radius": 0.4, "isTrigger": true, "enabled": false}],
            "layer": "Hazard", "tag": "Deadly",
            "children": [{"name": "Body", "layer": "Enemy", "components": [{"type": "CircleCollider2D", "radius": 0.35}]},
                         {"name": "Sprite"}]})";
    }
    /// Loads the objects (a comma-separated list of JSON objects) and runs the first frame, so every
    /// Start has happened and the enemies are parked.
    bool Room(const std::string& objects)
    {
        bool ok = Load(R"({"objects": [)" + objects + "]}");
        Frames(1);
        return ok;
    }
    template <class T> T* Find(const std::string& path)
    {
        engine::GameObject* o = GetEngine().FindByPath(path);
        if (o == nullptr)
        {
            // Parked objects are inactive, and FindByPath sees those too; a null here is a broken scene.
            ADD_FAILURE() << "no object " << path;
            return nullptr;
        }
        return o->GetComponent<T>();
    }
    engine::GameObject& Object(const std::string& path)
    {
        engine::GameObject* o = GetEngine().FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    void MovePlayer(engine::Vec2 to)
    {
        auto* rb = Object("Player").GetComponent<engine::Rigidbody2D>();
        rb->SetPosition(to);
    }
    /// The game manager that plays an enemy's clips: a sound template and eight long and eight short
    /// sources, enough that no clip of a test is refused for want of a free source.
    ManagerScript& AddSoundManager()
    {
        auto& e = GetEngine();
        EXPECT_TRUE(
            e.Templates()
                .Add("sound", R"({"format": "repairshift-template", "version": 1, "root": {"name": "Sound",
                            "components": [{"type": "AudioSource"}, {"type": "AudioSourceRemover"}]}})")
                .Ok());
        engine::GameObject& m = e.CreateObject("GameManager");
        m.SetActive(false);
        auto& manager = m.AddComponent<ManagerScript>();
        manager.soundPrefab.prototype = e.Templates().Get("sound").Value();
        for (int i = 0; i < 8; ++i)
        {
            manager.audioLongArray.emplace_back(
                &e.CreateObject("long", &m).AddComponent<engine::AudioSource>());
            manager.audioShortArray.emplace_back(
                &e.CreateObject("short", &m).AddComponent<engine::AudioSource>());
        }
        m.SetActive(true);
        return manager;
    }
};

} // namespace game::test
