// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/Canvas.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RectTransform.h"
#include "platform/render/SortGroup.h"
#include "platform/render/TextLabel.h"
#include "platform/render/UIImage.h"

namespace engine::test
{
namespace
{
// Builds small scenes, runs a frame and checks the draw list the back end received: which items
// are in it, in what order, and with what screen geometry. The UI tests place objects with AddUi,
// whose position is an offset from the anchor point in the parent's rectangle, y upwards. Order is
// checked through the drawn names; geometry by fetching one item with ItemOf and comparing it
// through ExpectRect. Expected numbers assume a 1280 x 720 screen with y downwards, the world
// origin at (640, 360) and 72 pixels to a unit.
GameObject& AddUi(Engine& e, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size)
{
    GameObject& o = e.CreateObject(name, parent);
    auto& r = o.AddComponent<RectTransform>();
    r.anchor = anchor;
    r.size = size;
    o.transform().SetLocalPosition({pos.x, pos.y, 0.0f});
    return o;
}

// Returns the first item drawn by the named object, or null when it drew nothing, which some tests
// use as their check. Clears are skipped so that a camera's background never counts as its
// object's drawing. The pointer leads into the given vector, so fetch it again after running
// another frame.
const DrawItem* ItemOf(const std::vector<DrawItem>& items, const std::string& name)
{
    for (const DrawItem& d : items)
    {
        if (d.source != nullptr && d.kind != DrawKind::Clear && d.source->gameObject().name == name)
        {
            return &d;
        }
    }
    return nullptr;
}

// Compares to within a thousandth, because the rectangles come out of float arithmetic. Also used
// for source fractions, which run from 0 to 1.
void ExpectRect(const ScreenRect& r, ScreenRect expected)
{
    EXPECT_NEAR(r.x, expected.x, 1e-3f);
    EXPECT_NEAR(r.y, expected.y, 1e-3f);
    EXPECT_NEAR(r.width, expected.width, 1e-3f);
    EXPECT_NEAR(r.height, expected.height, 1e-3f);
}
} // namespace

TEST(DrawList, StartsWithBlackScreenThenTheViewportBackground)
{
    RenderFixture f;
    // The viewport is given in fractions of the screen: 0.25 and 0.5 of 1280 make it start at x
    // 320 and be 640 wide.
    f.camera->rect = {0.25f, 0.0f, 0.5f, 1.0f};
    f.camera->backgroundColor = {0.2f, 0.3f, 0.4f, 1.0f};
    f.engine.RunFrames(1);
    const auto& items = f.backend.LastFrame();
    // Stops the test before the indexing below if the list is too short.
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0].kind, DrawKind::Clear);
    EXPECT_EQ(items[0].color, (Color{0.0f, 0.0f, 0.0f, 1.0f}));
    ExpectRect(items[0].rect, {0, 0, 1280, 720});
    EXPECT_EQ(items[1].kind, DrawKind::Clear);
    EXPECT_EQ(items[1].color, f.camera->backgroundColor);
    ExpectRect(items[1].rect, {320, 0, 640, 720});
}

TEST(DrawList, WorldSortsByBandThenDepthThenOrderThenCreation)
{
    RenderFixture f;
    f.AddSprite("floating-ui", {0, -3}, 100);
    f.AddSprite("low", {0, -1});
    // Order 5 doesn't bring this forward: within the middle band depth is compared first, so at y
    // 2 it goes behind the order 0 sprites lower down.
    f.AddSprite("high", {0, 2}, 5);
    // This and the next share depth and order and differ only in x, which leaves creation to
    // decide.
    f.AddSprite("same-y-first", {1, 0});
    f.AddSprite("same-y-second", {-1, 0});
    f.AddSprite("floor", {0, -4}, -1);
    // Same order as "floating-ui" and created later, yet drawn before it, because it is higher up
    // at y 4.
    f.AddSprite("ui-under", {0, 4}, 100);
    f.engine.RunFrames(1);
    // Floor first; standing things by depth (higher y further back) whatever their order; floating UI
    // last by order, then y.
    EXPECT_EQ(f.DrawnNames(), (std::vector<std::string>{"floor", "high", "same-y-first", "same-y-second",
                                                        "low", "ui-under", "floating-ui"}));
}

// From issue 20: the player was drawn behind a generator it stood in front of. The parts of one thing
// share its SortGroup's depth and keep their order among themselves.
TEST(DrawList, SortGroupsKeepAThingTogetherAtItsDepth)
{
    RenderFixture f;
    GameObject& generator = f.engine.CreateObject("generator");
    generator.transform().SetPosition(Vec2{0, 1});
    generator.AddComponent<SortGroup>();
    GameObject& player = f.engine.CreateObject("player");
    player.transform().SetPosition(Vec2{0, 0.5f});
    player.AddComponent<SortGroup>();
    // Adds a box sprite as a child, placed relative to its parent, so that its depth has to come
    // from the group above it.
    auto add = [&](const char* name, GameObject& parent, Vec2 local, int order)
    {
        GameObject& o = f.engine.CreateObject(name, &parent);
        o.transform().SetLocalPosition({local.x, local.y, 0.0f});
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sprite = {"box", f.sprites->Find("box")};
        r.sortingOrder = order;
    };
    add("generator-body", generator, {0, 0}, 10);
    // Order 120 lifts the bubble into the floating band, so it leaves its group's depth and is
    // drawn over the player.
    add("generator-bubble", generator, {0, 1}, 120);
    // The parts' own heights are 0.2, 0.5 and 0.4, which would draw the body first and this hand
    // last. Sharing the group's depth leaves orders 19, 20 and 21 to decide.
    add("player-back-hand", player, {0.2f, -0.3f}, 19);
    add("player-body", player, {0, 0}, 20);
    add("player-front-hand", player, {-0.2f, -0.1f}, 21);
    f.engine.RunFrames(1);
    EXPECT_EQ(f.DrawnNames(), (std::vector<std::string>{"generator-body", "player-back-hand", "player-body",
                                                        "player-front-hand", "generator-bubble"}));

    // Walking round behind the generator puts the whole player behind it; the bubble stays on top.
    player.transform().SetPosition(Vec2{0, 1.5f});
    f.engine.RunFrames(1);
    // At y 1.5 the player's group is above the generator's 1, so all three parts now come first,
    // although their orders are higher than the body's 10.
    EXPECT_EQ(f.DrawnNames(),
              (std::vector<std::string>{"player-back-hand", "player-body", "player-front-hand",
                                        "generator-body", "generator-bubble"}));
}

TEST(DrawList, HiddenRenderersAreLeftOut)
{
    RenderFixture f;
    f.AddSprite("shown", {0, 0});
    f.AddSprite("disabled", {0, 0}).SetEnabled(false);
    f.AddSprite("inactive", {0, 0}).gameObject().SetActive(false);
    // Fully transparent, so it would show nothing and gets no item.
    f.AddSprite("clear", {0, 0}).color.a = 0.0f;
    f.AddSprite("no-sprite", {0, 0}).sprite = {};
    GameObject& parent = f.engine.CreateObject("parent");
    // Attached while the parent is still active, so the later deactivation has to reach down to
    // the child.
    f.AddSprite("child-of-inactive", {0, 0}).transform().SetParent(&parent.transform());
    parent.SetActive(false);
    SpriteRenderer& doomed = f.AddSprite("destroyed", {0, 0});
    f.engine.Destroy(doomed);
    f.engine.RunFrames(1);
    // The doomed sprite is drawn once more, because destruction takes effect only after the frame.
    // Both stand at the same spot, so creation orders them.
    EXPECT_EQ(f.DrawnNames(), (std::vector<std::string>{"shown", "destroyed"}))
        << "gone at the end of the frame";
    f.engine.RunFrames(1);
    EXPECT_EQ(f.DrawnNames(), (std::vector<std::string>{"shown"}));
}

TEST(DrawList, NoCameraDrawsNoWorldButStillTheUi)
{
    RenderFixture f;
    // Without an enabled camera there is nothing to map the world through, while a screen canvas
    // doesn't need one.
    f.camera->SetEnabled(false);
    f.AddSprite("world", {0, 0});
    GameObject& canvas = f.engine.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    AddUi(f.engine, "label", &canvas, {0.5f, 0.5f}, {0, 0}, {100, 50}).AddComponent<TextLabel>().text = "hi";
    f.engine.RunFrames(1);
    EXPECT_EQ(f.DrawnNames(), (std::vector<std::string>{"label"}));
    EXPECT_EQ(f.render->GetMainCamera(), nullptr);
}

TEST(DrawList, MainCameraIsTheFirstEnabledOneByCreation)
{
    RenderFixture f;
    Camera& second = f.engine.CreateObject("second").AddComponent<Camera>();
    // Asked without running a frame, so the answer has to follow the change at once.
    EXPECT_EQ(f.render->GetMainCamera(), f.camera);
    f.camera->gameObject().SetActive(false);
    EXPECT_EQ(f.render->GetMainCamera(), &second);
}

// The text-size and reduced-flashing settings, as the renderer applies them.
TEST(DrawList, TextScaleAndReducedFlashing)
{
    RenderFixture f;
    GameObject& ui = f.engine.CreateObject("ui");
    ui.AddComponent<Canvas>();
    auto& label = AddUi(f.engine, "label", &ui, {0.5f, 0.5f}, {0, 0}, {400, 60}).AddComponent<TextLabel>();
    label.text = "Hello";
    label.fontSize = 30;
    SpriteRenderer& hit = f.AddSprite("hit", {0, 0});
    hit.material = MaterialKind::WhiteFlash;
    f.engine.RunFrames(1);
    // Measured once with the settings untouched, so the differences below come from the settings
    // alone.
    EXPECT_FLOAT_EQ(ItemOf(f.backend.LastFrame(), "label")->fontSizePixels, 30.0f);
    EXPECT_EQ(ItemOf(f.backend.LastFrame(), "hit")->material, MaterialKind::WhiteFlash);

    f.render->SetTextScale(1.2f);
    f.render->SetReducedFlashing(true);
    f.engine.RunFrames(1);
    // 30 scaled by 1.2.
    EXPECT_FLOAT_EQ(ItemOf(f.backend.LastFrame(), "label")->fontSizePixels, 36.0f);
    // The flash is replaced by the plain material in the draw item, so the sprite is still drawn,
    // just without flashing.
    EXPECT_EQ(ItemOf(f.backend.LastFrame(), "hit")->material, MaterialKind::Default);
}

TEST(DrawList, SpriteGeometryFollowsPivotScaleRotationAndFlips)
{
    RenderFixture f; // 72 pixels a unit; the box is 1 x 0.5 units
    // A copy, renamed before it is added; under the old name it would have replaced the shared
    // box.
    Sprite offCentre = *f.sprites->Find("box");
    offCentre.name = "low-pivot";
    offCentre.pivot = {0.25f, 0.0f};
    f.sprites->Add(offCentre);

    f.AddSprite("plain", {1, 2});
    SpriteRenderer& pivoted = f.AddSprite("pivoted", {0, 0});
    pivoted.sprite = {"low-pivot", f.sprites->Find("low-pivot")};
    // The box is 72 x 36 pixels, so the factor of -2 makes it 144 wide and mirrored.
    pivoted.transform().SetLocalScale({-2.0f, 1.0f, 1.0f});
    pivoted.transform().SetRotation(90.0f);
    f.engine.RunFrames(1);

    const DrawItem* a = ItemOf(f.backend.LastFrame(), "plain");
    ASSERT_NE(a, nullptr);
    // One unit right is 640 + 72 and two up is 360 - 144; half the size then comes off each to
    // reach the top left corner.
    ExpectRect(a->rect, {640 + 72 - 36, 360 - 144 - 18, 72, 36});
    EXPECT_FALSE(a->flipX);
    EXPECT_FLOAT_EQ(a->angleDegrees, 0.0f);
    EXPECT_TRUE(a->clipped);

    const DrawItem* b = ItemOf(f.backend.LastFrame(), "pivoted");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->flipX) << "a negative x scale mirrors the sprite";
    EXPECT_FALSE(b->flipY);
    // Twice as wide; the pivot mirrors to 0.75 of the width, at the bottom edge.
    ExpectRect(b->rect, {640 - 108, 360 - 36, 144, 36});
    // The centre of rotation is measured from the rectangle's top left corner. Here 532 + 108 and
    // 324 + 36 give (640, 360), the screen position of the object itself, so the sprite turns
    // about its pivot.
    EXPECT_NEAR(b->center.x, 108.0f, 1e-3f);
    EXPECT_NEAR(b->center.y, 36.0f, 1e-3f);
    EXPECT_FLOAT_EQ(b->angleDegrees, -90.0f)
        << "counter-clockwise in the world is clockwise-negative on screen";
    EXPECT_EQ(b->material, MaterialKind::Default);
}

TEST(DrawList, UiComesAfterTheWorldByCanvasOrderThenHierarchy)
{
    RenderFixture f;
    GameObject& top = f.engine.CreateObject("top-canvas");
    // The canvas with the higher order is created and filled first, so creation order alone would
    // give the wrong list.
    top.AddComponent<Canvas>().sortOrder = 5;
    GameObject& base = f.engine.CreateObject("base-canvas");
    base.AddComponent<Canvas>().sortOrder = 0;
    AddUi(f.engine, "top-image", &top, {0.5f, 0.5f}, {0, 0}, {10, 10}).AddComponent<UIImage>();
    GameObject& panel = AddUi(f.engine, "panel", &base, {0.5f, 0.5f}, {0, 0}, {200, 200});
    panel.AddComponent<UIImage>();
    panel.AddComponent<TextLabel>().text = "panel text";
    AddUi(f.engine, "panel-child", &panel, {0.5f, 0.5f}, {0, 0}, {10, 10}).AddComponent<UIImage>();
    AddUi(f.engine, "later-sibling", &base, {0.5f, 0.5f}, {0, 0}, {10, 10}).AddComponent<UIImage>();
    // Even order 1000 doesn't lift a world sprite over the UI.
    f.AddSprite("world", {0, 0}, 1000);
    f.engine.RunFrames(1);
    // The panel is named twice, once for its image and once for its text.
    EXPECT_EQ(f.DrawnNames(), (std::vector<std::string>{"world", "panel", "panel", "panel-child",
                                                        "later-sibling", "top-image"}));
    const auto& items = f.backend.LastFrame();
    // Items 0 and 1 are the clears and 2 is the world sprite, so the panel's pair starts at 3.
    EXPECT_EQ(items[3].kind, DrawKind::Sprite) << "an object's image goes under its text";
    EXPECT_EQ(items[4].kind, DrawKind::Text);
}

TEST(DrawList, UiRectanglesFollowAnchorsPositionsAndScale)
{
    RenderFixture f;
    GameObject& canvas = f.engine.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    // Top right corner, pivot centred, 20 px left of the corner's x and 30 below.
    AddUi(f.engine, "corner", &canvas, {1, 1}, {-20, -30}, {100, 40}).AddComponent<UIImage>();
    GameObject& panel = AddUi(f.engine, "panel", &canvas, {0, 0}, {200, 100}, {200, 100});
    // Scaling the panel must affect its children's offsets and sizes as well as its own size.
    panel.transform().SetLocalScale({2, 2, 1});
    AddUi(f.engine, "inner", &panel, {0, 0}, {10, 10}, {20, 20}).AddComponent<UIImage>();
    // Has no RectTransform, so it takes over its parent's whole rectangle.
    f.engine.CreateObject("free", &panel).AddComponent<TextLabel>().text = "fills the panel";
    f.engine.RunFrames(1);
    const auto& items = f.backend.LastFrame();
    // The pivot lies at x 1280 - 20 and, counted down from the top, y 30; half of 100 x 40 comes
    // off to give (1210, 10).
    ExpectRect(ItemOf(items, "corner")->rect, {1280 - 20 - 50, 30 - 20, 100, 40});
    // Panel: pivot at (200, 100) canvas px, 400 x 200 after scale, so it spans x 0..400 and y 0..200 up.
    // Inner: from the panel's bottom left, 10 px scaled twice, 40 x 40.
    ExpectRect(ItemOf(items, "inner")->rect, {20 - 20, 720 - 20 - 20, 40, 40});
    const DrawItem* text = ItemOf(items, "free");
    ExpectRect(text->rect, {0, 720 - 200, 400, 200});
    // The font size is left at its default, and the panel's scale of 2 doubles it.
    EXPECT_FLOAT_EQ(text->fontSizePixels, 64.0f) << "text scales with its parents";
}

TEST(DrawList, ImageFillCropsTheSpriteAndTheRectangle)
{
    RenderFixture f;
    GameObject& canvas = f.engine.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    // The four images share one rectangle, x 0 to 100 and y 620 to 720 on screen, so they differ
    // only by their fill.
    auto& across = AddUi(f.engine, "across", &canvas, {0, 0}, {50, 50}, {100, 100}).AddComponent<UIImage>();
    across.sprite = {"box", f.sprites->Find("box")};
    across.fillMethod = FillMethod::Horizontal;
    across.fillAmount = 0.25f;
    auto& up = AddUi(f.engine, "up", &canvas, {0, 0}, {50, 50}, {100, 100}).AddComponent<UIImage>();
    up.fillMethod = FillMethod::Vertical;
    up.fillAmount = 0.5f;
    auto& empty = AddUi(f.engine, "empty", &canvas, {0, 0}, {50, 50}, {100, 100}).AddComponent<UIImage>();
    empty.fillMethod = FillMethod::Horizontal;
    empty.fillAmount = 0.0f;
    auto& ignored = AddUi(f.engine, "whole", &canvas, {0, 0}, {50, 50}, {100, 100}).AddComponent<UIImage>();
    ignored.fillAmount = 0.1f;
    f.engine.RunFrames(1);
    const auto& items = f.backend.LastFrame();
    // A horizontal fill keeps the left part: a quarter of 100 is 25. The sprite is cropped by the
    // same fraction, so it is cut off and not squeezed.
    ExpectRect(ItemOf(items, "across")->rect, {0, 620, 25, 100});
    ExpectRect(ItemOf(items, "across")->sourceFraction, {0, 0, 0.25f, 1});
    // A vertical fill keeps the bottom half, so the top edge moves down from 620 to 670 and the
    // source starts at 0.5.
    ExpectRect(ItemOf(items, "up")->rect, {0, 670, 100, 50});
    ExpectRect(ItemOf(items, "up")->sourceFraction, {0, 0.5f, 1, 0.5f});
    // A fill of zero yields no item at all, not one of zero width.
    EXPECT_EQ(ItemOf(items, "empty"), nullptr);
    // The amount of 0.1 has no effect, because no fill method was chosen.
    ExpectRect(ItemOf(items, "whole")->rect, {0, 620, 100, 100});
}

TEST(DrawList, WorldCanvasSortsWithSpritesAndMapsThroughTheCamera)
{
    RenderFixture f;
    GameObject& board = f.engine.CreateObject("board");
    board.transform().SetPosition(Vec2{2, 1});
    auto& canvas = board.AddComponent<Canvas>();
    canvas.worldSpace = true;
    canvas.size = {100, 50};
    // With a size of 100 x 50, this makes the board 1 x 0.5 world units.
    canvas.pixelsPerUnit = 100;
    // Above the world, where floating UI sorts by its order alone.
    canvas.sortOrder = 101;
    GameObject& label = f.engine.CreateObject("timer", &board);
    auto& text = label.AddComponent<TextLabel>();
    text.text = "12";
    text.fontSize = 50;
    // Orders 102 and 100 enclose the canvas's 101, so the timer must land between the two sprites.
    f.AddSprite("above", {0, 0}, 102);
    f.AddSprite("below", {0, 0}, 100);
    f.engine.RunFrames(1);
    EXPECT_EQ(f.DrawnNames(), (std::vector<std::string>{"below", "timer", "above"}));
    const DrawItem* t = ItemOf(f.backend.LastFrame(), "timer");
    // 1 x 0.5 units around (2, 1): 72 x 36 pixels centred on (640 + 144, 360 - 72).
    ExpectRect(t->rect, {784 - 36, 288 - 18, 72, 36});
    // 50 canvas pixels are half a unit at 100 to the unit, and half of 72 is 36.
    EXPECT_NEAR(t->fontSizePixels, 36.0f, 1e-3f);
}

TEST(DrawList, LinesMapTheirPointsAndWidth)
{
    RenderFixture f;
    GameObject& o = f.engine.CreateObject("wire");
    o.transform().SetPosition(Vec2{1, 0});
    auto& line = o.AddComponent<LineRenderer>();
    // The points are relative to the object at (1, 0), so both end up at x 640 + 72 = 712.
    line.useWorldSpace = false;
    line.positions = {{0, 0, 0}, {0, 1, 0}};
    line.width = 0.5f;
    // Closing the loop repeats the first point at the end, so two points become three.
    line.loop = true;
    auto& single = f.engine.CreateObject("dot").AddComponent<LineRenderer>();
    // One point makes no segment, so nothing is drawn.
    single.positions = {{0, 0, 0}};
    f.engine.RunFrames(1);
    const DrawItem* d = ItemOf(f.backend.LastFrame(), "wire");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->points.size(), 3u);
    EXPECT_EQ(d->points[0], (Vec2{712, 360}));
    EXPECT_EQ(d->points[1], (Vec2{712, 288}));
    EXPECT_EQ(d->points[2], d->points[0]);
    // The width is in world units: 0.5 x 72.
    EXPECT_FLOAT_EQ(d->width, 36.0f);
    EXPECT_EQ(ItemOf(f.backend.LastFrame(), "dot"), nullptr);
}

TEST(DrawList, RenderComponentsLoadFromContent)
{
    RenderFixture f;
    GameObject& o = f.engine.CreateObject("x");
    const TypeInfo* info = f.engine.Registry().Find("UIImage");
    ASSERT_NE(info, nullptr);
    LoadContext ctx;
    ctx.engine = &f.engine;
    // The component is created loose, filled from the JSON and only then attached. Moving it into
    // AddComponent hands over ownership, so image must not be used afterwards.
    auto image = f.engine.Registry().Create(*info);
    Json j = Json::parse(
        R"({"sprite": "box", "fillMethod": "vertical", "fillAmount": 0.5, "color": "#ff000080"})");
    Fields fields(j, ctx);
    image->Describe(fields);
    EXPECT_TRUE(ctx.errors.empty());
    auto& img = static_cast<UIImage&>(o.AddComponent(std::move(image)));
    EXPECT_EQ(img.sprite.sprite, f.sprites->Find("box"));
    EXPECT_EQ(img.fillMethod, FillMethod::Vertical);
    EXPECT_NEAR(img.color.a, 128.0f / 255.0f, 1e-6f);
    // Content refers to components by these names, so renaming one breaks the files that use it.
    for (const char* name : {"SpriteRenderer", "Camera", "RectTransform", "Canvas", "TextLabel",
                             "LineRenderer", "TrailRenderer", "ParticleEffect"})
    {
        EXPECT_NE(f.engine.Registry().Find(name), nullptr) << name;
    }
}

// A run nobody watches builds no list without a back end, but still builds the frames handed to one, and
// those show the scene as it is then.
TEST(DrawList, AnUnwatchedRunBuildsOnlyTheFramesGivenABackend)
{
    RenderFixture f;
    f.AddSprite("early", {0.0f, 0.0f});
    f.render->SetBackend(nullptr);
    f.engine.RunFrames(1);
    // Three items: the black screen, the viewport background and the one sprite.
    EXPECT_EQ(f.render->GetDrawList().Size(), 3u) << "by default the list is built without a back end";

    f.render->SetBuildWithoutBackend(false);
    f.AddSprite("later", {1.0f, 0.0f});
    f.engine.RunFrames(2);
    EXPECT_EQ(f.render->GetDrawList().Size(), 3u) << "not rebuilt: it still holds the one sprite";
    // The back end was taken away before the first frame, so it must not have received any.
    EXPECT_TRUE(f.backend.LastFrame().empty());

    f.render->SetBackend(&f.backend);
    f.engine.RunFrames(1);
    // "later" joined while no list was being built, and still appears in the first one that is.
    EXPECT_EQ(f.DrawnNames(), (std::vector<std::string>{"early", "later"}));
}

} // namespace engine::test
