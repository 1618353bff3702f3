// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/PhysicsTestScene.h"

namespace engine::test
{
namespace
{
// Checks the physics components and world queries against numbers worked out by hand from the step
// length and the placed shapes. Each test builds its own PhysicsScene, sets up bodies and
// colliders, usually runs some whole fixed steps, and then reads back velocities, poses, contacts
// or query hits. Contact tests attach a ContactLog, which records what its object hears and
// whether the world was locked at that moment. The expected values are computed with kStep, so it
// has to equal the frame time that PhysicsScene::Steps passes to the engine.
constexpr float kStep = 0.02f;

/// Adds a force in every FixedUpdate, the way enemies walk.
class Pusher final : public Component
{
public:
    Vec2 force;
    // The body is looked up on every call and used without a check, so the object must carry a
    // Rigidbody2D.
    void FixedUpdate() override { GetComponent<Rigidbody2D>()->AddForce(force); }
};
} // namespace

// --- Forces, impulses, damping, mass ---------------------------------------------------------------------

TEST(Rigidbody2D, ForceActsOverOneStepAndMassIsOneWhateverTheColliderSize)
{
    struct Case
    {
        const char* what;
        float radius;
        Vec2 boxSize;
    };
    for (const Case& c :
         {Case{"small circle", 0.1f, {}}, Case{"big circle", 5.0f, {}}, Case{"big box", 0, {8, 3}}})
    {
        SCOPED_TRACE(c.what);
        PhysicsScene s;
        GameObject& o = s.engine.CreateObject("body");
        auto& rb = o.AddComponent<Rigidbody2D>();
        // A radius of zero marks the row that uses the box instead.
        if (c.radius > 0)
        {
            o.AddComponent<CircleCollider2D>().SetRadius(c.radius);
        }
        else
        {
            o.AddComponent<BoxCollider2D>().SetSize(c.boxSize);
        }
        rb.AddForce({10.0f, -5.0f});
        s.Steps(1);
        // With mass 1, a force of 10 over 0.02 s gives a speed of 0.2. If the mass came from the
        // shape's area, the circle of radius 5 would end up far slower than the one of radius 0.1.
        EXPECT_NEAR(rb.GetVelocity().x, 10.0f * kStep, 1e-5);
        EXPECT_NEAR(rb.GetVelocity().y, -5.0f * kStep, 1e-5);
        // Box2D clears forces after a step: a force added once acts once.
        s.Steps(1);
        EXPECT_NEAR(rb.GetVelocity().x, 10.0f * kStep, 1e-5);

        rb.AddForce({3.0f, 0.0f}, ForceMode2D::Impulse);
        EXPECT_NEAR(rb.GetVelocity().x, 10.0f * kStep + 3.0f, 1e-5) << "an impulse acts at once";
    }
}

TEST(Rigidbody2D, ContentMassDividesForcesAndSurvivesColliderChanges)
{
    PhysicsScene s;
    GameObject& o = s.engine.CreateObject("heavy");
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.mass = 4.0f;
    auto& circle = o.AddComponent<CircleCollider2D>();
    circle.SetRadius(3.0f);
    // Box2D recomputes a body's mass from its fixtures when these come and go, so switching the
    // collider off and on is what could lose the configured 4. The impulse of 8 must still give 8
    // / 4 = 2.
    circle.SetEnabled(false);
    circle.SetEnabled(true);
    rb.AddForce({8.0f, 0.0f}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb.GetVelocity().x, 2.0f, 1e-5);
}

TEST(Rigidbody2D, ForcesAddedEachFixedUpdateAccumulate)
{
    PhysicsScene s;
    GameObject& o = s.Ball("walker", {0, 0}, 0.4f);
    o.AddComponent<Pusher>().force = {40.0f, 0.0f};
    s.Steps(5);
    // Five steps each add 40 * 0.02 = 0.8, which makes 4.
    EXPECT_NEAR(o.GetComponent<Rigidbody2D>()->GetVelocity().x, 5 * 40.0f * kStep, 1e-4);
}

TEST(Rigidbody2D, LinearDragFollowsBox2DPerStepDamping)
{
    PhysicsScene s;
    GameObject& o = s.Ball("sliding", {0, 0}, 0.5f);
    auto& rb = *o.GetComponent<Rigidbody2D>();
    rb.linearDrag = 2.0f;
    rb.SetVelocity({5.0f, 0.0f});
    s.Steps(1);
    // Box2D divides the speed by 1 + step * drag in each step: 5 / 1.04 is about 4.81 after one
    // step. The nine steps that follow make ten in all, leaving about 3.38.
    EXPECT_NEAR(rb.GetVelocity().x, 5.0f / (1.0f + kStep * 2.0f), 1e-5);
    s.Steps(9);
    EXPECT_NEAR(rb.GetVelocity().x, 5.0f * std::pow(1.0f / (1.0f + kStep * 2.0f), 10.0f), 1e-4);
}

TEST(Rigidbody2D, BodyPoseIsWrittenToTheTransformAndTransformMovesAreTakenUp)
{
    PhysicsScene s;
    GameObject& o = s.Ball("mover", {1, 1}, 0.5f);
    auto& rb = *o.GetComponent<Rigidbody2D>();
    rb.SetVelocity({2.0f, 0.0f});
    s.Steps(10);
    EXPECT_NEAR(o.transform().GetPosition().x, 1.0f + 2.0f * 10 * kStep, 1e-4);
    EXPECT_NEAR(o.transform().GetPosition().y, 1.0f, 1e-5);

    // Game code teleports through the transform; the body follows before the next step.
    o.transform().SetPosition(Vec2{-4.0f, 3.0f});
    // The speed of 2 is cleared first, or the step would carry the body another 0.04 past the
    // place it was teleported to.
    rb.SetVelocity({});
    s.Steps(1);
    EXPECT_NEAR(rb.GetPosition().x, -4.0f, 1e-5);
    EXPECT_NEAR(rb.GetPosition().y, 3.0f, 1e-5);
}

TEST(Rigidbody2D, KinematicMovePositionArrivesInOneStepAndStopsThere)
{
    PhysicsScene s;
    GameObject& o = s.Ball("platform", {0, 0}, 0.5f);
    auto& rb = *o.GetComponent<Rigidbody2D>();
    rb.SetBodyType(RigidbodyType2D::Kinematic);
    rb.MovePosition({0.5f, 0.25f});
    s.Steps(1);
    EXPECT_NEAR(rb.GetPosition().x, 0.5f, 1e-4);
    EXPECT_NEAR(rb.GetPosition().y, 0.25f, 1e-4);
    // Covering 0.5 in one step takes a speed of 25. If that speed outlived the move, this second
    // step would carry the body on to x = 1.
    s.Steps(1);
    EXPECT_NEAR(rb.GetPosition().x, 0.5f, 1e-4);
}

// --- Contacts ----------------------------------------------------------------------------------------------

TEST(Contacts, TriggerBeginsReachBothSidesOutsideTheStep)
{
    PhysicsScene s;
    GameObject& zone = s.Wall("zone", {0, 0}, {2, 2}, true);
    GameObject& ball = s.Ball("ball", {0.2f, 0}, 0.3f);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    auto& ballLog = ball.AddComponent<ContactLog>();
    s.Steps(5);
    // The overlap lasts through all five steps, yet each side hears of it just once, when it
    // begins.
    EXPECT_EQ(zoneLog.entries, std::vector<std::string>{"trigger:ball"});
    EXPECT_EQ(ballLog.entries, std::vector<std::string>{"trigger:zone"});
    EXPECT_FALSE(zoneLog.sawLockedWorld);
    EXPECT_FALSE(ballLog.sawLockedWorld);
}

TEST(Contacts, ReenablingOrReactivatingGivesAFreshTriggerBegin)
{
    struct Case
    {
        const char* what;
        std::function<void(GameObject& zone, GameObject& ball)> toggle;
    };
    // Each toggle runs between steps, so the shape is back in place before the world steps again.
    // A contact that was merely carried over would stay silent; these changes must count as a new
    // touch. The last row bypasses the setter, so a plain write to the field has to be noticed
    // too.
    const std::vector<Case> cases = {
        {"zone collider disabled and enabled in one frame",
         [](GameObject& z, GameObject&)
         {
             z.GetComponent<BoxCollider2D>()->SetEnabled(false);
             z.GetComponent<BoxCollider2D>()->SetEnabled(true);
         }},
        {"ball collider disabled and enabled in one frame",
         [](GameObject&, GameObject& b)
         {
             b.GetComponent<CircleCollider2D>()->SetEnabled(false);
             b.GetComponent<CircleCollider2D>()->SetEnabled(true);
         }},
        {"ball object deactivated and reactivated",
         [](GameObject&, GameObject& b)
         {
             b.SetActive(false);
             b.SetActive(true);
         }},
        {"zone object deactivated and reactivated",
         [](GameObject& z, GameObject&)
         {
             z.SetActive(false);
             z.SetActive(true);
         }},
        {"ball resized",
         [](GameObject&, GameObject& b) { b.GetComponent<CircleCollider2D>()->SetRadius(0.35f); }},
        {"ball radius field written directly",
         [](GameObject&, GameObject& b) { b.GetComponent<CircleCollider2D>()->radius = 0.4f; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PhysicsScene s;
        GameObject& zone = s.Wall("zone", {0, 0}, {2, 2}, true);
        GameObject& ball = s.Ball("ball", {0.2f, 0}, 0.3f);
        auto& ballLog = ball.AddComponent<ContactLog>();
        s.Steps(3);
        // The first touch has to be logged before the toggle, so that a count of 2 afterwards can
        // only mean one fresh begin.
        ASSERT_EQ(ballLog.Count("trigger:zone"), 1);
        c.toggle(zone, ball);
        s.Steps(3);
        EXPECT_EQ(ballLog.Count("trigger:zone"), 2);
        EXPECT_FALSE(ballLog.sawLockedWorld);
    }
}

TEST(Contacts, DeactivatedObjectLeavesTheWorldAndKeepsItsCallbacksQuiet)
{
    PhysicsScene s;
    s.Wall("zone", {0, 0}, {2, 2}, true);
    GameObject& ball = s.Ball("ball", {5, 0}, 0.3f);
    auto& log = ball.AddComponent<ContactLog>();
    ball.SetActive(false);
    // Parked objects are moved while inactive; activation puts them where they now stand.
    ball.transform().SetPosition(Vec2{0.0f, 0.0f});
    s.Steps(3);
    EXPECT_TRUE(log.entries.empty());
    // The ball was created at x = 5, so a hit here would mean its shape had stayed behind in the
    // world after deactivation.
    EXPECT_EQ(s.world.OverlapCircle({5, 0}, 0.1f), nullptr);
    ball.SetActive(true);
    s.Steps(3);
    EXPECT_EQ(log.entries, std::vector<std::string>{"trigger:zone"});
}

TEST(Contacts, CollisionReportsTheRelativeSpeedAtFirstTouch)
{
    PhysicsScene s;
    GameObject& wall = s.Wall("wall", {3, 0}, {1, 4});
    GameObject& ball = s.Ball("ball", {0, 0}, 0.5f);
    auto& rb = *ball.GetComponent<Rigidbody2D>();
    rb.fixedRotation = true;
    rb.SetVelocity({5.0f, 0.0f});
    auto& ballLog = ball.AddComponent<ContactLog>();
    auto& wallLog = wall.AddComponent<ContactLog>();
    // The ball's edge starts at 0.5 and the wall's face is at 2.5. At 0.1 per step the gap of 2
    // takes about 20 steps, so 40 leave time for the impact and for the ball to come to rest.
    s.Steps(40);
    ASSERT_EQ(ballLog.entries, std::vector<std::string>{"collision:wall"});
    ASSERT_EQ(wallLog.entries, std::vector<std::string>{"collision:ball"});
    const Collision2D& hit = ballLog.collisions[0];
    EXPECT_NEAR(hit.relativeVelocity.Length(), 5.0f, 1e-3);
    EXPECT_NEAR(hit.relativeVelocity.x, -5.0f, 1e-3) << "the wall's velocity minus the ball's";
    // Collision data is told from the receiver's side: collider and rigidbody belong to the other
    // object, otherCollider to the receiver. The wall has no body, hence the null rigidbody here,
    // while the wall's own record names the ball's body.
    EXPECT_EQ(hit.collider, wall.GetComponent<BoxCollider2D>());
    EXPECT_EQ(hit.otherCollider, ball.GetComponent<CircleCollider2D>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.point.x, 2.5f, 0.05f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3) << "from the wall towards the ball";
    EXPECT_NEAR(wallLog.collisions[0].relativeVelocity.x, 5.0f, 1e-3);
    EXPECT_EQ(wallLog.collisions[0].rigidbody, &rb);
    EXPECT_LT(rb.GetVelocity().Length(), 0.5f) << "the wall stopped the ball";
    EXPECT_FALSE(ballLog.sawLockedWorld);
}

TEST(Contacts, CompoundBodyDeliversToTheColliderObjectAndTheBodyObject)
{
    PhysicsScene s;
    GameObject& zone = s.Wall("zone", {0, 0}, {2, 2}, true);
    GameObject& player = s.engine.CreateObject("player");
    player.transform().SetPosition(Vec2{4.0f, 0.0f});
    auto& rb = player.AddComponent<Rigidbody2D>();
    // The collider sits on a child without a body of its own, so it has to attach to the parent's
    // Rigidbody2D.
    GameObject& hitbox = s.engine.CreateObject("hitbox", &player);
    hitbox.transform().SetLocalPosition({0.5f, 0.0f, 0.0f});
    auto& circle = hitbox.AddComponent<CircleCollider2D>();
    circle.SetRadius(0.25f);
    auto& playerLog = player.AddComponent<ContactLog>();
    auto& hitboxLog = hitbox.AddComponent<ContactLog>();
    auto& zoneLog = zone.AddComponent<ContactLog>();
    EXPECT_EQ(circle.GetAttachedRigidbody(), &rb);
    EXPECT_EQ(zone.GetComponent<BoxCollider2D>()->GetAttachedRigidbody(), nullptr);

    // Moving the body to the origin brings the hitbox along to x = 0.5. With radius 0.25 its left
    // edge is then at 0.25, well inside the zone, which spans -1 to 1.
    rb.SetPosition({0.0f, 0.0f});
    s.Steps(3);
    EXPECT_EQ(hitboxLog.entries, std::vector<std::string>{"trigger:zone"});
    EXPECT_EQ(playerLog.entries, std::vector<std::string>{"trigger:zone"});
    // The zone hears of the contact once, under the name of the object that holds the collider and
    // not of the one that holds the body.
    EXPECT_EQ(zoneLog.entries, std::vector<std::string>{"trigger:hitbox"});
    // The child's fixture rides on the parent's body.
    EXPECT_NEAR(circle.GetBounds().min.x, 0.25f, 0.02f);
}

TEST(Contacts, BodyAddedAfterTheColliderTakesItOver)
{
    PhysicsScene s;
    GameObject& o = s.engine.CreateObject("late body");
    auto& circle = o.AddComponent<CircleCollider2D>();
    EXPECT_EQ(circle.GetAttachedRigidbody(), nullptr);
    auto& rb = o.AddComponent<Rigidbody2D>();
    EXPECT_EQ(circle.GetAttachedRigidbody(), &rb);
    rb.SetVelocity({1.0f, 0.0f});
    s.Steps(5);
    // The circle's left edge starts at -0.5 and the body moves 5 * 0.02 = 0.1, giving -0.4. The
    // bounds would stay put if the collider had not joined the new body.
    EXPECT_NEAR(circle.GetBounds().min.x, -0.5f + 5 * kStep, 1e-3);
    // Losing its body must not remove the collider: after the next frame it is still in the world,
    // just without a Rigidbody2D.
    s.engine.Destroy(rb);
    s.Steps(1);
    EXPECT_EQ(circle.GetAttachedRigidbody(), nullptr);
    EXPECT_TRUE(circle.IsInWorld());
}

TEST(Contacts, HandlerThatDeactivatesTheOtherSideSkipsItsCallback)
{
    PhysicsScene s;
    GameObject& zone = s.Wall("zone", {0, 0}, {2, 2}, true);
    GameObject& ball = s.Ball("ball", {0, 0}, 0.3f);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    auto& ballLog = ball.AddComponent<ContactLog>();
    // Whichever side hears first deactivates the other.
    zoneLog.onTrigger = [](Collider2D& other) { other.gameObject().SetActive(false); };
    ballLog.onTrigger = [](Collider2D& other) { other.gameObject().SetActive(false); };
    s.Steps(2);
    // The test leaves open which side is called first. A sum of 2 would mean that an object still
    // got its callback after being deactivated.
    EXPECT_EQ(zoneLog.entries.size() + ballLog.entries.size(), 1u);
}

TEST(Contacts, CollisionMatrixStopsContactsBetweenLayers)
{
    constexpr int kPlayer = 1;
    constexpr int kBullet = 7;
    for (bool meet : {true, false})
    {
        SCOPED_TRACE(meet ? "layers meet" : "layers do not meet");
        PhysicsScene s;
        CollisionMatrix m;
        m.SetCollides(kPlayer, kBullet, meet);
        s.world.SetCollisionMatrix(m);
        GameObject& player = s.Ball("player", {0, 0}, 0.5f, false, kPlayer);
        GameObject& bullet = s.Ball("bullet", {3, 0}, 0.1f, true, kBullet);
        GameObject& rock = s.Ball("rock", {0, 3}, 0.5f, false, kBullet);
        // The bullet has a gap of 2.4 to cross and the rock one of 2. At 0.1 per step both arrive
        // within the 40 steps, so a count of zero comes from the matrix and not from falling
        // short. The bullet covers the trigger path, the rock the solid one.
        bullet.GetComponent<Rigidbody2D>()->SetVelocity({-5.0f, 0.0f});
        rock.GetComponent<Rigidbody2D>()->SetVelocity({0.0f, -5.0f});
        auto& log = player.AddComponent<ContactLog>();
        s.Steps(40);
        EXPECT_EQ(log.Count("trigger:bullet"), meet ? 1 : 0);
        EXPECT_EQ(log.Count("collision:rock"), meet ? 1 : 0);
        // Queries ignore the matrix.
        EXPECT_NE(
            s.world.OverlapCircle(player.transform().GetPosition().xy(), 5.0f, LayerMask{1u << kBullet}),
            nullptr);
    }
}

// --- Queries ----------------------------------------------------------------------------------------------

TEST(Queries, SweepBlockedByAWallReportsTheWall)
{
    constexpr int kPlayer = 1;
    constexpr int kWall = 3;
    PhysicsScene s;
    GameObject& wall = s.Wall("wall", {5, 0}, {1, 4}, false, kWall);
    GameObject& player = s.Ball("player", {10, 0}, 0.5f, false, kPlayer);
    LayerMask both{(1u << kPlayer) | (1u << kWall)};

    auto hit = s.world.CircleCast({0, 0}, 0.3f, {1, 0}, 20.0f, both);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &wall);
    // Wall face at 4.5, circle radius 0.3 (b2ShapeCast stops within its slop of the polygon skin).
    EXPECT_NEAR(hit->distance, 4.5f - 0.3f, 0.011f);
    // The fraction is measured against the full cast length: 4.2 / 20 = 0.21.
    EXPECT_NEAR(hit->fraction, hit->distance / 20.0f, 1e-4);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3);
    EXPECT_NEAR(hit->point.x, 4.49f, 0.02f);

    // With the wall's layer left out of the mask, the wall no longer blocks, and the player
    // standing behind it is found.
    auto past = s.world.CircleCast({0, 0}, 0.3f, {1, 0}, 20.0f, LayerMask{1u << kPlayer});
    ASSERT_TRUE(past);
    EXPECT_EQ(&past->collider->gameObject(), &player);
    // The circle's front edge gets to 3 + 0.3 = 3.3, short of the wall's face at 4.5.
    EXPECT_FALSE(s.world.CircleCast({0, 0}, 0.3f, {1, 0}, 3.0f, both)) << "too short to reach";
    EXPECT_FALSE(s.world.CircleCast({0, 0}, 0.3f, {-1, 0}, 20.0f, both)) << "wrong way";

    auto ray = s.world.Raycast({0, 0}, {1, 0}, 20.0f, both);
    ASSERT_TRUE(ray);
    EXPECT_EQ(&ray->collider->gameObject(), &wall);
    EXPECT_NEAR(ray->distance, 4.5f, 0.02f);
    EXPECT_NEAR(ray->point.x, 4.5f, 0.02f);
}

TEST(Queries, CastStartingInsideAColliderHitsItAtDistanceZero)
{
    PhysicsScene s;
    GameObject& wall = s.Wall("wall", {0, 0}, {2, 2});
    s.Wall("far", {6, 0}, {1, 1});
    // The wall spans -1 to 1. The first two origins lie inside it; the third lies outside, but its
    // circle reaches back to 0.95 and so already overlaps. The far box must not be reported in any
    // of these cases.
    for (Vec2 origin : {Vec2{0, 0}, Vec2{0.9f, 0}, Vec2{1.2f, 0}})
    {
        SCOPED_TRACE(origin.x);
        auto hit = s.world.CircleCast(origin, 0.25f, {1, 0}, 10.0f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(&hit->collider->gameObject(), &wall);
        EXPECT_FLOAT_EQ(hit->distance, 0.0f);
    }
    // Box2D's own polygon ray cast reports no hit when the ray starts inside the shape, so the
    // world has to handle this start separately.
    auto ray = s.world.Raycast({0.5f, 0.5f}, {1, 0}, 10.0f);
    ASSERT_TRUE(ray);
    EXPECT_EQ(&ray->collider->gameObject(), &wall);
    EXPECT_FLOAT_EQ(ray->distance, 0.0f);
}

TEST(Queries, OverlapCircleSeesTriggersAndFiltersStaticSolids)
{
    constexpr int kWall = 3;
    constexpr int kPickup = 8;
    PhysicsScene s;
    GameObject& wall = s.Wall("wall", {0, 0}, {1, 1}, false, kWall);
    GameObject& pickup = s.Wall("pickup", {0.5f, 0}, {0.5f, 0.5f}, true, kPickup);
    // The ball shares the wall's layer on purpose, so the static-solid filter below cannot tell
    // the two apart by layer and has to go by the body.
    GameObject& ball = s.Ball("ball", {-0.5f, 0}, 0.3f, false, kWall);

    EXPECT_EQ(s.world.OverlapCircle({0, 0}, 1.0f), wall.GetComponent<BoxCollider2D>())
        << "earliest made first";
    EXPECT_EQ(s.world.OverlapCircle({0, 0}, 1.0f, LayerMask{1u << kPickup}),
              pickup.GetComponent<BoxCollider2D>());
    std::vector<Collider2D*> all = s.world.OverlapCircleAll({0, 0}, 1.0f);
    ASSERT_EQ(all.size(), 3u);
    // The results keep the order of creation, so the ball, made last, comes last.
    EXPECT_EQ(all[2], ball.GetComponent<CircleCollider2D>());

    // The last argument keeps only solid colliders that do not move: the pickup drops out as a
    // trigger, the ball because it has a moving body.
    std::vector<Collider2D*> solid = s.world.OverlapCircleAll({0, 0}, 1.0f, {}, true);
    EXPECT_EQ(solid, std::vector<Collider2D*>{wall.GetComponent<BoxCollider2D>()});
    // The broad phase's fat boxes are not enough: the exact shapes decide.
    EXPECT_EQ(s.world.OverlapCircle({2.0f, 2.0f}, 0.5f), nullptr);
    // The probe's left edge is at 1.15, while the wall ends at 0.5.
    EXPECT_EQ(s.world.OverlapCircle({1.2f, 0}, 0.05f, LayerMask{1u << kWall}), nullptr);
}

TEST(Queries, ScaleAndRuntimeResizeChangeTheShapeAtOnce)
{
    PhysicsScene s;
    GameObject& o = s.engine.CreateObject("crate");
    o.transform().SetLocalScale({2.0f, 3.0f, 1.0f});
    auto& box = o.AddComponent<BoxCollider2D>();
    // Scaled by 2 and 3, the default box of 1 by 1 spans 1 to each side and 1.5 up and down, so
    // this point is just inside and the next one just outside. No step is run in this test:
    // queries have to see the current shape without one.
    EXPECT_NE(s.world.OverlapCircle({0.9f, 1.4f}, 0.01f), nullptr);
    EXPECT_EQ(s.world.OverlapCircle({1.1f, 0.0f}, 0.01f), nullptr);
    // The scale still applies to the new size: 2 * 2 gives a half width of 2, which takes in the
    // probe at 1.9.
    box.SetSize({2.0f, 1.0f});
    EXPECT_NE(s.world.OverlapCircle({1.9f, 0.0f}, 0.01f), nullptr);
}

} // namespace engine::test
