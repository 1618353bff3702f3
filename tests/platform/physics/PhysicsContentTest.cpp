// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsTestScene.h"
#include "platform/scene/SceneFixture.h"

namespace engine::test
{
namespace
{
// Checks that layer-pair settings and physics components are read correctly from JSON, and that
// bad content is reported with its place or value. The matrix tests parse a document, hand it to
// CollisionMatrix with a set of named layers, and query the result by layer number. The component
// test writes scene files to a temporary folder, loads them through an Engine holding a
// PhysicsWorld, and confirms the fields both on the components and by overlap queries against the
// resulting shapes.
Layers GameLayers()
{
    Layers l;
    l.SetName(1, "Player");
    l.SetName(7, "Bullet");
    l.SetName(20, "Far");
    return l;
}
} // namespace

TEST(CollisionMatrix, ListsPairsThatDoNotMeetSymmetrically)
{
    Result<Json> doc = ParseJson(R"({"collisionMatrix": {"Bullet": ["Bullet", "Player"]}})", "project.json");
    ASSERT_TRUE(doc);
    Result<CollisionMatrix> m = CollisionMatrix::FromSettings(doc.Value(), GameLayers(), "project.json");
    ASSERT_TRUE(m) << m.GetError().Message();
    // One entry under Bullet switches off 7-7 and 7-1, and 1-7 must follow although Player has no
    // list of its own. Pairs that are not listed, such as 1-1 and 0-7, keep colliding.
    EXPECT_FALSE(m->Collides(7, 7));
    EXPECT_FALSE(m->Collides(7, 1));
    EXPECT_FALSE(m->Collides(1, 7));
    EXPECT_TRUE(m->Collides(1, 1));
    EXPECT_TRUE(m->Collides(0, 7));
    EXPECT_FALSE(m->Collides(20, 0)) << "layers above 15 make no contacts";
}

TEST(CollisionMatrix, BadContentIsAnErrorNamingThePlace)
{
    struct Case
    {
        const char* json;
        const char* where;
    };
    // The expected place is a path into the document, ending in the list index when a single entry
    // is at fault. Far is a known name but stands for layer 20, so its row tests the layer limit
    // and not the name lookup.
    for (const Case& c : {Case{R"({"collisionMatrix": {"Bullet": ["Ghost"]}})", "/collisionMatrix/Bullet/0"},
                          Case{R"({"collisionMatrix": {"Nope": []}})", "/collisionMatrix/Nope"},
                          Case{R"({"collisionMatrix": {"Bullet": "Player"}})", "/collisionMatrix/Bullet"},
                          Case{R"({"collisionMatrix": {"Far": ["Player"]}})", "/collisionMatrix/Far"},
                          Case{R"({"collisionMatrix": [["Bullet", "Player"]]})", "/collisionMatrix"}})
    {
        SCOPED_TRACE(c.json);
        Result<Json> doc = ParseJson(c.json, "project.json");
        ASSERT_TRUE(doc);
        Result<CollisionMatrix> m = CollisionMatrix::FromSettings(doc.Value(), GameLayers(), "project.json");
        ASSERT_FALSE(m);
        EXPECT_EQ(m.GetError().where, c.where);
    }
}

TEST(CollisionMatrix, TheGameProjectSettingsLoad)
{
    Engine e(RS_DATA_DIR);
    Result<std::string> text = ReadTextFile(std::string(RS_DATA_DIR) + "/project.json");
    ASSERT_TRUE(text);
    Result<Json> doc = ParseJson(text.Value(), "project.json");
    ASSERT_TRUE(doc);
    Result<CollisionMatrix> m = CollisionMatrix::FromSettings(doc.Value(), e.GetLayers(), "project.json");
    ASSERT_TRUE(m) << m.GetError().Message();
    int bullet = e.GetLayers().NameToLayer("Bullet");
    int player = e.GetLayers().NameToLayer("Player");
    int wall = e.GetLayers().NameToLayer("Wall");
    ASSERT_GE(bullet, 0);
    EXPECT_TRUE(m->Collides(bullet, player));
    EXPECT_TRUE(m->Collides(bullet, wall));
    EXPECT_FALSE(m->Collides(bullet, bullet));
}

TEST(PhysicsComponents, LoadFromASceneWithTheirFields)
{
    TempData data;
    data.Write("scenes/scenes.json",
               R"({"format": "repairshift-scenes", "version": 1, "scenes": ["a.json", "bad.json"]})");
    data.Write("scenes/a.json", SceneJson(R"([
        {"name": "Enemy", "position": [1, 2], "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 2.5, "linearDrag": 3, "fixedRotation": true},
            {"type": "CircleCollider2D", "radius": 0.75, "offset": [0.5, 0], "isTrigger": true}]},
        {"name": "Crate", "components": [{"type": "BoxCollider2D", "size": [2, 1]}]}
    ])"));
    data.Write(
        "scenes/bad.json",
        SceneJson(R"([{"name": "X", "components": [{"type": "Rigidbody2D", "bodyType": "Floaty"}]}])"));
    Engine e(data.Path());
    e.AddSystem(std::make_unique<PhysicsWorld>(e));
    // The scene names its components by type string, so the types have to be registered before the
    // scene is loaded.
    RegisterPhysicsComponents(e.Registry());
    Status st = e.LoadSceneNow(0);
    ASSERT_TRUE(st) << st.GetError().Message();
    GameObject* enemy = e.Find("Enemy");
    ASSERT_NE(enemy, nullptr);
    auto* rb = enemy->GetComponent<Rigidbody2D>();
    auto* circle = enemy->GetComponent<CircleCollider2D>();
    ASSERT_NE(rb, nullptr);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(rb->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(rb->mass, 2.5f);
    EXPECT_FLOAT_EQ(rb->linearDrag, 3.0f);
    EXPECT_TRUE(rb->fixedRotation);
    EXPECT_FLOAT_EQ(circle->radius, 0.75f);
    EXPECT_TRUE(circle->isTrigger);
    EXPECT_EQ(circle->GetAttachedRigidbody(), rb);
    auto* world = e.GetSystem<PhysicsWorld>();
    // Enemy stands at x = 1 and its circle is offset by 0.5 with radius 0.75, so it reaches x =
    // 2.25. The probe starts at x = 2.0; without the offset the circle would end at 1.75 and be
    // missed.
    EXPECT_EQ(world->OverlapCircle({2.1f, 2.0f}, 0.1f), circle);
    // Crate has no position and sits at the origin, where its width of 2 reaches x = 1.
    EXPECT_NE(world->OverlapCircle({0.9f, 0.0f}, 0.05f), nullptr);

    // A copy (templates, Instantiate) gets its own fixture.
    GameObject& copy = e.Instantiate(*enemy, {10, 0, 0});
    EXPECT_EQ(world->OverlapCircle({10.5f, 0.0f}, 0.1f), copy.GetComponent<CircleCollider2D>());

    // Index 1 is bad.json in the scene list. The message has to quote the rejected value so that a
    // content author can find it.
    Status bad = e.LoadSceneNow(1);
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.GetError().Message().find("Floaty"), std::string::npos) << bad.GetError().Message();
}
} // namespace engine::test
