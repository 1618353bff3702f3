// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "AnimTestFixture.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/UIImage.h"

namespace engine::test
{
namespace
{

// Seconds per frame, so frame n shows the tracks at n * 0.1. The expected values below are worked
// out from that.
constexpr double kFrame = 0.1;

class AnimatorTracks : public AnimFixture
{
protected:
    // Sprite keys hold names, which are looked up in this library, so it is added before a test
    // creates an animator. "door_9", used further down, is not registered.
    AnimatorTracks()
    {
        SpriteLibrary& lib = engine.AddSystem(std::make_unique<SpriteLibrary>());
        for (const char* n : {"door_0", "door_1", "door_2"})
        {
            Sprite s;
            s.name = n;
            lib.Add(s);
        }
        // The engine owns the library; this pointer is valid only as long as the engine is.
        library = &lib;
    }

    /// The animator's object "door" with a sprite renderer and two children, "Light" (off) and "Panel"
    /// (a UI image), then the animator itself.
    Animator& Door(const std::string& controllerName)
    {
        GameObject& door = engine.CreateObject("door");
        renderer = &door.AddComponent<SpriteRenderer>();
        light = &engine.CreateObject("Light", &door);
        // Light starts inactive, so a track's path has to find children that are switched off.
        light->SetActive(false);
        GameObject& panel = engine.CreateObject("Panel", &door);
        image = &panel.AddComponent<UIImage>();
        // Added once both children exist, so the paths in the controller have something to match.
        Animator& a = door.AddComponent<Animator>();
        Status s = a.SetController(controllerName);
        EXPECT_TRUE(s.Ok()) << (s.Ok() ? "" : s.GetError().Message());
        return a;
    }

    // The library is set by the constructor, the other three by Door(); they stay null until it is
    // called. None of them owns its object.
    SpriteLibrary* library = nullptr;
    SpriteRenderer* renderer = nullptr;
    GameObject* light = nullptr;
    UIImage* image = nullptr;
};

TEST_F(AnimatorTracks, TracksDriveSpritesActivationTransformAndColour)
{
    Controller("door", R"(
        "clips": {"open": {"length": 1.0, "tracks": [
            {"property": "SpriteRenderer.sprite", "keys": [
                {"t": 0, "value": "door_0"}, {"t": 0.2, "value": "door_1"}, {"t": 0.4, "value": "door_2"}]},
            {"path": "Light", "property": "GameObject.active", "keys": [{"t": 0, "value": false}, {"t": 0.3, "value": true}]},
            {"property": "Transform.localPosition", "keys": [{"t": 0, "value": [0, 0]}, {"t": 1.0, "value": [2, -4, 1]}]},
            {"property": "SpriteRenderer.alpha", "keys": [{"t": 0, "value": 1.0}, {"t": 0.5, "value": 0.0}]},
            {"path": "Panel", "property": "UIImage.color", "keys": [{"t": 0.5, "value": [1, 0, 0]}, {"t": 1.0, "value": [0, 0, 1, 0.5]}]}]}},
        "states": [{"name": "Open", "clip": "open"}])");
    Animator& a = Door("door");
    engine.RunFrames(1, kFrame);
    ASSERT_TRUE(a.GetErrors().empty()) << a.GetErrors()[0].Message();
    EXPECT_EQ(renderer->sprite.name, "door_0");
    EXPECT_EQ(renderer->sprite.sprite, library->Find("door_0"));
    EXPECT_FALSE(light->activeSelf());
    // Alpha falls from 1 to 0 over 0.5 s, so at 0.1 it is 1 - 0.1 / 0.5 = 0.8.
    EXPECT_NEAR(renderer->color.a, 0.8f, 1e-5f);
    EXPECT_EQ(image->color, (Color{1, 0, 0, 1})) << "held before the first key";

    engine.RunFrames(2, kFrame); // 0.3
    // Sprites switch at their keys and are not blended: door_1 holds from 0.2 until 0.4.
    EXPECT_EQ(renderer->sprite.name, "door_1");
    EXPECT_TRUE(light->activeSelf());

    engine.RunFrames(4, kFrame); // 0.7
    EXPECT_EQ(renderer->sprite.sprite, library->Find("door_2"));
    // The position is blended linearly: 0.7 of the way to x = 2 is 1.4, and to y = -4 is -2.8.
    EXPECT_NEAR(a.transform().GetLocalPosition().x, 1.4f, 1e-5f);
    EXPECT_NEAR(a.transform().GetLocalPosition().y, -2.8f, 1e-5f);
    // Exactly zero, because the last alpha key at 0.5 is behind and its value holds.
    EXPECT_EQ(renderer->color.a, 0.0f);
    // 0.7 lies 0.4 of the way from the key at 0.5 to the one at 1.0. Red is 1 - 0.4 and blue 0.4;
    // alpha goes from 1, the default for a three-number colour, towards 0.5, giving 0.8.
    EXPECT_NEAR(image->color.r, 0.6f, 1e-5f);
    EXPECT_NEAR(image->color.b, 0.4f, 1e-5f);
    EXPECT_NEAR(image->color.a, 0.8f, 1e-5f);

    engine.RunFrames(3, kFrame); // 1.0: the end
    // Compared exactly: at the end the last key's own value is expected, not a blend just short of
    // it.
    EXPECT_EQ(a.transform().GetLocalPosition(), (Vec3{2, -4, 1}));
}

TEST_F(AnimatorTracks, HeldValuesAreNotRewrittenSoCodeCanChangeThem)
{
    Controller("hold", R"(
        "clips": {"c": {"length": 0.2, "tracks": [
            {"property": "Transform.localScale", "keys": [{"t": 0, "value": [1, 1]}, {"t": 0.2, "value": [2, 2]}]}]}},
        "states": [{"name": "S", "clip": "c"}])");
    Animator& a = Door("hold");
    // The clip ends at 0.2, so the third frame is already past its end.
    engine.RunFrames(3, kFrame);
    EXPECT_EQ(a.transform().GetLocalScale(), (Vec3{2, 2, 0}));
    // The version rises by one with the SetLocalScale call below. Any write by the animator in the
    // five frames after it would push it higher.
    std::uint32_t version = a.transform().GetVersion();
    a.transform().SetLocalScale({-2, 2, 1}); // the game flips the object
    engine.RunFrames(5, kFrame);
    EXPECT_EQ(a.transform().GetVersion(), version + 1) << "a clip at its end writes nothing";
    EXPECT_EQ(a.transform().GetLocalScale(), (Vec3{-2, 2, 1}));
}

TEST_F(AnimatorTracks, MissingTargetsAndSpritesAreErrorsNamingTheField)
{
    Controller("broken", R"(
        "clips": {"c": {"length": 1.0, "tracks": [
            {"path": "Nobody", "property": "GameObject.active", "keys": [{"t": 0, "value": true}]},
            {"path": "Light", "property": "SpriteRenderer.color", "keys": [{"t": 0, "value": [1, 1, 1]}]},
            {"property": "SpriteRenderer.sprite", "keys": [{"t": 0, "value": "door_9"}]}]}},
        "states": [{"name": "S", "clip": "c"}])");
    LogCapture capture;
    Animator& a = Door("broken");
    // Two frames, yet three errors in total: each bad track is reported once, not once per frame.
    engine.RunFrames(2, kFrame);
    std::vector<std::string> messages;
    for (const Error& e : a.GetErrors())
    {
        // Joins place and reason so that one search can check both.
        messages.push_back(e.where + " " + e.reason);
    }
    ASSERT_EQ(messages.size(), 3u);
    // The order is part of the test: the unknown sprite comes first although its track is listed
    // last, then the two tracks whose targets are missing.
    EXPECT_NE(messages[0].find("door_9"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("/clips/c/tracks/0/path no child at 'Nobody'"), std::string::npos)
        << messages[1];
    // Light itself is found but has no SpriteRenderer, so the error names the property and not the
    // path.
    EXPECT_NE(messages[2].find("/clips/c/tracks/1/property"), std::string::npos) << messages[2];
    EXPECT_EQ(renderer->sprite.sprite, &library->Placeholder()) << "a missing sprite draws the placeholder";
    EXPECT_FALSE(capture.errors.empty());
}

} // namespace
} // namespace engine::test
