// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/backend/sdl/SdlRenderBackend.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "platform/backend/sdl/SdlApp.h"
#include "platform/backend/sdl/SdlDisplayBackend.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/UIImage.h"
#include "platform/scene/Engine.h"

namespace engine::test
{
namespace
{
// Draws small scenes through the engine and the SDL render back end, then reads the finished frame
// back and checks single pixels. The fixture makes its own test art: it renders an empty red
// frame, saves it as a PNG and registers a piece of it as the sprite "block", then turns the
// background blue so that the two can be told apart. Most tests add objects, run a frame and
// sample it with Frame and At. Pixels are 0xAARRGGBB in a 1280 by 720 frame, row by row from the
// top left.
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

/// A window on SDL's dummy video driver (software renderer), an engine drawing into it, and one atlas
/// page: a frame of flat red saved as a PNG by the back end itself.
class SdlFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto created = SdlApp::Create(SdlAppConfig{});
        ASSERT_TRUE(created.Ok()) << created.GetError().Message();
        app = std::move(created.Value());
        folder = std::filesystem::temp_directory_path() / ("rs-sdl-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);

        engine = std::make_unique<Engine>("/nonexistent");
        sprites = &engine->AddSystem(std::make_unique<SpriteLibrary>());
        sprites->SetStrict(true);
        render = &engine->AddSystem(std::make_unique<RenderSystem>(*engine, &app->GetRenderBackend()));
        camera = &engine->CreateObject("camera").AddComponent<Camera>();
        camera->backgroundColor = {1, 0, 0, 1};
        // This frame must run while the background is still red: Screenshot saves it, and the PNG
        // becomes the atlas page.
        engine->RunFrames(1);
        page = (folder / "page.png").string();
        Status saved = app->Screenshot(page);
        ASSERT_TRUE(saved.Ok()) << saved.GetError().Message();
        camera->backgroundColor = {0, 0, 1, 1};

        Sprite block;
        block.name = "block";
        block.atlas = "page.png";
        block.atlasPath = page;
        block.x = 100;
        block.y = 100;
        block.width = 160; // two units at 80 pixels a unit: 144 screen pixels at the default camera
        block.height = 160;
        sprites->Add(block);
    }

    void TearDown() override
    {
        // The engine's render system was given a pointer to the app's back end, so the engine is
        // destroyed before the app.
        engine.reset();
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::vector<std::uint32_t> Frame()
    {
        auto pixels = app->GetRenderBackend().ReadFrame();
        EXPECT_TRUE(pixels.Ok());
        // A failed read yields a full-size frame of zeros, so the callers' At lookups stay in
        // bounds; zero equals neither kRed nor kBlue.
        return pixels.Ok() ? pixels.Value() : std::vector<std::uint32_t>(1280 * 720, 0u);
    }
    static std::uint32_t At(const std::vector<std::uint32_t>& f, int x, int y)
    {
        return f[static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)];
    }

    std::unique_ptr<SdlApp> app;
    std::unique_ptr<Engine> engine;
    SpriteLibrary* sprites = nullptr;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
    std::filesystem::path folder;
    std::string page;
};
} // namespace

TEST_F(SdlFixture, AFrameWithOneSpriteShowsTheSpriteOnTheBackground)
{
    auto& r = engine->CreateObject("block").AddComponent<SpriteRenderer>();
    r.sprite = {"block", sprites->Find("block")};
    engine->RunFrames(1);
    std::vector<std::uint32_t> f = Frame();
    EXPECT_EQ(At(f, 640, 360), kRed) << "the sprite at the centre";
    // The sprite is 144 pixels wide and centred on x = 640, so it spans 568 to 712: 570 is just
    // inside and 560 just outside.
    EXPECT_EQ(At(f, 640 - 70, 360 - 70), kRed);
    EXPECT_EQ(At(f, 640 - 80, 360), kBlue) << "outside its 144 pixels";
    EXPECT_EQ(At(f, 5, 5), kBlue);

    std::string shot = (folder / "shot.png").string();
    Status st = app->Screenshot(shot);
    ASSERT_TRUE(st.Ok()) << st.GetError().Message();
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
}

TEST_F(SdlFixture, PagesDecodedAheadDrawLikePagesDecodedAtFirstUse)
{
    // The render system announces the pages at the first scene load; a missing page announced too is a
    // missing page at first use, not a crash.
    app->GetRenderBackend().PrepareAtlasPages({page, (folder / "missing.png").string()});
    auto& r = engine->CreateObject("block").AddComponent<SpriteRenderer>();
    r.sprite = {"block", sprites->Find("block")};
    engine->RunFrames(1);
    std::vector<std::uint32_t> f = Frame();
    EXPECT_EQ(At(f, 640, 360), kRed);
    EXPECT_EQ(At(f, 640 - 80, 360), kBlue);
    // Announced again after use: nothing is decoded twice, and the back end still closes cleanly with a
    // page decoded but never drawn.
    app->GetRenderBackend().PrepareAtlasPages({page, (folder / "page2.png").string()});
    // A real file that no sprite refers to, so it can be decoded but is not drawn; page2.png above
    // is never created.
    std::filesystem::copy_file(page, folder / "page3.png");
    app->GetRenderBackend().PrepareAtlasPages({(folder / "page3.png").string()});
    engine->RunFrames(1);
    EXPECT_EQ(At(Frame(), 640, 360), kRed);
}

TEST_F(SdlFixture, TheFrameKeepsItsLogicalSizeWhateverTheWindow)
{
    auto display = app->CreateDisplayBackend();
    // 1000 by 900 is 10:9 while the frame is 16:9, so a frame that followed the window's size
    // would shift or scale the points sampled below.
    Status resized = display->ApplyWindow(1000, 900, false);
    ASSERT_TRUE(resized.Ok()) << resized.GetError().Message();
    auto& r = engine->CreateObject("block").AddComponent<SpriteRenderer>();
    r.sprite = {"block", sprites->Find("block")};
    engine->RunFrames(1);
    std::vector<std::uint32_t> f = Frame();
    EXPECT_EQ(At(f, 640 - 70, 360 - 70), kRed);
    EXPECT_EQ(At(f, 640 - 80, 360), kBlue);
    EXPECT_EQ(At(f, 640 + 80, 360), kBlue);
}

TEST_F(SdlFixture, WhiteFlashTintAndViewportClear)
{
    auto& flash = engine->CreateObject("flash").AddComponent<SpriteRenderer>();
    flash.sprite = {"block", sprites->Find("block")};
    flash.material = MaterialKind::WhiteFlash;
    flash.transform().SetPosition(Vec2{-3, 0});
    auto& tinted = engine->CreateObject("tinted").AddComponent<SpriteRenderer>();
    tinted.sprite = {"block", sprites->Find("block")};
    // The colour multiplies the texture channel by channel: (1, 0, 0) times (0, 1, 1) gives (0, 0,
    // 0).
    tinted.color = {0.0f, 1.0f, 1.0f, 1.0f};
    tinted.transform().SetPosition(Vec2{3, 0});
    // The viewport is the left half, 640 pixels wide with its centre at x = 320. A unit is still
    // 144 / 2 = 72 pixels, so positions -3 and 3 land 216 pixels to either side, at 104 and 536.
    camera->rect = {0.0f, 0.0f, 0.5f, 1.0f};
    engine->RunFrames(1);
    std::vector<std::uint32_t> f = Frame();
    EXPECT_EQ(At(f, 320 - 216, 360), 0xFFFFFFFFu) << "flat white over the sprite's shape";
    // 536 is inside the viewport, where the background is blue, so black here comes from the
    // tinted sprite and not from the area outside.
    EXPECT_EQ(At(f, 320 + 216, 360), 0xFF000000u) << "red times cyan is black";
    EXPECT_EQ(At(f, 900, 360), 0xFF000000u) << "outside the viewport the screen is black";
}

TEST_F(SdlFixture, TextAndFlatImagesDrawOnTheCanvas)
{
    GameObject& canvas = engine->CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    GameObject& panel = engine->CreateObject("panel", &canvas);
    auto& rect = panel.AddComponent<RectTransform>();
    // Anchor and pivot at (0, 1) pin the panel's top left corner to the canvas's, so it covers x 0
    // to 200 and y 0 to 100: (100, 50) is its middle and x = 250 is past its right edge.
    rect.anchor = {0, 1};
    rect.pivot = {0, 1};
    rect.size = {200, 100};
    panel.AddComponent<UIImage>().color = {0, 1, 0, 1};
    GameObject& text = engine->CreateObject("text", &canvas);
    text.AddComponent<TextLabel>().text = "REPAIR";
    text.GetComponent<TextLabel>()->fontSize = 120;
    engine->RunFrames(1);
    std::vector<std::uint32_t> f = Frame();
    EXPECT_EQ(At(f, 100, 50), 0xFF00FF00u) << "the panel at the top left";
    EXPECT_EQ(At(f, 250, 50), kBlue);
    ASSERT_FALSE(app->GetRenderBackend().GetFontPath().empty()) << "DejaVu Sans was not found";
    int lit = 0;
    // Glyph shapes depend on the font file, so no exact pixel is compared: of the 480 scanned,
    // more than 20 must differ from the background.
    for (int x = 400; x < 880; ++x)
    {
        lit += At(f, x, 360) != kBlue ? 1 : 0;
    }
    EXPECT_GT(lit, 20) << "the label's glyphs cross the middle row";
}

TEST_F(SdlFixture, ScreenshotToAFolderThatDoesNotExistFails)
{
    engine->RunFrames(1);
    Status st = app->Screenshot((folder / "missing" / "shot.png").string());
    EXPECT_FALSE(st.Ok());
}

TEST_F(SdlFixture, MissingAtlasPageShowsMagentaWhereTheSpriteWouldBe)
{
    // The copy keeps the size of "block", so the sprite would cover the centre pixel; only its
    // name and page path differ.
    Sprite lost = *sprites->Find("block");
    lost.name = "lost";
    lost.atlasPath = (folder / "gone.png").string();
    sprites->Add(lost);
    auto& r = engine->CreateObject("lost").AddComponent<SpriteRenderer>();
    r.sprite = {"lost", sprites->Find("lost")};
    engine->RunFrames(2);
    EXPECT_EQ(At(Frame(), 640, 360), 0xFFFF00FFu);
}

} // namespace engine::test
