// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <string>

#include <gtest/gtest.h>

#include "app/bot/EmptyChapterOne.h"
#include "app/bot/LethalDangers.h"
#include "app/bot/RoomView.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "shift/RotationScript.h"

// The room view keeps its list of the room's objects between frames; whatever changes in the room after
// the first look (things placed, retagged, switched off and on, moved under another, destroyed) must still
// show exactly as a fresh look at the room would show it.
namespace app
{
namespace
{

struct ChangingRoom : test::EmptyChapterOne
{
    /// A lethal danger covering the point, as this look and as a fresh view's first look see it.
    bool LethalAt(RoomView& room, engine::Vec2 at)
    {
        EXPECT_TRUE(room.Look(GetEngine()));
        RoomView fresh;
        EXPECT_TRUE(fresh.Look(GetEngine()));
        bool seen = test::LethalDangersAt(room, at) > 0;
        EXPECT_EQ(seen, test::LethalDangersAt(fresh, at) > 0) << "a kept view and a fresh one disagree";
        EXPECT_EQ(room.dangers.size(), fresh.dangers.size());
        return seen;
    }
};

TEST(RoomView, SeesWhatChangesInTheRoomAfterItsFirstLook)
{
    ChangingRoom w;
    engine::Engine& e = w.GetEngine();
    RoomView room;
    ASSERT_TRUE(room.Look(e));
    const engine::Vec2 at = room.player + engine::Vec2{2.0f, 0.0f};
    const engine::Vec2 beside = at + engine::Vec2{0.0f, 3.0f};
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Crate", "position": [)" + std::to_string(at.x) + ", " +
                       std::to_string(at.y) +
                       R"(], "components": [{"type": "BoxCollider2D", "size": [0.5, 0.5]}]},
        {"name": "Pit", "tag": "Deadly", "position": [)" +
                       std::to_string(beside.x) + ", " + std::to_string(beside.y) + "]}]}"));
    w.Frames(1);
    engine::GameObject& crate = *e.Find("Crate");
    engine::GameObject& pit = *e.Find("Pit");
    EXPECT_FALSE(w.LethalAt(room, at)) << "placed untagged";

    // A tag or an active flag changes without anything being made or destroyed.
    crate.tag = "veryDeadly";
    EXPECT_TRUE(w.LethalAt(room, at)) << "retagged lethal";
    crate.SetActive(false);
    EXPECT_FALSE(w.LethalAt(room, at)) << "switched off";
    crate.SetActive(true);
    EXPECT_TRUE(w.LethalAt(room, at)) << "switched on again";
    crate.tag = "Untagged";
    EXPECT_FALSE(w.LethalAt(room, at)) << "retagged harmless";

    // Under a lethal parent it is lethal by its parent's tag, whatever its own.
    crate.transform().SetParent(&pit.transform(), true);
    EXPECT_TRUE(w.LethalAt(room, at)) << "moved under a lethal parent";
    pit.SetActive(false);
    EXPECT_FALSE(w.LethalAt(room, at)) << "its parent switched off";
    pit.SetActive(true);
    pit.tag = "Untagged";
    EXPECT_FALSE(w.LethalAt(room, at)) << "its parent retagged harmless";
    pit.tag = "Deadly";
    EXPECT_TRUE(w.LethalAt(room, at));

    // Destroyed, it is gone (and the kept list never reads the freed object).
    e.Destroy(pit);
    w.Frames(1);
    EXPECT_FALSE(w.LethalAt(room, at)) << "destroyed with its parent";
}

TEST(RoomView, FindsTheDirectorAsTheEngineDoesWhileDirectorsComeAndGo)
{
    ChangingRoom w;
    engine::Engine& e = w.GetEngine();
    game::RotationScript* own = e.FindObjectOfType<game::RotationScript>();
    ASSERT_NE(own, nullptr);
    own->dashCount = 5;
    RoomView room;
    // The kept view against a fresh one and against the engine's own search, by which director it sees:
    // only the spare one below is still in its dash tutorial.
    auto expectSame = [&](const char* what)
    {
        const bool seen = room.Look(e);
        RoomView fresh;
        EXPECT_EQ(seen, fresh.Look(e)) << what;
        game::RotationScript* first = e.FindObjectOfType<game::RotationScript>();
        EXPECT_EQ(room.inLevel, first != nullptr) << what;
        EXPECT_EQ(room.inLevel, fresh.inLevel) << what;
        EXPECT_EQ(room.inDashTutorial, first != nullptr && first->dashCount < 5) << what;
        EXPECT_EQ(room.inDashTutorial, fresh.inDashTutorial) << what;
        return room.newRoom;
    };
    expectSame("the room as it is");
    EXPECT_FALSE(expectSame("looked at again"));
    own->gameObject().SetActive(false);
    expectSame("its director switched off");
    own->gameObject().SetActive(true);
    EXPECT_TRUE(expectSame("its director back")) << "the director came back without a new room";

    // A second director, made switched off: the first in the room's order that is on is the one.
    engine::GameObject& spareObject = e.CreateObject("Spare director");
    spareObject.SetActive(false);
    auto& spare = spareObject.AddComponent<game::RotationScript>();
    spare.playerScript = own->playerScript;
    spare.dashCount = 0;
    expectSame("a spare director switched off");
    spareObject.SetActive(true);
    expectSame("both directors on");
    own->gameObject().SetActive(false);
    EXPECT_TRUE(expectSame("only the spare on"));
    EXPECT_TRUE(room.inDashTutorial);
    own->gameObject().SetActive(true);
    expectSame("both on again");
    spareObject.SetActive(false);
    e.Destroy(spareObject);
    w.Frames(1);
    expectSame("the spare destroyed");
    own->gameObject().SetActive(false);
    expectSame("its director off with the spare gone");
    own->gameObject().SetActive(true);
    expectSame("and on");
}

} // namespace
} // namespace app
