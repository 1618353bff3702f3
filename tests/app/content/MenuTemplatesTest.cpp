// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Json.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectComparer.h"
#include "platform/scene/SceneLoader.h"
#include "support/TestWorld.h"

// The menu scene moved from objects written out one by one onto button templates with relative
// references. Both forms of the menu as it stood at that move are kept beside this file: menu_flat.json,
// object by object, and menu_templated.json, on the templates. They must load to the same objects. The
// templated copy names the one button template that has changed since by its own name
// (menu_difficulty_button_then.json, as it was then), so the live menu can go on changing.
namespace app
{
namespace
{
struct LoadedScene
{
    std::vector<std::unique_ptr<engine::GameObject>> objects;
    std::vector<const engine::GameObject*> roots;
    std::vector<std::string> creationOrder;
};

LoadedScene LoadInert(engine::Engine& e, const std::filesystem::path& file)
{
    LoadedScene out;
    engine::Result<std::string> text = engine::ReadTextFile(file.string());
    EXPECT_TRUE(text.Ok()) << file;
    if (!text)
    {
        return out;
    }
    engine::Result<engine::Json> doc = engine::ParseJson(text.Value(), file.filename().string());
    EXPECT_TRUE(doc.Ok()) << (doc ? "" : doc.GetError().Message());
    if (!doc)
    {
        return out;
    }
    engine::SceneLoader loader(e);
    auto tree = loader.LoadScene(doc.Value(), file.filename().string());
    EXPECT_TRUE(tree.Ok()) << (tree ? "" : tree.GetError().Message());
    if (!tree)
    {
        return out;
    }
    out.objects = std::move(tree.Value());
    for (const auto& o : out.objects)
    {
        out.creationOrder.push_back(o->Path());
        if (o->transform().GetParent() == nullptr)
        {
            out.roots.push_back(o.get());
        }
    }
    return out;
}
} // namespace

TEST(MenuTemplates, TheMenuLoadsToTheSameObjectsAsItsFlatForm)
{
    game::test::TestWorld world(game::test::WorldOptions::AsTheGame());
    engine::Engine& e = world.GetEngine();

    const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
    engine::Result<std::string> then =
        engine::ReadTextFile((here / "menu_difficulty_button_then.json").string());
    ASSERT_TRUE(then.Ok());
    ASSERT_TRUE(world.AddTemplate("menu_difficulty_button_then", then.Value()));
    LoadedScene flat = LoadInert(e, here / "menu_flat.json");
    LoadedScene built = LoadInert(e, here / "menu_templated.json");
    ASSERT_GT(flat.objects.size(), 500u) << "the flat menu did not load";
    EXPECT_EQ(engine::ObjectComparer::Compare(flat.roots, built.roots), std::vector<std::string>{});
    // Hooks run in creation order among equals, so the objects must also be made in the same order.
    EXPECT_EQ(flat.creationOrder, built.creationOrder);
}

} // namespace app
