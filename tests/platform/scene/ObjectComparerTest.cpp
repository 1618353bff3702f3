// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/scene/ObjectComparer.h"

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneLoader.h"

namespace engine::test
{
namespace
{
// Two roots whose references cross between them, so mapping has to cover the whole load.
const char* kTree = R"([
    {"name": "A", "components": [{"type": "Holder", "count": 2, "target": "@B/Child", "many": ["@A", "@B"],
                                  "onDone": ["@B:Holder.Ping"], "peer": "@B:Holder"}],
     "children": [{"name": "X", "position": [1, 2]}, {"name": "Y", "active": false}]},
    {"name": "B", "components": [{"type": "Holder", "target": "@A/Y"}],
     "children": [{"name": "Child", "components": [{"type": "Recorder"}]}]}
])";

struct Loaded
{
    // Owns the loaded objects, children included, in one flat list; roots points into it and is
    // valid while this list lives. Moving a Loaded keeps those pointers good, since the objects
    // themselves stay where they are on the heap.
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<const GameObject*> roots;
};

// Calls SceneLoader directly, so the caller holds the objects and two loads can exist side by side
// for comparison. A failed load is recorded as a test failure and gives an empty Loaded.
Loaded Load(Engine& e, const std::string& objects)
{
    SceneLoader loader(e);
    auto tree = loader.LoadScene(Json::parse(SceneJson(objects)), "scenes/test.json");
    EXPECT_TRUE(tree.Ok()) << (tree ? "" : tree.GetError().Message());
    Loaded out;
    if (tree)
    {
        out.objects = std::move(tree.Value());
        for (const auto& o : out.objects)
        {
            if (o->transform().GetParent() == nullptr)
            {
                out.roots.push_back(o.get());
            }
        }
    }
    return out;
}

// Changes the first match only. A pattern that is not found is a test failure, since the unchanged
// text would compare as equal and the case would test nothing.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}
} // namespace

TEST(ObjectComparer, TwoLoadsOfTheSameContentAreTheSame)
{
    TempData data;
    Engine e(data.Path());
    RegisterTestTypes(e);
    Loaded a = Load(e, kTree);
    // The two loads share no objects, so equal references have different addresses; they can match
    // only if the comparer pairs each object of one load with its counterpart in the other.
    Loaded b = Load(e, kTree);
    EXPECT_EQ(ObjectComparer::Compare(a.roots, b.roots), std::vector<std::string>{});
}

TEST(ObjectComparer, NamesEachDifference)
{
    struct Case
    {
        const char* from;
        const char* to;
        const char* difference;
    };
    // Children are paired by position, not by name: with X and Y swapped, the first difference is
    // that A/X is named 'Y' on the other side. Order counts in reference lists too, so ["@A",
    // "@B"] against ["@B", "@A"] is a difference.
    const std::vector<Case> cases = {
        {R"("count": 2)", R"("count": 3)", "A: Holder.count differs"},
        {R"("target": "@B/Child")", R"("target": "@B")", "A: Holder.target differs"},
        {R"("many": ["@A", "@B"])", R"("many": ["@B", "@A"])", "A: Holder.many differs"},
        {R"("many": ["@A", "@B"])", R"("many": ["@A"])", "A: Holder.many differs"},
        {R"(["@B:Holder.Ping"])", R"(["@A:Holder.Ping"])", "A: Holder.onDone differs"},
        {R"("peer": "@B:Holder")", R"("peer": "@A:Holder")", "A: Holder.peer differs"},
        {R"("target": "@A/Y")", R"("target": "@A/X")", "B: Holder.target differs"},
        {R"("position": [1, 2])", R"("position": [1, 2.5])", "A/X: position (1, 2, 0) against (1, 2.5, 0)"},
        {R"("name": "Y", "active": false)", R"("name": "Y")", "A/Y: active flag differs"},
        {R"({"type": "Recorder"})", R"({"type": "Recorder", "enabled": false})",
         "B/Child: Recorder enabled flag differs"},
        {R"({"type": "Recorder"})", R"({"type": "Holder"})",
         "B/Child: component 0 is Recorder against Holder"},
        {R"({"name": "X", "position": [1, 2]}, {"name": "Y", "active": false})",
         R"({"name": "Y", "active": false}, {"name": "X", "position": [1, 2]})",
         "A/X: named 'Y' on the other side"},
        {R"("children": [{"name": "Child")", R"("tag": "Enemy", "children": [{"name": "Child")",
         "B: tag 'Untagged' against 'Enemy'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.to);
        TempData data;
        Engine e(data.Path());
        RegisterTestTypes(e);
        Loaded a = Load(e, kTree);
        Loaded b = Load(e, Replace(kTree, c.from, c.to));
        std::vector<std::string> differences = ObjectComparer::Compare(a.roots, b.roots);
        ASSERT_FALSE(differences.empty());
        // One edit can cause several differences, as the swap of X and Y may, so just the first is
        // compared; the ASSERT above keeps front() off an empty list.
        EXPECT_EQ(differences.front(), c.difference);
    }
}

} // namespace engine::test
