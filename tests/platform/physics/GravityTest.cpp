// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "platform/physics/Rigidbody2D.h"

// The game is seen from above: the world pulls only the bodies whose content gives them a gravity scale
// (debris flung up and falling back), and by that scale.
namespace engine::test
{

TEST(Gravity, PullsEachBodyByItsGravityScaleAndNothingByDefault)
{
    PhysicsScene s;
    EXPECT_EQ(s.world.GetGravity().y, 0.0f) << "no gravity without the project's setting";
    s.world.SetGravity({0.0f, -10.0f});
    struct Case
    {
        const char* what;
        bool setScale;
        float scale;
        float fallAfterOneSecond;
    };
    std::vector<std::pair<Case, Rigidbody2D*>> bodies;
    for (const Case& c : {Case{"default", false, 0.0f, 0.0f}, Case{"scale 1", true, 1.0f, -10.0f},
                          Case{"scale 2", true, 2.0f, -20.0f}, Case{"scale 0.5", true, 0.5f, -5.0f}})
    {
        GameObject& o = s.engine.CreateObject(c.what);
        auto& rb = o.AddComponent<Rigidbody2D>();
        if (c.setScale)
        {
            rb.gravityScale = c.scale;
        }
        bodies.emplace_back(c, &rb);
    }
    s.Steps(50);
    for (const auto& [c, rb] : bodies)
    {
        EXPECT_NEAR(rb->GetVelocity().y, c.fallAfterOneSecond, 1e-3f) << c.what;
    }
    // A scale changed at run time takes effect at the next step.
    bodies[1].second->gravityScale = 0.0f;
    s.Steps(10);
    EXPECT_NEAR(bodies[1].second->GetVelocity().y, -10.0f, 1e-3f);
}

} // namespace engine::test
