// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "RenderFixture.h"

namespace engine::test
{

// Checks the camera's mapping between world units and screen pixels, the clamping of its viewport,
// and a view of zero height. The expected numbers rest on a 1280 by 720 screen with y pointing
// down, while y points up in the world.
TEST(Camera, MapsWorldToScreenAndBack)
{
    struct Case
    {
        const char* what;
        Vec2 cameraAt;
        float rotation;
        float size;
        ViewportRect rect;
        Vec2 world;
        Vec2 screen;
    };
    // Size is half the visible height: 5 shows 10 units in 720 pixels, 72 a unit, so {2, -1} lands
    // 144 right of and 72 below the centre. The bottom half viewport has 36 pixels a unit and its
    // centre at 540, so 2.5 units up is 90 less.
    const std::vector<Case> cases = {
        {"origin at the centre", {0, 0}, 0, 5, {}, {0, 0}, {640, 360}},
        {"up is up the screen", {0, 0}, 0, 5, {}, {0, 5}, {640, 0}},
        {"right and down", {0, 0}, 0, 5, {}, {2, -1}, {640 + 144, 360 + 72}},
        {"camera position", {3, 1}, 0, 5, {}, {3, 1}, {640, 360}},
        {"larger view", {0, 0}, 0, 10, {}, {0, 10}, {640, 0}},
        {"left half viewport", {0, 0}, 0, 5, {0, 0, 0.5f, 1}, {0, 0}, {320, 360}},
        {"bottom half viewport", {0, 0}, 0, 5, {0, 0, 1, 0.5f}, {0, 2.5f}, {640, 540 - 90}},
        {"turned camera", {0, 0}, 90, 5, {}, {1, 0}, {640, 360 + 72}},
    };
    for (const Case& c : cases)
    {
        RenderFixture f;
        f.camera->transform().SetPosition(c.cameraAt);
        f.camera->transform().SetRotation(c.rotation);
        f.camera->orthographicSize = c.size;
        f.camera->rect = c.rect;
        Vec2 s = f.camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f) << c.what;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f) << c.what;
        Vec2 back = f.camera->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f) << c.what;
        EXPECT_NEAR(back.y, c.world.y, 1e-4f) << c.what;
    }
}

TEST(Camera, PixelRectIsClampedToTheScreen)
{
    RenderFixture f;
    f.camera->rect = {0.5f, 0.5f, 1.0f, 1.0f};
    ScreenRect r = f.camera->GetPixelRect();
    // The viewport counts from the bottom left and the screen from the top left, so the upper
    // right quarter starts at y 0.
    EXPECT_FLOAT_EQ(r.x, 640.0f);
    EXPECT_FLOAT_EQ(r.y, 0.0f);
    EXPECT_FLOAT_EQ(r.width, 640.0f);
    EXPECT_FLOAT_EQ(r.height, 360.0f);
}

TEST(Camera, ZeroSizeDoesNotDivideByZero)
{
    RenderFixture f;
    f.camera->orthographicSize = 0.0f;
    f.camera->transform().SetPosition(Vec2{1, 2});
    EXPECT_EQ(f.camera->ScreenToWorldPoint({10, 10}), (Vec2{1, 2}));
    f.AddSprite("s", {0, 0});
    f.engine.RunFrames(1);
    EXPECT_TRUE(f.DrawnNames().empty()) << "a view of zero height draws nothing";
}

} // namespace engine::test
