// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "menus/MenuPointer.h"

#include <gtest/gtest.h>

#include "game/menus/MenuFixture.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "player/InteractionScript.h"

namespace game::test
{
namespace
{
constexpr const char* kDown = "<Keyboard>/s";
constexpr const char* kCancel = "<Keyboard>/escape";
constexpr const char* kPoint = "<Mouse>/position";
constexpr const char* kClick = "<Mouse>/leftButton";

engine::RectTransform& Rect(engine::GameObject& o, engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 size,
                            engine::Vec2 position)
{
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.anchor = anchor;
    rt.pivot = pivot;
    rt.size = size;
    o.transform().SetLocalPosition({position.x, position.y, 0.0f});
    return rt;
}

/// A level's pause page of three buttons stacked on a screen canvas (centres at screen y 260, 360 and
/// 460, x 490 to 790), a plain page 3 whose parent is the pause page, the confirm router, and the
/// pointer with a Back control in the top left corner (10..110, 10..60) for page 3. Opened with Escape.
struct PointerScene : MenuScene
{
    PointerScene() : MenuScene(false)
    {
        for (int i = 0; i < 3; ++i)
        {
            ProbeButton& b = AddButton(0);
            Rect(b.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {300.0f, 60.0f}, {0.0f, 100.0f - 100.0f * i});
            probes.push_back(&b);
        }
        AddPage(0).submenuCore->AddComponent<engine::Canvas>();
        SubmenuScript& third = AddPage(3, 0);
        third.submenuCore->AddComponent<engine::Canvas>();
        ProbeButton& only = AddButton(3);
        Rect(only.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {300.0f, 60.0f}, {0.0f, 0.0f});

        auto& router = engine->CreateObject("Confirm").AddComponent<InteractionScript>();
        router.player = player;
        router.menu = menu;

        engine::GameObject& overlay = engine->CreateObject("Overlay");
        overlay.AddComponent<engine::Canvas>();
        back = &engine->CreateObject("Back", &overlay);
        Rect(*back, {0.0f, 1.0f}, {0.0f, 1.0f}, {100.0f, 50.0f}, {10.0f, -10.0f});
        pointer = &menu->gameObject().AddComponent<MenuPointer>();
        pointer->backControl = back;
        pointer->backPages = {3};

        EXPECT_TRUE(scripted->SetVector(kPoint, {5.0f, 700.0f}).Ok());
        Begin();
        Push(kCancel);
        EXPECT_TRUE(player->inMenu);
        ClearPools();
    }

    void MoveMouse(engine::Vec2 at)
    {
        EXPECT_TRUE(scripted->SetVector(kPoint, at).Ok());
        Frames();
    }
    void Click()
    {
        EXPECT_TRUE(scripted->Tap(kClick).Ok());
        Frames(2);
    }
    /// A finger down at `from`, lifted at `to` one frame later (a tap, or a quick flick).
    void Tap(engine::Vec2 from, engine::Vec2 to)
    {
        scripted->TouchDown(from);
        Frames();
        if (!(from == to))
        {
            scripted->TouchMove(to);
        }
        scripted->TouchUp();
        Frames(2);
    }
    std::vector<int> Confirms() const
    {
        std::vector<int> out;
        for (const ProbeButton* p : probes)
        {
            out.push_back(p->confirms);
        }
        return out;
    }

    std::vector<ProbeButton*> probes;
    engine::GameObject* back = nullptr;
    MenuPointer* pointer = nullptr;
};
} // namespace

TEST(MenuPointer, ScreenRectFollowsAnchorsPivotsAndScale)
{
    MenuScene s(false);
    engine::GameObject& root = s.engine->CreateObject("Canvas");
    root.AddComponent<engine::Canvas>();
    engine::GameObject& panel = s.engine->CreateObject("Panel", &root);
    Rect(panel, {1.0f, 0.0f}, {1.0f, 0.0f}, {400.0f, 200.0f}, {-20.0f, 40.0f});
    panel.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    engine::GameObject& chip = s.engine->CreateObject("Chip", &panel);
    Rect(chip, {0.0f, 1.0f}, {0.0f, 1.0f}, {100.0f, 40.0f}, {10.0f, -10.0f});
    engine::GameObject& fill = s.engine->CreateObject("Fill", &panel);
    engine::GameObject& loose = s.engine->CreateObject("Loose");
    Rect(loose, {0.5f, 0.5f}, {0.5f, 0.5f}, {10.0f, 10.0f}, {0.0f, 0.0f});
    engine::GameObject& world = s.engine->CreateObject("World");
    world.AddComponent<engine::Canvas>().worldSpace = true;
    engine::GameObject& label = s.engine->CreateObject("Label", &world);
    Rect(label, {0.5f, 0.5f}, {0.5f, 0.5f}, {10.0f, 10.0f}, {0.0f, 0.0f});

    // The panel, half size, hangs from the bottom right corner: 200x100 ending 20 px from the right
    // edge and starting 40 px above the bottom (screen y 580..680 with y down).
    const struct
    {
        const engine::GameObject* object;
        engine::ScreenRect want;
    } cases[] = {
        {&panel, {1060.0f, 580.0f, 200.0f, 100.0f}},
        {&chip, {1065.0f, 585.0f, 50.0f, 20.0f}},   // offsets scale with the parent too
        {&fill, {1060.0f, 580.0f, 200.0f, 100.0f}}, // no rectangle of its own: fills its parent
    };
    for (const auto& c : cases)
    {
        auto r = MenuPointer::ScreenRectOf(*c.object);
        ASSERT_TRUE(r.has_value()) << c.object->Path();
        EXPECT_EQ(*r, c.want) << c.object->Path() << ": " << r->x << " " << r->y << " " << r->width << " "
                              << r->height;
    }
    EXPECT_FALSE(MenuPointer::ScreenRectOf(loose).has_value()) << "under no canvas";
    EXPECT_FALSE(MenuPointer::ScreenRectOf(label).has_value()) << "under a world canvas";
}

TEST(MenuPointer, MovingMouseHighlightsAndStillMouseLeavesTheKeysAlone)
{
    PointerScene s;
    ASSERT_EQ(s.menu->currentIndex, 0);

    s.MoveMouse({640.0f, 460.0f});
    EXPECT_EQ(s.menu->currentIndex, 2);
    EXPECT_TRUE(s.probes[2]->highlighted);
    EXPECT_FALSE(s.probes[0]->highlighted);
    EXPECT_TRUE(s.probes[0]->lastMoveOut) << "leaving by the pointer is a move, as with a key";
    EXPECT_EQ(s.PausedPlays("hover0"), 1);
    EXPECT_EQ(s.Confirms(), (std::vector<int>{0, 0, 0})) << "hovering confirms nothing";

    // Moving inside the highlighted button, or over empty space, keeps the highlight.
    s.MoveMouse({700.0f, 470.0f});
    s.MoveMouse({100.0f, 600.0f});
    EXPECT_EQ(s.menu->currentIndex, 2);
    EXPECT_EQ(s.PausedPlays("hover0"), 1);

    // The keys move the highlight away from under a mouse that sits still.
    s.MoveMouse({640.0f, 460.0f});
    s.Push(kDown);
    EXPECT_EQ(s.menu->currentIndex, 0);
    s.Frames(10);
    EXPECT_EQ(s.menu->currentIndex, 0) << "a mouse that did not move does not take the highlight back";
    EXPECT_TRUE(s.probes[0]->highlighted);

    s.MoveMouse({641.0f, 460.0f});
    EXPECT_EQ(s.menu->currentIndex, 2) << "until it moves";
}

TEST(MenuPointer, ClickConfirmsTheButtonUnderThePointer)
{
    PointerScene s;
    s.Click();
    EXPECT_EQ(s.Confirms(), (std::vector<int>{0, 0, 0})) << "a click on empty space confirms nothing";

    s.MoveMouse({640.0f, 360.0f});
    s.Click();
    EXPECT_EQ(s.Confirms(), (std::vector<int>{0, 1, 0}));

    // A key moves the highlight away; a click without moving still takes the button under the pointer.
    s.Push(kDown);
    ASSERT_EQ(s.menu->currentIndex, 2);
    s.Click();
    EXPECT_EQ(s.Confirms(), (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(s.menu->currentIndex, 1);

    // A blocked player (a scene change under way) ignores clicks, as it ignores keys.
    s.player->inputsBlocked = true;
    s.Click();
    EXPECT_EQ(s.Confirms(), (std::vector<int>{0, 2, 0}));
}

// From issue 20: touch follows the input layer's rules. A tap confirmed only the button under the
// finger, and the first release after the pause page opened was not swallowed.
TEST(MenuPointer, TapConfirmsTheHighlightedButtonWhereverItLands)
{
    PointerScene s;
    // The page was opened by a key: the first release is swallowed all the same.
    s.Tap({640.0f, 460.0f}, {640.0f, 460.0f});
    EXPECT_EQ(s.Confirms(), (std::vector<int>{0, 0, 0})) << "the first release after opening";
    EXPECT_EQ(s.menu->currentIndex, 0) << "a tap does not move the highlight";

    const struct
    {
        engine::Vec2 at;
        const char* where;
    } taps[] = {{{100.0f, 600.0f}, "on empty space"}, {{640.0f, 460.0f}, "on another button"}};
    int confirms = 0;
    for (const auto& t : taps)
    {
        s.Tap(t.at, t.at);
        EXPECT_EQ(s.Confirms(), (std::vector<int>{++confirms, 0, 0})) << t.where;
    }

    // A touch held past the tap time confirms nothing, wherever it lifts.
    s.scripted->TouchDown({640.0f, 260.0f});
    s.Frames(10);
    s.scripted->TouchUp();
    s.Frames(2);
    EXPECT_EQ(s.Confirms(), (std::vector<int>{confirms, 0, 0}));

    // Closing and opening the page again blocks the next release once more.
    s.Push(kCancel);
    s.Push(kCancel);
    ASSERT_TRUE(s.player->inMenu);
    s.Tap({100.0f, 600.0f}, {100.0f, 600.0f});
    EXPECT_EQ(s.Confirms(), (std::vector<int>{confirms, 0, 0}));
}

// From issue 20: value buttons could not be changed with the mouse.
TEST(MenuPointer, WheelAndArrowClicksChangeTheValueUnderThePointer)
{
    PointerScene s;
    // Arrows on the right end of the second button: screen x 760..800, y 340..380.
    engine::GameObject& arrows = s.engine->CreateObject("Arrows", &s.probes[1]->gameObject());
    Rect(arrows, {0.5f, 0.5f}, {0.5f, 0.5f}, {40.0f, 40.0f}, {130.0f, 0.0f});

    s.MoveMouse({640.0f, 260.0f});
    ASSERT_TRUE(s.scripted->SetVector("<Mouse>/scroll", {0.0f, -1.0f}).Ok());
    s.Frames(2);
    ASSERT_TRUE(s.scripted->SetVector("<Mouse>/scroll", {0.0f, 1.0f}).Ok());
    s.Frames(2);
    EXPECT_EQ(s.probes[0]->switches, (std::vector<bool>{false, true})) << "wheel down is left, up is right";

    s.MoveMouse({790.0f, 360.0f});
    s.Click();
    s.MoveMouse({765.0f, 360.0f});
    s.Click();
    EXPECT_EQ(s.probes[1]->switches, (std::vector<bool>{true, false})) << "right half, then left half";
    EXPECT_EQ(s.Confirms(), (std::vector<int>{0, 0, 0})) << "the arrows change, they do not confirm";

    // Away from the arrows a click confirms as before; the wheel over empty space does nothing.
    s.MoveMouse({600.0f, 360.0f});
    s.Click();
    EXPECT_EQ(s.Confirms(), (std::vector<int>{0, 1, 0}));
    s.MoveMouse({100.0f, 600.0f});
    ASSERT_TRUE(s.scripted->SetVector("<Mouse>/scroll", {0.0f, 1.0f}).Ok());
    s.Frames(2);
    EXPECT_EQ(s.probes[1]->switches.size(), 2u);
}

TEST(MenuPointer, BackControlGoesBackLikeCancel)
{
    PointerScene s;
    EXPECT_FALSE(s.back->activeSelf()) << "the pause page has its own way back";
    s.Tap({100.0f, 600.0f}, {100.0f, 600.0f}); // the release the opening swallows
    s.menu->MenuSwitch(3);
    s.Frames();
    ASSERT_TRUE(s.back->activeSelf());

    s.Tap({60.0f, 30.0f}, {60.0f, 30.0f});
    EXPECT_EQ(s.menu->currentMenu, 0);
    EXPECT_EQ(s.PausedPlays("menuBack"), 1);
    EXPECT_FALSE(s.back->activeSelf());
    EXPECT_EQ(s.Confirms(), (std::vector<int>{0, 0, 0})) << "the tap on Back confirms no button";

    s.menu->MenuSwitch(3);
    s.Frames();
    s.MoveMouse({60.0f, 30.0f});
    s.Click();
    EXPECT_EQ(s.menu->currentMenu, 0);
    EXPECT_EQ(s.PausedPlays("menuBack"), 2);

    // Closing the menu hides it; a click where it was does nothing.
    s.Push(kCancel);
    ASSERT_FALSE(s.player->inMenu);
    EXPECT_FALSE(s.back->activeSelf());
    s.Click();
    EXPECT_FALSE(s.player->inMenu);
}

} // namespace game::test
