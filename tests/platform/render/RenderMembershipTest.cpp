// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"

// The render system draws from the renderers that joined it while enabled on active objects, not from a
// walk of the scene; these check that the membership follows every way a renderer can come and go.
namespace engine::test
{

// Drives a render system through changes to its renderers and compares what the next frame draws
// with what should still be a member. The tests enable, disable, activate, deactivate, reparent
// and destroy, run at least one frame so that a new draw list is built, and then read the drawn
// names. GetJoinedCount backs this up, since a renderer listed twice or left behind would shift
// the count. The last test looks at stepping instead: a trail or effect on an inactive object must
// stand still, and an idle one must draw nothing.
TEST(RenderMembership, RenderersLeaveAndJoinAsTheyAreDisabledDeactivatedAndDestroyed)
{
    RenderFixture f;
    // The heights 1, 0 and -1 fix the draw order as a, b, c, because higher things are drawn
    // first. A renderer that leaves and joins again must therefore come back to the same place in
    // the list.
    SpriteRenderer& a = f.AddSprite("a", {0, 1});
    SpriteRenderer& b = f.AddSprite("b", {0, 0});
    GameObject& parent = f.engine.CreateObject("parent");
    SpriteRenderer& c = f.AddSprite("c", {0, -1});
    c.transform().SetParent(&parent.transform());
    f.engine.RunFrames(1);
    EXPECT_EQ(f.DrawnNames(), (std::vector<std::string>{"a", "b", "c"}));
    // Kept as a baseline rather than a literal, because the count takes in more than the sprites:
    // a camera joins too.
    const std::size_t joined = f.render->GetJoinedCount();

    // Each step, then the list it must draw.
    struct Step
    {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> drawn;
    };
    // The steps run in order and build on each other, so moving one changes what the later ones
    // expect. Disabling c under an inactive parent, for example, must still hold once the parent
    // is active again.
    const std::vector<Step> steps = {
        {"a disabled", [&] { a.SetEnabled(false); }, {"b", "c"}},
        {"a enabled again", [&] { a.SetEnabled(true); }, {"a", "b", "c"}},
        {"a enabled twice", [&] { a.SetEnabled(true); }, {"a", "b", "c"}},
        {"parent deactivated", [&] { parent.SetActive(false); }, {"a", "b"}},
        {"c disabled while inactive", [&] { c.SetEnabled(false); }, {"a", "b"}},
        {"parent activated, c still disabled", [&] { parent.SetActive(true); }, {"a", "b"}},
        {"c enabled", [&] { c.SetEnabled(true); }, {"a", "b", "c"}},
        {"b's object deactivated", [&] { b.gameObject().SetActive(false); }, {"a", "c"}},
        {"b's object activated", [&] { b.gameObject().SetActive(true); }, {"a", "b", "c"}},
        {"c moved out of its parent", [&] { c.transform().SetParent(nullptr); }, {"a", "b", "c"}},
    };
    for (const Step& s : steps)
    {
        s.act();
        f.engine.RunFrames(1);
        EXPECT_EQ(f.DrawnNames(), s.drawn) << s.what;
    }
    // Every step has been undone by now, so the count must be back at the baseline. Had the second
    // enabling of a listed it again, this would read one more.
    EXPECT_EQ(f.render->GetJoinedCount(), joined) << "joining twice never lists a renderer twice";

    // Destroying the component alone, then a whole object with a child renderer.
    f.engine.Destroy(b);
    GameObject& holder = f.engine.CreateObject("holder");
    // At y -2 this sorts after c, so the names stay in alphabetical order.
    f.AddSprite("d", {0, -2}).transform().SetParent(&holder.transform());
    f.engine.RunFrames(1);
    EXPECT_EQ(f.DrawnNames(), (std::vector<std::string>{"a", "b", "c", "d"}))
        << "gone at the end of the frame";
    f.engine.RunFrames(1);
    EXPECT_EQ(f.DrawnNames(), (std::vector<std::string>{"a", "c", "d"}));
    // Two frames follow because the first one still draws d; the child goes together with its
    // parent at the end of it.
    f.engine.Destroy(holder);
    f.engine.RunFrames(2);
    EXPECT_EQ(f.DrawnNames(), (std::vector<std::string>{"a", "c"}));
    // Only b is missing from the baseline. The sprite d joined after the count was taken and has
    // left again, so it cancels out.
    EXPECT_EQ(f.render->GetJoinedCount(), joined - 1);
}

// Built by hand because RenderFixture comes with its render system in place, while here the
// objects must exist before the system does.
TEST(RenderMembership, ARenderSystemAddedLaterFindsTheRenderersAlreadyThere)
{
    Engine engine{"/nonexistent"};
    RegisterRenderComponents(engine.Registry());
    auto& sprites = engine.AddSystem(std::make_unique<SpriteLibrary>());
    Sprite box;
    box.name = "box";
    box.width = 10;
    box.height = 10;
    // Add returns the library's own entry, and the renderers below point at that one, not at the
    // local box.
    const Sprite& s = sprites.Add(box);
    engine.CreateObject("camera").AddComponent<Camera>();
    GameObject& shown = engine.CreateObject("shown");
    shown.AddComponent<SpriteRenderer>().sprite = {"box", &s};
    GameObject& off = engine.CreateObject("off");
    off.AddComponent<SpriteRenderer>().sprite = {"box", &s};
    off.SetActive(false);

    NullRenderBackend backend;
    auto& render = engine.AddSystem(std::make_unique<RenderSystem>(engine, &backend));
    EXPECT_EQ(render.GetJoinedCount(), 2u) << "the camera and the active sprite";
    engine.RunFrames(1);
    EXPECT_EQ(backend.LastFrameSourceNames().back(), "shown");
    off.SetActive(true);
    engine.RunFrames(1);
    // Both sprites stand at the same place with the same order, so creation decides: "off" was
    // made later and is drawn last.
    EXPECT_EQ(backend.LastFrameSourceNames().back(), "off");
}

TEST(RenderMembership, APoolSwitchedOffAndOnInAnyOrderKeepsExactlyTheActiveRenderers)
{
    // Leaving moves the last renderer into the leaver's place; switching many off and on in a
    // scattered order checks that every moved renderer can still leave from where it went.
    RenderFixture f;
    std::vector<GameObject*> pool;
    std::vector<TrailRenderer*> trails;
    for (int i = 0; i < 10; ++i)
    {
        // Each sprite sits one unit below the one before, so no two share a depth.
        SpriteRenderer& s = f.AddSprite("s" + std::to_string(i), {0.0f, -static_cast<float>(i)});
        pool.push_back(&s.gameObject());
        if (i % 3 == 0)
        {
            auto& t = s.gameObject().AddComponent<TrailRenderer>();
            // Long enough that no point should expire during the test; otherwise an active trail
            // could gain one point, lose another and seem not to have grown.
            t.time = 10.0f;
            trails.push_back(&t);
        }
    }
    f.engine.RunFrames(1);
    const std::size_t joined = f.render->GetJoinedCount();
    // Mirrors which pool objects are active; the expected names are worked out from this and not
    // from the engine.
    std::vector<bool> on(pool.size(), true);
    auto expected = [&]
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < pool.size(); ++i)
        {
            if (on[i])
            {
                names.push_back("s" + std::to_string(i));
                if (i % 3 == 0)
                {
                    names.push_back("s" + std::to_string(i)); // its trail
                }
            }
        }
        return names;
    };
    // Sorts by the number after the "s", so the check doesn't depend on where trails fall among
    // the sprites. A sprite and its trail give equal strings, so their order after the unstable
    // sort makes no difference.
    auto drawn = [&]
    {
        std::vector<std::string> names = f.DrawnNames();
        std::sort(names.begin(), names.end(),
                  [](const std::string& a, const std::string& b)
                  { return std::stoi(a.substr(1)) < std::stoi(b.substr(1)); });
        return names;
    };
    // Objects 0, 3, 7 and 9 leave and return, while 1, 4, 5 and 6 are still off at the end.
    const std::vector<std::pair<int, bool>> switches = {{0, false}, {7, false}, {3, false}, {9, false},
                                                        {5, false}, {0, true},  {4, false}, {9, true},
                                                        {6, false}, {3, true},  {1, false}, {7, true}};
    float x = 0.0f;
    for (const auto& [index, active] : switches)
    {
        pool[static_cast<std::size_t>(index)]->SetActive(active);
        on[static_cast<std::size_t>(index)] = active;
        // Active trails keep taking points as their objects move; switched-off ones stand still.
        std::vector<std::size_t> before;
        for (TrailRenderer* t : trails)
        {
            before.push_back(t->GetPoints().size());
        }
        x += 0.5f;
        // Moves the inactive objects too, so a trail that was still being stepped while off would
        // gain a point and be caught. The height is kept.
        for (GameObject* o : pool)
        {
            o->transform().SetPosition(Vec2{x, o->transform().GetPosition().y});
        }
        f.engine.RunFrames(1);
        EXPECT_EQ(drawn(), expected()) << "after s" << index << (active ? " on" : " off");
        for (std::size_t t = 0; t < trails.size(); ++t)
        {
            // Trails were added to every third object, so trail 2 belongs to s6.
            const bool trailOn = on[t * 3];
            EXPECT_EQ(trails[t]->GetPoints().size() > before[t], trailOn)
                << "trail of s" << t * 3 << " after s" << index << (active ? " on" : " off");
        }
    }
    for (std::size_t i = 0; i < pool.size(); ++i)
    {
        pool[i]->SetActive(true);
    }
    f.engine.RunFrames(1);
    EXPECT_EQ(f.render->GetJoinedCount(), joined);
}

TEST(RenderMembership, IdleTrailsAndParticlesAreNotSteppedButStillDrawWhenTheyHaveSomething)
{
    RenderFixture f;
    GameObject& mover = f.engine.CreateObject("mover");
    auto& trail = mover.AddComponent<TrailRenderer>();
    trail.time = 0.1f;
    auto& fx = f.engine.CreateObject("fx").AddComponent<ParticleEffect>();
    // Stopped and emptied before the first frame, so the effect starts with no particles whatever
    // its defaults are.
    fx.Stop();
    fx.Clear();
    f.engine.RunFrames(1);
    ASSERT_EQ(trail.GetPoints().size(), 1u);

    // A trail that stopped emitting fades out and then stays empty; a stopped effect with no particles
    // stays empty and draws nothing.
    trail.emitting = false;
    f.engine.RunFrames(12);
    EXPECT_TRUE(trail.GetPoints().empty());
    EXPECT_EQ(fx.GetParticleCount(), 0);
    EXPECT_EQ(f.DrawnNames(), (std::vector<std::string>{}));

    // Back to work: the effect's burst and the trail's new points draw at once.
    fx.burst = 5;
    fx.Play();
    trail.emitting = true;
    mover.transform().SetPosition(Vec2{1.0f, 0.0f});
    f.engine.RunFrames(1);
    EXPECT_EQ(fx.GetParticleCount(), 5);
    EXPECT_FALSE(trail.GetPoints().empty());
    std::vector<std::string> drawn = f.DrawnNames();
    // Searched by name, as the order between the effect and the trail isn't what is being tested.
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "fx"), drawn.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "mover"), drawn.end());

    // An inactive object's particles stand still.
    fx.gameObject().SetActive(false);
    // A copy, so the comparison is with the old position. The burst above guarantees that there is
    // a first particle.
    const Vec2 before = fx.GetParticles().front().position;
    f.engine.RunFrames(3);
    EXPECT_EQ(fx.GetParticles().front().position, before);
}

} // namespace engine::test
