// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

// Readers that keep their own list of a scene's objects (the bot's room view) trust the structure version
// to move whenever that list would come out different, and to stay put across frames where nothing came
// or went.
namespace engine::test
{
namespace
{
class Plain final : public Component
{
};

TEST(StructureVersion, MovesOnEveryChangeOfObjectsOrComponentsAndOnlyThen)
{
    Engine e("/nonexistent");
    GameObject& a = e.CreateObject("a");
    GameObject& b = e.CreateObject("b");
    GameObject& source = e.CreateObject("source");
    e.RunFrames(1);

    struct Step
    {
        std::string what;
        std::function<void()> act;
        bool moves;
    };
    Component* added = nullptr;
    std::vector<Step> steps = {
        {"a frame with nothing made or destroyed", [&] { e.RunFrames(2); }, false},
        {"deactivating and activating", [&] { b.SetActive(false), b.SetActive(true); }, false},
        {"a tag change", [&] { b.tag = "Deadly"; }, false},
        {"making an object", [&] { e.CreateObject("c"); }, true},
        {"making a child", [&] { e.CreateObject("child", &a); }, true},
        {"instantiating", [&] { e.Instantiate(source); }, true},
        {"reparenting", [&] { b.transform().SetParent(&a.transform(), false); }, true},
        {"adding a component", [&] { added = &b.AddComponent<Plain>(); }, true},
        {"asking for a component's destruction (it stays until the frame ends)", [&] { e.Destroy(*added); },
         false},
        {"the frame that destroys the component", [&] { e.RunFrames(1); }, true},
        {"asking for an object's destruction", [&] { e.Destroy(source); }, false},
        {"the frame that destroys the object", [&] { e.RunFrames(1); }, true},
    };
    for (const Step& step : steps)
    {
        std::uint64_t before = e.StructureVersion();
        step.act();
        EXPECT_EQ(e.StructureVersion() != before, step.moves) << step.what;
    }
}

} // namespace
} // namespace engine::test
