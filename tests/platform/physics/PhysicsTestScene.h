// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"

namespace engine::test
{

/// An engine with a physics world and helpers to place bodies.
struct PhysicsScene
{
    Engine engine{"/nonexistent"};
    PhysicsWorld& world = engine.AddSystem(std::make_unique<PhysicsWorld>(engine));

    GameObject& Ball(const std::string& name, Vec2 at, float radius, bool trigger = false, int layer = 0)
    {
        GameObject& o = engine.CreateObject(name);
        o.layer = layer;
        o.transform().SetPosition(at);
        o.AddComponent<Rigidbody2D>();
        auto& c = o.AddComponent<CircleCollider2D>();
        c.radius = radius;
        c.SetTrigger(trigger);
        return o;
    }
    GameObject& Wall(const std::string& name, Vec2 at, Vec2 size, bool trigger = false, int layer = 0)
    {
        GameObject& o = engine.CreateObject(name);
        o.layer = layer;
        o.transform().SetPosition(at);
        auto& c = o.AddComponent<BoxCollider2D>();
        c.size = size;
        c.SetTrigger(trigger);
        return o;
    }
    /// Runs whole fixed steps (one 0.02 s frame each).
    void Steps(int n) { engine.RunFrames(n, 0.02); }
};

/// Logs the contacts its object receives as "trigger:<other>" or "collision:<other>", and checks that no
/// callback runs inside the physics step.
class ContactLog final : public Component
{
public:
    std::vector<std::string> entries;
    std::vector<Collision2D> collisions;
    bool sawLockedWorld = false;
    /// Optional reaction run after logging.
    std::function<void(Collider2D&)> onTrigger;

    void OnTriggerEnter2D(Collider2D& other) override
    {
        Check();
        entries.push_back("trigger:" + other.gameObject().name);
        if (onTrigger)
        {
            onTrigger(other);
        }
    }
    void OnCollisionEnter2D(const Collision2D& c) override
    {
        Check();
        entries.push_back("collision:" + c.gameObject->name);
        collisions.push_back(c);
    }
    int Count(const std::string& entry) const
    {
        return static_cast<int>(std::count(entries.begin(), entries.end(), entry));
    }

private:
    void Check()
    {
        if (auto* w = GetEngine().GetSystem<PhysicsWorld>(); w == nullptr || w->IsLocked())
        {
            sawLockedWorld = true;
        }
    }
};

} // namespace engine::test
