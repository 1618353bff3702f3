// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "services/DesktopScript.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/Transform.h"
#include "shift/CameraScript.h"
#include "support/TestWorld.h"

namespace game::test
{
namespace
{
float MasterDb(TestWorld& w)
{
    float db = 0.0f;
    EXPECT_TRUE(w.Audio().GetMixer().GetFloat("masterVolume", db));
    return db;
}
} // namespace

// From issue 20: F11 and Alt+Enter did not update the stored full-screen setting, and nothing kept the
// game quiet in the background.
TEST(DesktopScript, RemembersFullScreenAndMutesInTheBackgroundWhenAsked)
{
    TestWorld w;
    w.GetEngine().CreateObject("Manager").AddComponent<DesktopScript>();
    w.GetEngine().RunFrames(1);
    ASSERT_TRUE(w.GetDisplay().SetFullScreen(true).Ok()); // as the window's own shortcut does
    w.GetEngine().RunFrames(1);
    EXPECT_EQ(w.Prefs().GetInt("fullscreen", -1), 1);
    EXPECT_FALSE(w.GetDisplay().IsCursorVisible());
    ASSERT_TRUE(w.GetDisplay().SetFullScreen(false).Ok());
    w.GetEngine().RunFrames(1);
    EXPECT_EQ(w.Prefs().GetInt("fullscreen", -1), 0);
    EXPECT_TRUE(w.GetDisplay().IsCursorVisible());

    // By default the background changes nothing; with the setting it silences everything until back.
    const float before = MasterDb(w);
    w.GetDisplay().SetInBackground(true);
    w.GetEngine().RunFrames(1);
    EXPECT_FLOAT_EQ(MasterDb(w), before);
    w.Prefs().SetInt("backgroundMute", 1);
    w.GetEngine().RunFrames(1);
    EXPECT_LE(MasterDb(w), -80.0f);
    w.GetDisplay().SetInBackground(false);
    w.GetEngine().RunFrames(1);
    EXPECT_FLOAT_EQ(MasterDb(w), 0.0f);
}

TEST(DesktopScript, AStoredFullScreenIsRestoredAtTheNextStart)
{
    TempFolder saved("rs-desktop-restart");
    {
        WorldOptions o;
        o.prefsFolder = saved.String();
        TestWorld w(o);
        w.Prefs().SetInt("fullscreen", 1);
    }
    WorldOptions o;
    o.prefsFolder = saved.String();
    TestWorld w(o);
    w.GetEngine().CreateObject("Manager").AddComponent<DesktopScript>();
    w.GetEngine().RunFrames(1);
    EXPECT_TRUE(w.GetDisplay().IsFullScreen());
}

// The accessibility settings change nothing at their defaults and do what they say when set.
TEST(DesktopScript, AccessibilitySettingsReachTheRendererAndTheCamera)
{
    TestWorld w;
    w.GetEngine().CreateObject("Manager").AddComponent<DesktopScript>();
    engine::GameObject& cam = w.GetEngine().CreateObject("Camera");
    auto& shaker = cam.AddComponent<CameraScript>();
    shaker.camTransform = &cam;
    w.GetEngine().RunFrames(1);
    EXPECT_FLOAT_EQ(w.Render().GetTextScale(), 1.0f);
    EXPECT_FALSE(w.Render().IsReducedFlashing());
    shaker.Shakedown(0.2f, 0.5f);
    w.GetEngine().RunFrames(2);
    EXPECT_NE(cam.transform().GetLocalPosition().xy(), (engine::Vec2{})) << "shakes by default";
    w.GetEngine().RunSeconds(0.5);

    w.Prefs().SetInt("largeText", 1);
    w.Prefs().SetInt("reducedFlashing", 1);
    w.Prefs().SetInt(CameraScript::kShakeOffKey, 1);
    w.GetEngine().RunFrames(1);
    EXPECT_GT(w.Render().GetTextScale(), 1.0f);
    EXPECT_TRUE(w.Render().IsReducedFlashing());
    shaker.Shakedown(0.2f, 0.5f);
    w.GetEngine().RunFrames(2);
    EXPECT_EQ(cam.transform().GetLocalPosition().xy(), (engine::Vec2{})) << "screen shake off";
}

} // namespace game::test
