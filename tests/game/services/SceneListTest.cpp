// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "services/ManagerScript.h"
#include "support/TestWorld.h"

// While not every chapter has its scene, the chapter page offers none that would lead nowhere, and a
// chapter that does not load sends the player back to the title.
namespace game::test
{
namespace
{

// Builds a temporary data folder around a scene list supplied by each test, starts a world on it
// and checks how ManagerScript copes with gaps and scenes that fail to load. The three scene files
// are the same each time: a title holding the ManagerScript, a chapter with one bare object, and a
// scene naming a component type that does not exist. A test therefore varies only the map from
// chapter number to file.
struct SmallGame
{
    // Declared before world, so it is destroyed after it: the engine is gone before the folder it
    // was given.
    TempFolder folder;
    std::unique_ptr<TestWorld> world;

    explicit SmallGame(const std::string& sceneList)
    {
        folder.CopyData("project.json", "");
        folder.Write("scenes/scenes.json",
                     R"({"format": "repairshift-scenes", "version": 1, "scenes": )" + sceneList + "}");
        const char* title = R"({"format": "repairshift-scene", "version": 1, "objects": [
            {"name": "Title", "components": [{"type": "ManagerScript"}]}]})";
        folder.Write("scenes/title.json", title);
        folder.Write("scenes/one.json",
                     R"({"format": "repairshift-scene", "version": 1, "objects": [{"name": "One"}]})");
        folder.Write(
            "scenes/broken.json",
            R"({"format": "repairshift-scene", "version": 1, "objects": [{"name": "X", "components": [{"type": "NoSuchType"}]}]})");
        WorldOptions options;
        options.dataFolder = folder.String();
        world = std::make_unique<TestWorld>(options);
    }
    engine::Engine& E() { return world->GetEngine(); }
};

TEST(SceneList, PlayableChaptersStopAtTheFirstMissingScene)
{
    // Chapters 1 and 2 count, the gap at 3 ends the count, and 4 is ignored although it has a
    // scene. Entry 0 is the title and does not count, as the second list shows.
    SmallGame a(R"({"0": "title.json", "1": "one.json", "2": "one.json", "4": "one.json"})");
    EXPECT_EQ(ManagerScript::PlayableChapters(a.E()), 2);
    SmallGame none(R"({"0": "title.json"})");
    EXPECT_EQ(ManagerScript::PlayableChapters(none.E()), 0);
}

TEST(SceneList, ChapterWithoutASceneOrThatFailsToLoadGoesBackToTheTitle)
{
    SmallGame g(R"({"0": "title.json", "1": "one.json", "2": "broken.json"})");
    ASSERT_TRUE(g.E().LoadSceneNow(0).Ok());
    g.world->Frames(1);
    ASSERT_NE(ManagerScript::instance, nullptr);
    // 2 is listed but its scene fails to load; 5 is not listed at all. Each round first moves to
    // chapter 1, so finding scene 0 afterwards proves a return and not merely that the title was
    // never left.
    for (int chapter : {2, 5})
    {
        ManagerScript::instance->mainMenu = false;
        ManagerScript::instance->nextLevel = 1;
        ManagerScript::instance->Reload();
        g.world->Frames(1);
        ASSERT_EQ(g.E().GetActiveScene(), 1);
        ManagerScript::instance->nextLevel = chapter;
        ManagerScript::instance->Reload();
        g.world->Frames(1);
        EXPECT_EQ(g.E().GetActiveScene(), 0) << "chapter " << chapter;
        EXPECT_NE(g.E().Find("Title"), nullptr) << "chapter " << chapter;
    }
}

} // namespace
} // namespace game::test
