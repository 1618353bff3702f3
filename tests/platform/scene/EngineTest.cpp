// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "SceneFixture.h"

namespace engine::test
{
namespace
{
/// Spawns a Recorder object in its first Update.
class Spawner final : public Component
{
public:
    // Handed on to the spawned Recorder, so it has to be set before the first frame runs.
    std::vector<std::string>* log = nullptr;
    bool done = false;
    void Update() override
    {
        if (!done)
        {
            // Set before the object is made, so later updates do not spawn another.
            done = true;
            GetEngine().CreateObject("late").AddComponent<Recorder>(log);
        }
    }
};

// Keeps the entries that end with the given hook, in their logged order. With ":Awake", "a:Awake"
// is compared from position 1. The size check comes first because the subtraction is unsigned and
// would wrap for an entry shorter than the hook.
std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& hook)
{
    std::vector<std::string> out;
    for (const auto& s : log)
    {
        if (s.size() > hook.size() && s.compare(s.size() - hook.size(), hook.size(), hook) == 0)
        {
            out.push_back(s);
        }
    }
    return out;
}
} // namespace

TEST(Engine, HooksRunInExecutionOrderThenCreationOrder)
{
    std::vector<std::string> log; // outlives the engine, whose objects log as they go
    Engine e("/nonexistent");
    // b has the lowest order and d the highest; a and c tie at 0, so creation order decides
    // between them.
    for (auto [name, order] :
         std::vector<std::pair<std::string, int>>{{"a", 0}, {"b", -10}, {"c", 0}, {"d", 5}})
    {
        e.CreateObject(name).AddComponent<Recorder>(&log, order);
    }
    // No frame has run yet: Awake comes while the component is being added, so the execution order
    // has no effect on it.
    EXPECT_EQ(Only(log, ":Awake"), (std::vector<std::string>{"a:Awake", "b:Awake", "c:Awake", "d:Awake"}));
    log.clear();
    e.RunFrames(2, 0.02);
    // One fixed step fits each 0.02 s frame. All objects finish FixedUpdate before the first
    // Update, and each hook goes through the objects as b, a, c, d.
    std::vector<std::string> expectedFrame = {"b:FixedUpdate", "a:FixedUpdate", "c:FixedUpdate",
                                              "d:FixedUpdate", "b:Update",      "a:Update",
                                              "c:Update",      "d:Update"};
    // Start follows creation order, unlike the frame hooks, and comes once, ahead of the first
    // fixed step.
    std::vector<std::string> expected = {"a:Start", "b:Start", "c:Start", "d:Start"};
    expected.insert(expected.end(), expectedFrame.begin(), expectedFrame.end());
    expected.insert(expected.end(), expectedFrame.begin(), expectedFrame.end());
    EXPECT_EQ(log, expected);
}

TEST(Engine, ObjectMadeMidFrameStartsBeforeItsFirstUpdate)
{
    std::vector<std::string> log; // outlives the engine, whose objects log as they go
    Engine e("/nonexistent");
    e.CreateObject("spawner").AddComponent<Spawner>().log = &log;
    e.RunFrames(1);
    // Awake and OnEnable run inside the spawner's Update, but Start and Update wait for the next
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
    e.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"late:Awake", "late:OnEnable", "late:Start", "late:FixedUpdate",
                                             "late:Update"}));
}

TEST(Engine, ActivationFlagsAndHooks)
{
    std::vector<std::string> log; // outlives the engine, whose objects log as they go
    Engine e("/nonexistent");
    GameObject& parent = e.CreateObject("p");
    GameObject& child = e.CreateObject("c", &parent);
    // Switched off before the component is added, which is what holds its Awake back.
    child.SetActive(false);
    child.AddComponent<Recorder>(&log);
    EXPECT_TRUE(log.empty()) << "Awake waits for the first activation";
    child.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    log.clear();
    parent.SetActive(false);
    // Switching the parent off leaves the child's own flag alone, so the child comes back with its
    // parent.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable"}));
    EXPECT_EQ(e.Find("c"), nullptr) << "Find sees active objects only";
    parent.SetActive(true);
    EXPECT_EQ(e.Find("c"), &child);
    EXPECT_EQ(e.Find("p/c"), &child);
    log.clear();
    // Disabled before any frame has run, so its Start is still pending and must not come in the
    // frames below.
    child.GetComponent<Recorder>()->SetEnabled(false);
    e.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable"}))
        << "a disabled component gets no Start or Update";
}

// References to an object, to a component and to a component through its base type must all turn
// null once the target is gone, including a child destroyed along with its parent.
TEST(Engine, RefDiesWithItsTargetAtEndOfFrame)
{
    std::vector<std::string> log; // outlives the engine, whose objects log as they go
    Engine e("/nonexistent");
    GameObject& o = e.CreateObject("o");
    GameObject& kid = e.CreateObject("kid", &o);
    Recorder& r = kid.AddComponent<Recorder>(&log);
    Ref<GameObject> ro(&o);
    Ref<Recorder> rr(&r);
    Ref<Component> rc = rr;
    e.Destroy(o);
    EXPECT_TRUE(ro) << "destroy takes effect at the end of the frame";
    e.RunFrames(1);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rr);
    EXPECT_FALSE(rc);
    EXPECT_EQ(rr.Get(), nullptr);
    EXPECT_EQ(Only(log, ":OnDestroy"), (std::vector<std::string>{"kid:OnDestroy"}));

    GameObject& later = e.CreateObject("later");
    Ref<GameObject> rl(&later);
    e.Destroy(later, 0.5);
    // The delay is counted in game time: 29 frames fall short of 0.5 s and the 30th reaches it, as
    // with frames of 1/60 s.
    e.RunFrames(29);
    EXPECT_TRUE(rl);
    e.RunFrames(1);
    EXPECT_FALSE(rl);
}

TEST(Engine, TransformHierarchyKeepsWorldValues)
{
    Engine e("/nonexistent");
    GameObject& p = e.CreateObject("p");
    p.transform().SetPosition(Vec3{2, 0, 0});
    p.transform().SetRotation(90);
    p.transform().SetLocalScale({2, 2, 1});
    GameObject& c = e.CreateObject("c", &p);
    c.transform().SetLocalPosition({1, 0, 0});
    Vec3 w = c.transform().GetPosition();
    // Scale, then rotation, then position: (1, 0) doubles to (2, 0), turns by 90 degrees to (0, 2)
    // and moves by (2, 0) to (2, 2).
    EXPECT_NEAR(w.x, 2.0f, 1e-5f);
    EXPECT_NEAR(w.y, 2.0f, 1e-5f);
    // Keeping the world values means the local ones have to take over what the parent gave, so the
    // local scale goes from 1 to 2.
    c.transform().SetParent(nullptr, true);
    EXPECT_NEAR(c.transform().GetPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(c.transform().GetRotation(), 90.0f, 1e-5f);
    EXPECT_NEAR(c.transform().GetLocalScale().x, 2.0f, 1e-5f);
}

} // namespace engine::test
