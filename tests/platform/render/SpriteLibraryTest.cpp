// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <filesystem>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/scene/SceneLoader.h"

namespace engine::test
{
namespace
{
// Tests how sprites get from an atlas index into the library, and from there by name into scene
// components. Index wraps a set of sprite entries in a valid header, so a case can spoil one entry
// and nothing else; SceneWithSprite makes a one-object scene whose renderer asks for a given
// sprite. The loading tests then cover both ways of treating an unknown name: a strict library
// fails the scene, while a lenient one warns and supplies a placeholder.
Json Index(const std::string& sprites)
{
    return Json::parse(R"({"format": "repairshift-atlas", "version": 1, "sprites": )" + sprites + "}");
}

// The name is pasted into the JSON unescaped, so it must not contain quotes or backslashes.
std::string SceneWithSprite(const std::string& name)
{
    return R"({"format": "repairshift-scene", "version": 1, "objects": [{"name": "a", "components": [
        {"type": "SpriteRenderer", "sprite": ")" +
           name + R"(", "material": "whiteFlash"}]}]})";
}
} // namespace

TEST(SpriteLibrary, ReadsSpritesFromAnIndex)
{
    SpriteLibrary lib;
    Status st = lib.LoadIndexJson(Index(R"({"hand_0": {"atlas": "atlas_sprites_0.png", "x": 4, "y": 6,
        "w": 30, "h": 20, "pivot": [0.5, 0.1], "ppu": 100}})"),
                                  "/art", "atlas.json");
    ASSERT_TRUE(st.Ok()) << st.GetError().Message();
    const Sprite* s = lib.Find("hand_0");
    ASSERT_NE(s, nullptr);
    // The page is named relative to the index, and the folder given to the loader is put in front.
    EXPECT_EQ(s->atlasPath, "/art/atlas_sprites_0.png");
    EXPECT_EQ(s->x, 4);
    EXPECT_EQ(s->height, 20);
    EXPECT_EQ(s->pivot, (Vec2{0.5f, 0.1f}));
    EXPECT_FLOAT_EQ(s->pixelsPerUnit, 100.0f);
    EXPECT_EQ(lib.Find("hand_1"), nullptr);
}

TEST(SpriteLibrary, RefusesBadIndexesAndAddsNothing)
{
    // A valid entry placed beside a bad one, to show that a single fault keeps the whole index out
    // and not just its own entry.
    const char* ok = R"("good": {"atlas": "a.png", "x": 0, "y": 0, "w": 1, "h": 1})";
    struct Case
    {
        const char* what;
        std::string json;
    };
    // Each case breaks one rule and keeps the rest valid, so a refusal can only come from the rule
    // it names.
    const std::vector<Case> cases = {
        {"wrong format", R"({"format": "other", "version": 1, "sprites": {}})"},
        {"newer version", R"({"format": "repairshift-atlas", "version": 2, "sprites": {}})"},
        {"no sprites", R"({"format": "repairshift-atlas", "version": 1})"},
        {"page outside the folder",
         Index(std::string("{") + ok + R"(, "b": {"atlas": "../x.png", "x": 0, "y": 0,
            "w": 1, "h": 1}})")
             .dump()},
        {"absolute page", Index(R"({"b": {"atlas": "/etc/x.png", "x": 0, "y": 0, "w": 1, "h": 1}})").dump()},
        {"missing size", Index(R"({"b": {"atlas": "a.png", "x": 0, "y": 0, "w": 1}})").dump()},
        {"empty size", Index(R"({"b": {"atlas": "a.png", "x": 0, "y": 0, "w": 0, "h": 1}})").dump()},
        {"bad pivot",
         Index(R"({"b": {"atlas": "a.png", "x": 0, "y": 0, "w": 1, "h": 1, "pivot": [1]}})").dump()},
        {"zero ppu", Index(R"({"b": {"atlas": "a.png", "x": 0, "y": 0, "w": 1, "h": 1, "ppu": 0}})").dump()},
    };
    for (const Case& c : cases)
    {
        // A fresh library for each case, so the count below can't include sprites from another.
        SpriteLibrary lib;
        EXPECT_FALSE(lib.LoadIndexJson(Json::parse(c.json), "/art", "atlas.json").Ok()) << c.what;
        EXPECT_EQ(lib.Count(), 0u) << c.what;
    }
    SpriteLibrary lib;
    Status missing = lib.LoadIndex("/nonexistent/atlas.json");
    ASSERT_FALSE(missing.Ok());
    // The error carries the path, so whoever reads it knows which file was meant.
    EXPECT_EQ(missing.GetError().file, "/nonexistent/atlas.json");
}

TEST(SpriteLibrary, ReplacingASpriteKeepsPointersValid)
{
    SpriteLibrary lib;
    Sprite a;
    a.name = "a";
    a.width = 10;
    const Sprite* first = &lib.Add(a);
    a.width = 20;
    const Sprite* second = &lib.Add(a);
    // Renderers hold plain pointers to sprites, so adding a name again must overwrite the entry in
    // place; a new entry would leave them on the old one.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->width, 20);
}

TEST(SpriteLibrary, MissingSpriteFailsAStrictLoadAndNamesTheField)
{
    RenderFixture f;
    // The fixture's library is strict unless told otherwise, so the unknown name fails the load.
    auto bad = SceneLoader(f.engine).LoadScene(Json::parse(SceneWithSprite("no_such")), "scenes/s.json");
    ASSERT_FALSE(bad.Ok());
    EXPECT_NE(bad.GetError().Message().find("no_such"), std::string::npos) << bad.GetError().Message();
    EXPECT_NE(bad.GetError().Message().find("sprite"), std::string::npos) << bad.GetError().Message();

    // The same scene with a known name must load, which shows that the sprite alone caused the
    // failure.
    auto good = SceneLoader(f.engine).LoadScene(Json::parse(SceneWithSprite("box")), "scenes/s.json");
    ASSERT_TRUE(good.Ok()) << good.GetError().Message();
    auto* r = good.Value().front()->GetComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sprite.sprite, f.sprites->Find("box"));
    EXPECT_EQ(r->material, MaterialKind::WhiteFlash);
}

TEST(SpriteLibrary, MissingSpriteInPlayWarnsAndDrawsThePlaceholder)
{
    RenderFixture f;
    f.sprites->SetStrict(false);
    std::vector<std::string> warnings;
    // The sink writes into the local vector by reference, so it must be taken out again before
    // this function returns.
    Log::Sink old = Log::SetSink(
        [&](LogLevel level, std::string_view, std::string_view message)
        {
            if (level == LogLevel::Warn)
            {
                warnings.emplace_back(message);
            }
        });
    auto loaded = SceneLoader(f.engine).LoadScene(Json::parse(SceneWithSprite("no_such")), "scenes/s.json");
    // Put back before the assertions, because a failing ASSERT returns at once and would leave the
    // sink pointing at a dead vector.
    Log::SetSink(old);
    ASSERT_TRUE(loaded.Ok()) << loaded.GetError().Message();
    auto* r = loaded.Value().front()->GetComponent<SpriteRenderer>();
    ASSERT_NE(r->sprite.sprite, nullptr);
    EXPECT_TRUE(r->sprite.sprite->placeholder);
    // One missing sprite gives one warning.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no_such"), std::string::npos);
}

TEST(SpriteLibrary, BadMaterialNameIsAnError)
{
    RenderFixture f;
    // No sprite is given, so the material is the only thing that can fail.
    auto bad = SceneLoader(f.engine).LoadScene(
        Json::parse(R"({"format": "repairshift-scene", "version": 1, "objects": [{"name": "a", "components": [
            {"type": "SpriteRenderer", "material": "glow"}]}]})"),
        "scenes/s.json");
    ASSERT_FALSE(bad.Ok());
    EXPECT_NE(bad.GetError().Message().find("glow"), std::string::npos);
}

#ifdef RS_ART_INDEX
TEST(SpriteLibrary, TheBuiltArtIndexLoadsAndItsPagesExist)
{
    SpriteLibrary lib;
    Status st = lib.LoadIndex(RS_ART_INDEX);
    ASSERT_TRUE(st.Ok()) << st.GetError().Message();
    const Sprite* s = lib.Find("player_down");
    ASSERT_NE(s, nullptr);
    // The stored path already includes the index's folder, so it can be checked as it stands.
    EXPECT_TRUE(std::filesystem::exists(s->atlasPath)) << s->atlasPath;
}
#endif

} // namespace engine::test
