// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

// A pooled copy is reused in place, so everything that could tell it from a new copy is checked: its
// values, its hooks, its handles, its place in the hook order and the structure version.
namespace engine::test
{
namespace
{
// Drives the engine's pooling by hand: InstantiatePooled hands out a copy of an inert source,
// Retire gives it back, and the copy can be handed out again once the frame of its retirement has
// ended. Probes write their hooks as "name:Hook" into this one log, which tests clear just before
// the step they want to look at. The log outlives a single test, so the Pool constructor empties
// it too. Object counts and handles show whether a copy was kept, reused or destroyed.
std::vector<std::string> gLog;

class Probe final : public Component
{
public:
    int value = 1;
    Ref<GameObject> part;
    void Describe(Fields& f) override { f("value", value)("part", part); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override
    {
        Note("Start");
        // Runs Tick up to its first wait at once, so the first "Tick" is logged on a later frame
        // than this Start.
        StartRoutine(Tick());
    }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Late() { Note("Late"); }
    Routine Tick()
    {
        // The loop has no end of its own. If a retired copy kept its routine, the reused copy
        // would run two of them and log two ticks a frame.
        for (;;)
        {
            co_await NextFrame{};
            Note("Tick");
        }
    }
    void Note(const char* hook) { gLog.push_back(gameObject().name + ":" + hook); }
};

class Quiet final : public Component
{
};

/// An inert source, as a template is (never live, so it gets no hooks): "Sound" with a Probe whose part
/// points at its child "Part".
struct Source
{
    std::unique_ptr<GameObject> root;
    std::unique_ptr<GameObject> child;

    explicit Source(Engine& e)
        : root(std::make_unique<GameObject>(&e, "Sound")), child(std::make_unique<GameObject>(&e, "Part"))
    {
        child->transform().SetParent(&root->transform(), false);
        child->AddComponent<Quiet>();
        Probe& probe = root->AddComponent<Probe>();
        probe.value = 5;
        probe.part = child.get();
    }
};

struct Pool
{
    // Declared before source because the source's objects are given a pointer to the engine and
    // must go first. The tests that use Pool load nothing from disk, so the folder need not exist.
    Engine e{"/nonexistent"};
    std::unique_ptr<Source> source;

    Pool()
    {
        gLog.clear();
        e.Registry().Register<Probe>("Probe");
        e.Registry().Register<Quiet>("Quiet");
        source = std::make_unique<Source>(e);
    }
    GameObject& Take(Vec3 at = {}) { return e.InstantiatePooled(*source->root, at, 0.0f); }
};

bool Has(const std::string& entry)
{
    return std::find(gLog.begin(), gLog.end(), entry) != gLog.end();
}

TEST(ObjectPool, AReusedCopyIsOneAFreshCopyCannotBeToldFrom)
{
    Pool p;
    GameObject& first = p.Take({1, 2, 0});
    Probe* probe = first.GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    ASSERT_EQ(first.transform().GetChildCount(), 1u);
    EXPECT_EQ(probe->value, 5);
    EXPECT_EQ(probe->part.Get(), &first.transform().GetChild(0)->gameObject());
    p.e.RunFrames(2);
    // What a user of the copy may do to it: change values, move it, schedule calls.
    probe->value = 99;
    first.tag = "Deadly";
    first.transform().SetLocalScale({3, 3, 3});
    // Due 30 frames on at 60 frames a second, well within the frames run after the reuse, so a
    // call left over from this life would show in the log.
    probe->Invoke(&Probe::Late, 0.5);
    Ref<GameObject> heldObject(&first);
    Ref<Probe> heldProbe(probe);
    Ref<GameObject> heldChild(&first.transform().GetChild(0)->gameObject());

    p.e.Retire(first);
    EXPECT_TRUE(heldObject) << "a retired copy lives to the end of the frame, as a destroyed one does";
    std::uint64_t version = p.e.StructureVersion();
    gLog.clear();
    p.e.RunFrames(1);
    EXPECT_FALSE(heldObject);
    EXPECT_FALSE(heldProbe);
    EXPECT_FALSE(heldChild);
    EXPECT_EQ(gLog.back(), "Sound:OnDisable");
    // The handles are dead but the object is not: it is kept inactive for reuse, which is why
    // first and probe can still be used below.
    EXPECT_FALSE(first.activeSelf());

    gLog.clear();
    GameObject& again = p.Take({4, 5, 0});
    EXPECT_EQ(&again, &first) << "the retired copy is reused";
    EXPECT_EQ(p.e.StructureVersion(), version)
        << "neither the retirement nor the reuse changes the structure";
    EXPECT_TRUE(again.activeInHierarchy());
    EXPECT_EQ(again.tag, "Untagged");
    EXPECT_EQ(again.transform().GetPosition(), (Vec3{4, 5, 0}));
    EXPECT_EQ(again.transform().GetLocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(probe->value, 5);
    EXPECT_EQ(probe->part.Get(), &again.transform().GetChild(0)->gameObject());
    EXPECT_EQ(gLog, (std::vector<std::string>{"Sound:Awake", "Sound:OnEnable"}));
    gLog.clear();
    p.e.RunFrames(1);
    EXPECT_TRUE(Has("Sound:Start")) << "Start runs again";
    p.e.RunFrames(60);
    EXPECT_FALSE(Has("Sound:Late")) << "a delayed call of the earlier life never fires";
    // One routine a frame: the earlier life's routine ended with it.
    auto ticks = std::count(gLog.begin(), gLog.end(), "Sound:Tick");
    // 61 frames have run since the log was cleared, so one routine gives about 60 ticks and a
    // leftover one would bring it to about 120.
    EXPECT_GE(ticks, 59);
    EXPECT_LE(ticks, 61);
}

TEST(ObjectPool, ReusedComponentsTakeTheirTurnAsNewOnesWould)
{
    Pool p;
    GameObject& first = p.Take();
    p.e.RunFrames(1);
    // Made after first and before its reuse. If the reused Probe kept its old place it would
    // update before Later's; as a new one it must come after.
    GameObject& later = p.e.CreateObject("Later");
    later.AddComponent<Probe>();
    p.e.Retire(first);
    p.e.RunFrames(1);
    p.Take();
    p.e.RunFrames(1);
    gLog.clear();
    p.e.RunFrames(1);
    std::vector<std::string> updates;
    for (const std::string& entry : gLog)
    {
        if (entry.ends_with(":Update"))
        {
            updates.push_back(entry);
        }
    }
    EXPECT_EQ(updates, (std::vector<std::string>{"Later:Update", "Sound:Update"}));
}

TEST(ObjectPool, CopiesThatCannotBeReusedAreDestroyed)
{
    struct Case
    {
        const char* what;
        bool destroyAlso;
        bool addComponent;
        bool pooled;
    };
    for (const Case& c : {Case{"retired and destroyed in one frame", true, false, true},
                          Case{"given another component before it was retired", false, true, true},
                          Case{"not made by the pool", false, false, false}})
    {
        Pool p;
        // A copy adds two objects, the root and its Part, hence none + 2 below. An old copy still
        // kept beside the new one would make it none + 4.
        std::size_t none = p.e.ObjectCount();
        GameObject& copy = c.pooled ? p.Take() : p.e.Instantiate(*p.source->root);
        if (c.addComponent)
        {
            copy.AddComponent<Quiet>();
        }
        p.e.RunFrames(1);
        p.e.Retire(copy);
        if (c.destroyAlso)
        {
            // Destroy after Retire has to win: the copy is gone at the end of the frame and must
            // not be handed out again.
            p.e.Destroy(copy);
        }
        p.e.RunFrames(1);
        GameObject& next = p.Take();
        p.e.RunFrames(1);
        EXPECT_EQ(p.e.ObjectCount(), none + 2) << c.what << ": one copy, the one handed out, is left";
        EXPECT_EQ(next.GetComponent<Probe>()->value, 5) << c.what;
        EXPECT_EQ(next.Components().size(), 1u) << c.what;
    }
}

TEST(ObjectPool, RetiredCopiesGoWithTheSceneTheyWereMadeIn)
{
    TempData data;
    data.Write("scenes/scenes.json",
               R"({"format": "repairshift-scenes", "version": 1, "scenes": ["a.json", "b.json"]})");
    data.Write("scenes/a.json", SceneJson(R"([{"name": "Here"}])"));
    data.Write("scenes/b.json", SceneJson(R"([{"name": "There"}])"));
    Engine e(data.Path());
    e.Registry().Register<Probe>("Probe");
    e.Registry().Register<Quiet>("Quiet");
    Source source(e);
    ASSERT_TRUE(e.LoadSceneNow(0).Ok());
    GameObject& copy = e.InstantiatePooled(*source.root, {}, 0.0f);
    e.RunFrames(1);
    e.Retire(copy);
    e.RunFrames(1);
    EXPECT_EQ(e.ObjectCount(), 3u) << "the scene's object and the retired copy with its child";
    // The retired copy belongs to the scene that is left, so its two objects go as well; the pool
    // must then not hand out the destroyed copy, and the next one is made anew.
    ASSERT_TRUE(e.LoadSceneNow(1).Ok());
    EXPECT_EQ(e.ObjectCount(), 1u);
    GameObject& fresh = e.InstantiatePooled(*source.root, {}, 0.0f);
    EXPECT_TRUE(fresh.activeInHierarchy());
    EXPECT_EQ(e.ObjectCount(), 3u);
}

} // namespace
} // namespace engine::test
