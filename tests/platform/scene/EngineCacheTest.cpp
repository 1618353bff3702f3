// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "platform/core/Random.h"

// The engine keeps world transforms cached and starts only components that became startable; these check
// the shortcuts against the plain rules they stand for.
namespace engine::test
{
namespace
{
/// The world position the parents give, walked from scratch (TransformPoint is never cached).
Vec2 WalkedPosition(const Transform& t)
{
    return t.GetParent() == nullptr ? t.GetLocalPosition().xy()
                                    : t.GetParent()->TransformPoint(t.GetLocalPosition().xy());
}

float WalkedRotation(const Transform& t)
{
    return t.GetParent() == nullptr ? t.GetLocalRotation()
                                    : WalkedRotation(*t.GetParent()) + t.GetLocalRotation();
}

/// Counts Start calls and Updates; Start may enable another component.
class Starter final : public Component
{
public:
    int starts = 0;
    int updatesBeforeStart = 0;
    int updates = 0;
    Component* enableInStart = nullptr;
    Component* enableInUpdate = nullptr;

    void Start() override
    {
        ++starts;
        if (enableInStart != nullptr)
        {
            enableInStart->SetEnabled(true);
        }
    }
    void Update() override
    {
        updatesBeforeStart += starts == 0 ? 1 : 0;
        ++updates;
        if (enableInUpdate != nullptr)
        {
            enableInUpdate->SetEnabled(true);
            enableInUpdate = nullptr;
        }
    }
};
/// A base with the hooks and two classes under it, one overriding nothing itself.
class Ticker : public Component
{
public:
    int updates = 0;
    int fixedUpdates = 0;
    int lateUpdates = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void LateUpdate() override { ++lateUpdates; }
};
class QuietTicker final : public Ticker
{
};
class Plain final : public Component
{
};
/// An interface a component may also implement, found by a cross cast.
class Named
{
public:
    virtual ~Named() = default;
    virtual std::string Tag() const = 0;
};
class NamedPlain final : public Component, public Named
{
public:
    std::string Tag() const override { return "named"; }
};
} // namespace

TEST(ComponentLookup, FindsByExactTypeByBaseAndByInterfaceAndCallsInheritedHooks)
{
    Engine e("/nonexistent");
    e.Registry().Register<Ticker>("Ticker");
    e.Registry().Register<QuietTicker>("QuietTicker");
    e.Registry().Register<Plain>("Plain");
    GameObject& a = e.CreateObject("a");
    auto& plain = a.AddComponent<Plain>();
    auto& quiet = a.AddComponent<QuietTicker>();
    GameObject& b = e.CreateObject("b");
    auto& named = b.AddComponent<NamedPlain>();
    auto& ticker = b.AddComponent<Ticker>();
    // Asked twice, so the second answer comes from what the first one learnt.
    for (int pass = 0; pass < 2; ++pass)
    {
        EXPECT_EQ(a.GetComponent<Plain>(), &plain);
        EXPECT_EQ(a.GetComponent<Ticker>(), &quiet) << "a QuietTicker is a Ticker";
        EXPECT_EQ(a.GetComponent<QuietTicker>(), &quiet);
        EXPECT_EQ(b.GetComponent<QuietTicker>(), nullptr) << "a Ticker is not a QuietTicker";
        EXPECT_EQ(b.GetComponent<Ticker>(), &ticker);
        EXPECT_EQ(b.GetComponent<Named>(), static_cast<Named*>(&named));
        EXPECT_EQ(a.GetComponent<Named>(), nullptr);
        std::vector<Ticker*> tickers;
        a.GetComponents<Ticker>(tickers);
        b.GetComponents<Ticker>(tickers);
        EXPECT_EQ(tickers, (std::vector<Ticker*>{&quiet, &ticker}));
    }
    // The hooks QuietTicker inherits from Ticker run like its own.
    e.RunFrames(3);
    EXPECT_EQ(quiet.updates, 3);
    EXPECT_EQ(quiet.lateUpdates, 3);
    EXPECT_GT(quiet.fixedUpdates, 0);
    EXPECT_EQ(quiet.fixedUpdates, ticker.fixedUpdates);
}

TEST(TransformCache, MovedParentsMoveTheCachedWorldValuesOfEveryDescendant)
{
    Engine e("/nonexistent");
    GameObject& root = e.CreateObject("root");
    GameObject& child = e.CreateObject("child", &root);
    GameObject& grandchild = e.CreateObject("grandchild", &child);
    grandchild.transform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(grandchild.transform().GetPosition().xy(), (Vec2{1, 0})) << "read once, so it is cached";

    root.transform().SetPosition(Vec2{10, 0});
    EXPECT_EQ(grandchild.transform().GetPosition().xy(), (Vec2{11, 0}));
    child.transform().SetLocalRotation(90.0f);
    EXPECT_NEAR(grandchild.transform().GetPosition().x, 10.0f, 1e-5f);
    EXPECT_NEAR(grandchild.transform().GetPosition().y, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(grandchild.transform().GetRotation(), 90.0f);
    root.transform().SetLocalScale({2, 2, 1});
    EXPECT_NEAR(grandchild.transform().GetPosition().y, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(grandchild.transform().GetLossyScale().x, 2.0f);

    // Reparenting, with and without keeping the world position, and losing the parent when it dies.
    GameObject& other = e.CreateObject("other");
    other.transform().SetPosition(Vec2{-5, 0});
    grandchild.transform().SetParent(&other.transform(), false);
    EXPECT_NEAR(grandchild.transform().GetPosition().x, -4.0f, 1e-5f);
    child.transform().SetParent(&other.transform(), true);
    const Vec2 kept = child.transform().GetPosition().xy();
    other.transform().SetPosition(Vec2{0, 0});
    EXPECT_NEAR(child.transform().GetPosition().x, kept.x + 5.0f, 1e-4f);
    e.Destroy(other);
    e.RunFrames(1);
    EXPECT_EQ(e.ObjectCount(), 1u);
}

TEST(TransformCache, RandomEditsNeverLeaveAStaleWorldValue)
{
    // Twenty objects in a random tree, edited at random with the world values read in between (so the
    // cache is warm): after every edit each object's cached values match a walk up its parents bit for bit.
    Engine e("/nonexistent");
    Random random;
    random.Seed(7);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 20; ++i)
    {
        GameObject* parent = i > 0 && random.Range(0, 4) != 0 ? objects[random.Range(0, i)] : nullptr;
        objects.push_back(&e.CreateObject("o" + std::to_string(i), parent));
        objects.back()->transform().SetLocalPosition(
            {random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f), 0});
    }
    for (int edit = 0; edit < 400; ++edit)
    {
        Transform& t = objects[random.Range(0, 20)]->transform();
        switch (random.Range(0, 6))
        {
        case 0:
            t.SetLocalPosition(
                {random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f), random.Range(0.0f, 1.0f)});
            break;
        case 1:
            t.SetLocalRotation(random.Range(-180.0f, 180.0f));
            break;
        case 2:
            t.SetLocalScale({random.Range(0.5f, 2.0f), random.Range(0.5f, 2.0f), 1.0f});
            break;
        case 3:
            t.SetPosition(Vec2{random.Range(-5.0f, 5.0f), random.Range(-5.0f, 5.0f)});
            break;
        case 4:
            t.SetRotation(random.Range(-180.0f, 180.0f));
            break;
        default:
        {
            Transform& to = objects[random.Range(0, 20)]->transform();
            t.SetParent(random.Range(0, 3) == 0 ? nullptr : &to, random.Range(0, 2) == 0);
            break;
        }
        }
        for (GameObject* o : objects)
        {
            const Transform& ot = o->transform();
            ASSERT_EQ(ot.GetPosition().xy(), WalkedPosition(ot)) << o->name << " after edit " << edit;
            ASSERT_EQ(ot.GetRotation(), WalkedRotation(ot)) << o->name << " after edit " << edit;
        }
    }
}

TEST(StartQueue, AComponentMadeStartableLaterStartsOnceBeforeItsFirstUpdate)
{
    Engine e("/nonexistent");
    GameObject& a = e.CreateObject("a");
    auto& driver = a.AddComponent<Starter>();
    auto& late = e.CreateObject("late").AddComponent<Starter>();
    late.SetEnabled(false);
    auto& inStart = e.CreateObject("in start").AddComponent<Starter>();
    inStart.SetEnabled(false);
    driver.enableInStart = &inStart;
    GameObject& sleeper = e.CreateObject("sleeper");
    auto& asleep = sleeper.AddComponent<Starter>();
    sleeper.SetActive(false);
    auto& flicker = e.CreateObject("flicker").AddComponent<Starter>();

    // Enabled and disabled again before any frame: it has not started and must not start yet.
    flicker.SetEnabled(false);
    flicker.SetEnabled(true);
    flicker.SetEnabled(false);
    e.RunFrames(3);
    EXPECT_EQ(driver.starts, 1);
    EXPECT_EQ(inStart.starts, 1) << "enabled inside another's Start: starts in the same pass";
    EXPECT_EQ(late.starts, 0);
    EXPECT_EQ(asleep.starts, 0);
    EXPECT_EQ(flicker.starts, 0);

    // Enabled in the middle of a frame (in another component's Update): starts next frame, before its
    // first Update, and only once however often it is toggled afterwards.
    driver.enableInUpdate = &late;
    e.RunFrames(1);
    EXPECT_EQ(late.starts, 0) << "Start waits for the next start pass";
    e.RunFrames(1);
    EXPECT_EQ(late.starts, 1);
    for (int i = 0; i < 3; ++i)
    {
        late.SetEnabled(false);
        late.SetEnabled(true);
        sleeper.SetActive(true);
        sleeper.SetActive(false);
        e.RunFrames(1);
    }
    sleeper.SetActive(true);
    flicker.SetEnabled(true);
    e.RunFrames(2);
    for (const Starter* s : {&driver, &late, &inStart, &asleep, &flicker})
    {
        EXPECT_EQ(s->starts, 1) << s->gameObject().name;
        EXPECT_EQ(s->updatesBeforeStart, 0) << s->gameObject().name;
        EXPECT_GT(s->updates, 0) << s->gameObject().name;
    }
}

namespace
{
/// Each overrides one hook of the three.
class UpdateOnly final : public Component
{
public:
    int calls = 0;
    void Update() override { ++calls; }
};
class LateOnly final : public Component
{
public:
    int calls = 0;
    void LateUpdate() override { ++calls; }
};
class FixedOnly final : public Component
{
public:
    int calls = 0;
    void FixedUpdate() override { ++calls; }
};
} // namespace

// An object remembers which classes it was asked for and lacks; adding one must end that answer, and a
// destroyed component must not come back through it.
TEST(ComponentLookup, AClassFoundMissingIsFoundOnceAddedAndMissingAgainOnceDestroyed)
{
    Engine e("/nonexistent");
    GameObject& a = e.CreateObject("a");
    a.AddComponent<Plain>();
    std::vector<Ticker*> tickers;
    for (int pass = 0; pass < 2; ++pass)
    {
        EXPECT_EQ(a.GetComponent<Ticker>(), nullptr);
        a.GetComponents<Ticker>(tickers);
        EXPECT_TRUE(tickers.empty());
    }
    auto& quiet = a.AddComponent<QuietTicker>();
    EXPECT_EQ(a.GetComponent<Ticker>(), &quiet);
    a.GetComponents<Ticker>(tickers);
    EXPECT_EQ(tickers, std::vector<Ticker*>{&quiet});
    EXPECT_EQ(a.GetComponent<Named>(), nullptr);
    auto& named = a.AddComponent<NamedPlain>();
    EXPECT_EQ(a.GetComponent<Named>(), static_cast<Named*>(&named)) << "a cross cast learns of the add too";

    e.Destroy(quiet);
    e.RunFrames(1);
    EXPECT_EQ(a.GetComponent<Ticker>(), nullptr);
    auto& again = a.AddComponent<Ticker>();
    EXPECT_EQ(a.GetComponent<Ticker>(), &again);
}

// A frame calls only the hooks a class overrides; each one still comes exactly when it did.
TEST(ComponentLookup, EachHookReachesTheClassesThatOverrideIt)
{
    Engine e("/nonexistent");
    GameObject& o = e.CreateObject("o");
    auto& update = o.AddComponent<UpdateOnly>();
    auto& late = o.AddComponent<LateOnly>();
    auto& fixed = o.AddComponent<FixedOnly>();
    auto& ticker = o.AddComponent<Ticker>();
    e.RunFrames(5, 0.05);
    EXPECT_EQ(update.calls, 5);
    EXPECT_EQ(late.calls, 5);
    EXPECT_EQ(fixed.calls, ticker.fixedUpdates);
    EXPECT_GT(fixed.calls, 5) << "0.05 s frames run more than one fixed step each";
    EXPECT_EQ(ticker.updates, 5);
    EXPECT_EQ(ticker.lateUpdates, 5);
}

} // namespace engine::test
