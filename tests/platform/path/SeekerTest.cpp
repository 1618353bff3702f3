// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/path/Seeker.h"

#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/path/PathSystem.h"
#include "platform/scene/Engine.h"

namespace engine
{
namespace
{

// Asks for a path from its own Update, as an enemy's refresh does, and notes in which frame it was answered.
class Asker final : public Component
{
public:
    void Update() override
    {
        ++frame;
        if (frame == askInFrame)
        {
            Seeker* seeker = GetComponent<Seeker>();
            seeker->StartPath(Vec2{1.0f, 1.0f}, Vec2{8.0f, 8.0f},
                              [this](const Path& p)
                              {
                                  answeredInFrame = frame;
                                  waypoints = p.waypoints;
                                  failed = p.HasError();
                              });
            doneAfterAsking = seeker->IsDone();
            if (destroyAfterAsking)
            {
                GetEngine().Destroy(gameObject());
            }
        }
    }

    int askInFrame = 1;
    int frame = 0;
    int answeredInFrame = -1;
    bool doneAfterAsking = true;
    bool failed = false;
    bool destroyAfterAsking = false;
    std::vector<Vec2> waypoints;
};

class SeekerTest : public ::testing::Test
{
protected:
    SeekerTest() : engine(std::filesystem::temp_directory_path().string())
    {
        PathSystem& system = engine.AddSystem(std::make_unique<PathSystem>());
        Result<NavGrid> grid = NavGrid::Create({Vec2{0, 0}, 0.5f, 20, 20, 0.0f});
        EXPECT_TRUE(grid.Ok());
        for (int x = 0; x < 16; ++x)
        {
            grid->SetWalkable({x, 10}, false);
        }
        system.GetService().SetGrid(std::move(grid.Value()));
    }

    Engine engine;
};

TEST_F(SeekerTest, AnswerArrivesInTheNextFrameBeforeUpdate)
{
    GameObject& enemy = engine.CreateObject("enemy");
    Seeker& seeker = enemy.AddComponent<Seeker>();
    Asker& asker = enemy.AddComponent<Asker>();
    EXPECT_TRUE(seeker.IsDone());

    engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(asker.doneAfterAsking);
    EXPECT_EQ(asker.answeredInFrame, -1) << "never inside StartPath, never in the asking frame";
    EXPECT_FALSE(seeker.IsDone());

    engine.Frame(1.0 / 60.0);
    // Answered before the second frame's Update ran, so the counter still showed the first frame.
    EXPECT_EQ(asker.answeredInFrame, 1);
    EXPECT_TRUE(seeker.IsDone());
    EXPECT_FALSE(asker.failed);
    ASSERT_GE(asker.waypoints.size(), 3u);
    EXPECT_EQ(asker.waypoints.front(), (Vec2{1.0f, 1.0f}));
    EXPECT_EQ(asker.waypoints.back(), (Vec2{8.0f, 8.0f}));
}

TEST_F(SeekerTest, DestroyedSeekerIsNeverCalledBack)
{
    // The enemy asks and is destroyed in the same frame: at the end of it, before the answer is due.
    GameObject& enemy = engine.CreateObject("enemy");
    enemy.AddComponent<Seeker>();
    bool called = false;
    Asker& asker = enemy.AddComponent<Asker>();
    asker.destroyAfterAsking = true;
    engine.Frame(1.0 / 60.0);
    ASSERT_EQ(engine.Find("enemy"), nullptr);
    EXPECT_EQ(engine.GetSystem<PathSystem>()->GetService().GetPendingCount(), 0u);

    // A seeker's answer for a request made outside the frame still goes to a live object.
    GameObject& other = engine.CreateObject("other");
    other.AddComponent<Seeker>().StartPath(Vec2{1, 1}, Vec2{2, 2}, [&](const Path&) { called = true; });
    engine.RunFrames(2);
    EXPECT_TRUE(called);
}

TEST_F(SeekerTest, SeekersKeepSeparateRequests)
{
    GameObject& a = engine.CreateObject("a");
    GameObject& b = engine.CreateObject("b");
    Seeker& sa = a.AddComponent<Seeker>();
    Seeker& sb = b.AddComponent<Seeker>();
    int answersA = 0;
    int answersB = 0;
    sa.StartPath(Vec2{1, 1}, Vec2{2, 2}, [&](const Path&) { ++answersA; });
    sb.StartPath(Vec2{1, 1}, Vec2{3, 3}, [&](const Path&) { ++answersB; });
    sa.StartPath(Vec2{1, 1}, Vec2{4, 4}, [&](const Path&) { answersA += 10; });
    EXPECT_FALSE(sa.IsDone());
    EXPECT_FALSE(sb.IsDone());
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(answersA, 10) << "only the newer request of a is answered";
    EXPECT_EQ(answersB, 1) << "b's request is not replaced by a's";
}

} // namespace
} // namespace engine
