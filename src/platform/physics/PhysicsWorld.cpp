// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <string>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"

// Design notes
//
// Contacts. Box2D calls the contact listener inside b2World::Step with the world locked, so the listener
// only appends plain events: the two colliders' stable ids (slot + generation, from the fixtures' user data)
// and the relative velocity, which has to be read there because after the step the solver has already
// resolved the impact. After the step the events are delivered; each delivery first checks that both
// colliders still exist, since an earlier handler may have destroyed or deactivated them. A pair that begins
// twice in one step (continuous collision sub-steps) is delivered once.
//
// Transforms. Game code moves objects through their transforms. Each body remembers the sum of the
// transform versions up its chain of parents when it was last synced; a different sum means content moved
// it (or a parent), and the body is teleported there before the step. After the step, bodies write their
// pose back and the sums are taken again, so the write-back itself is not mistaken for a move.
//
// Fixtures. A collider's fixture is made relative to the object of the body it belongs to, from the
// transforms, not from the Box2D body's pose, so a fixture made between steps is right even when the body
// has not been synced yet. Any change of shape, trigger flag, scale or relative placement remakes the
// fixture, which is also what makes overlapping colliders report a fresh begin.
//
// Mass. Box2D derives mass from density and area whenever fixtures change; the game's force values assume
// a mass of 1 (or the content's value) whatever the collider size, so the mass is set explicitly after
// every fixture change, with the rotational inertia scaled by the same factor.

namespace engine
{
namespace
{
/// Unity-like default surface: some friction, no bounce.
constexpr float kFriction = 0.4f;
/// Smallest half extent of a box, so Box2D's mass computation never sees a zero area.
constexpr float kMinHalfExtent = 0.001f;

b2Vec2 ToB2(Vec2 v)
{
    return {v.x, v.y};
}
Vec2 FromB2(const b2Vec2& v)
{
    return {v.x, v.y};
}

struct ContactEvent
{
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    bool trigger = false;
    /// Velocity of B minus velocity of A.
    Vec2 relativeVelocity;
    Vec2 point;
    /// From A towards B.
    Vec2 normal;
};

void GuardedCall(Component& c, const char* hook, void (*call)(Component&, const void*), const void* arg)
{
    try
    {
        call(c, arg);
    }
    catch (const std::exception& e)
    {
        Log::Error("physics",
                   c.TypeName() + "." + hook + " on '" + c.gameObject().Path() + "' threw: " + e.what());
    }
}

float SafeDistance(float distance)
{
    if (!(distance > 0.0f))
    {
        return 0.0f;
    }
    return std::min(distance, PhysicsWorld::kMaxCastDistance);
}

enum class Clearance
{
    Touches,
    Clear,
    Unsure
};

/// Whether a circle touches a circle or polygon shape, answered from the plain distance where it is
/// far from the edge case; within a millimetre of touching (or for another shape) it is Unsure and
/// b2TestOverlap decides, so the answer is always the one b2TestOverlap would give.
Clearance ClearanceOf(const b2Shape& shape, const b2Transform& xf, b2Vec2 centre, float radius)
{
    constexpr float kUnsure = 0.001f;
    b2Vec2 local = b2MulT(xf, centre);
    float reach = shape.m_radius + radius;
    float distance = 0.0f;
    if (shape.GetType() == b2Shape::e_circle)
    {
        distance = (local - static_cast<const b2CircleShape&>(shape).m_p).Length();
    }
    else if (shape.GetType() == b2Shape::e_polygon)
    {
        const auto& polygon = static_cast<const b2PolygonShape&>(shape);
        float outside = -b2_maxFloat;
        std::array<float, b2_maxPolygonVertices> sides{};
        for (int i = 0; i < polygon.m_count; ++i)
        {
            sides[static_cast<std::size_t>(i)] = b2Dot(polygon.m_normals[i], local - polygon.m_vertices[i]);
            outside = std::max(outside, sides[static_cast<std::size_t>(i)]);
        }
        const b2Vec2* n = polygon.m_normals;
        if (outside > 0.0f && polygon.m_count == 4 && b2Dot(n[0], n[1]) == 0.0f &&
            b2Dot(n[1], n[2]) == 0.0f && b2Dot(n[2], n[3]) == 0.0f)
        {
            // A rectangle (every wall box): the distance follows from how far the point lies past each
            // side, with no search along the edges. The two ways agree far inside the unsure margin.
            float squared = 0.0f;
            for (float side : sides)
            {
                squared += side > 0.0f ? side * side : 0.0f;
            }
            distance = std::sqrt(squared);
        }
        else if (outside > 0.0f)
        {
            // Outside: the nearest point is on one of the edges.
            distance = b2_maxFloat;
            for (int i = 0; i < polygon.m_count; ++i)
            {
                b2Vec2 a = polygon.m_vertices[i];
                b2Vec2 edge = polygon.m_vertices[(i + 1) % polygon.m_count] - a;
                float along =
                    b2Clamp(b2Dot(local - a, edge) / std::max(b2Dot(edge, edge), b2_epsilon), 0.0f, 1.0f);
                distance = std::min(distance, (local - (a + along * edge)).Length());
            }
        }
    }
    else
    {
        return Clearance::Unsure;
    }
    if (distance < reach - kUnsure)
    {
        return Clearance::Touches;
    }
    return distance > reach + kUnsure ? Clearance::Clear : Clearance::Unsure;
}
} // namespace

struct PhysicsWorld::Candidate
{
    Collider2D* collider = nullptr;
    std::uint64_t sequence = 0;
};

class PhysicsWorld::ContactRecorder final : public b2ContactListener
{
public:
    ContactRecorder() { events.reserve(256); }

    void BeginContact(b2Contact* contact) override
    {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        b2Body* ba = fa->GetBody();
        b2Body* bb = fb->GetBody();
        ContactEvent e;
        e.a = fa->GetUserData().pointer;
        e.b = fb->GetUserData().pointer;
        e.trigger = fa->IsSensor() || fb->IsSensor();
        if (!e.trigger && contact->GetManifold()->pointCount > 0)
        {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            b2Vec2 p = wm.points[0];
            e.point = FromB2(p);
            e.normal = FromB2(wm.normal);
            e.relativeVelocity =
                FromB2(bb->GetLinearVelocityFromWorldPoint(p) - ba->GetLinearVelocityFromWorldPoint(p));
        }
        else
        {
            // Sensors have no manifold: the centres' velocities and the midpoint are the best there is.
            b2Vec2 ca = ba->GetWorldCenter();
            b2Vec2 cb = bb->GetWorldCenter();
            e.point = FromB2(0.5f * (ca + cb));
            e.normal = FromB2(cb - ca).Normalized();
            e.relativeVelocity = FromB2(bb->GetLinearVelocity() - ba->GetLinearVelocity());
        }
        events.push_back(e);
    }

    std::vector<ContactEvent> events;
    std::vector<ContactEvent> dispatching;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> seenPairs;
    std::vector<Ref<Component>> receivers;
};

PhysicsWorld::PhysicsWorld(Engine& owner)
    : engine(owner), world(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))),
      recorder(std::make_unique<ContactRecorder>())
{
    // A sleeping body moved into a sensor triggers nothing until woken; the arenas are small, so nothing
    // sleeps.
    world->SetAllowSleeping(false);
    world->SetContactListener(recorder.get());
    slots.emplace_back(); // slot 0 is never used, so an id of 0 means "no collider"
    // A sweep across a whole arena meets every wall and machine of it; beyond that the list grows once.
    castCandidates.reserve(256);

    const std::string file = "project.json";
    Result<std::string> text = ReadTextFile(owner.DataFolder() + "/" + file);
    if (text)
    {
        Result<Json> doc = ParseJson(text.Value(), file);
        if (doc)
        {
            ReadGravity(doc.Value(), file);
            Result<CollisionMatrix> m = CollisionMatrix::FromSettings(doc.Value(), owner.GetLayers(), file);
            if (m)
            {
                matrix = m.Value();
            }
            else
            {
                Log::Error("physics", m.GetError().Message() + " (every layer meets every layer)");
            }
        }
    }
}

void PhysicsWorld::ReadGravity(const Json& settings, const std::string& file)
{
    auto it = settings.find("gravity");
    if (it == settings.end())
    {
        return;
    }
    const Json& g = *it;
    if (!g.is_array() || g.size() != 2 || !g[0].is_number() || !g[1].is_number())
    {
        Log::Error("physics", file + ": /gravity: expected [x, y] in metres per second squared (no gravity)");
        return;
    }
    SetGravity({g[0].get<float>(), g[1].get<float>()});
}

void PhysicsWorld::SetGravity(Vec2 gravity)
{
    world->SetGravity({gravity.x, gravity.y});
}

Vec2 PhysicsWorld::GetGravity() const
{
    b2Vec2 g = world->GetGravity();
    return {g.x, g.y};
}

PhysicsWorld::~PhysicsWorld()
{
    // Components normally go before the world; any left behind must not touch freed Box2D memory.
    for (Collider2D* c : colliders)
    {
        c->fixture = nullptr;
        c->ownBody = nullptr;
        c->world = nullptr;
    }
    for (Slot& s : slots)
    {
        if (s.collider != nullptr)
        {
            s.collider->world = nullptr;
        }
    }
    for (Rigidbody2D* rb : bodies)
    {
        rb->SetBody(nullptr);
    }
    world->SetContactListener(nullptr);
}

bool PhysicsWorld::IsLocked() const
{
    return world->IsLocked();
}

// --- Stepping ------------------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(double dt)
{
    auto h = static_cast<float>(dt);
    if (!deferred.empty())
    {
        std::vector<Collider2D*> waiting;
        waiting.swap(deferred);
        for (Collider2D* c : waiting)
        {
            RebuildCollider(*c);
        }
    }
    for (Rigidbody2D* rb : bodies)
    {
        rb->ApplySettings();
    }
    RefreshChangedColliders();
    SyncTransforms();
    for (Rigidbody2D* rb : bodies)
    {
        rb->PrepareStep(h);
    }
    world->Step(h, kVelocityIterations, kPositionIterations);
    for (Rigidbody2D* rb : bodies)
    {
        rb->FinishStep();
    }
    WriteBack();
    Dispatch();
}

std::uint64_t PhysicsWorld::ChainVersion(const GameObject& object, const GameObject* stopAt) const
{
    std::uint64_t sum = 0;
    for (const Transform* t = &object.transform(); t != nullptr && &t->gameObject() != stopAt;
         t = t->GetParent())
    {
        // Versions only grow, so the sum changes whenever any link of the chain changes.
        sum += static_cast<std::uint64_t>(t->GetVersion()) + 1;
    }
    return sum;
}

void PhysicsWorld::SyncTransforms()
{
    if (world->IsLocked())
    {
        return;
    }
    auto sync = [&](b2Body* body, const GameObject& object, std::uint64_t& synced)
    {
        std::uint64_t v = ChainVersion(object, nullptr);
        if (v == synced)
        {
            return;
        }
        synced = v;
        const Transform& t = object.transform();
        body->SetTransform(ToB2(t.GetPosition().xy()), t.GetRotation() * kDegToRad);
        body->SetAwake(true);
    };
    for (Rigidbody2D* rb : bodies)
    {
        if (b2Body* b = rb->GetBody())
        {
            sync(b, rb->gameObject(), rb->syncedVersion);
        }
    }
    for (Collider2D* c : colliders)
    {
        if (c->ownBody != nullptr)
        {
            sync(c->ownBody, c->gameObject(), c->syncedVersion);
        }
    }
}

void PhysicsWorld::WriteBack()
{
    for (Rigidbody2D* rb : bodies)
    {
        b2Body* b = rb->GetBody();
        if (b == nullptr || !b->IsEnabled() || b->GetType() == b2_staticBody)
        {
            continue;
        }
        Transform& t = rb->transform();
        t.SetPosition(FromB2(b->GetPosition()));
        float degrees = b->GetAngle() * kRadToDeg;
        if (degrees != t.GetRotation())
        {
            t.SetRotation(degrees);
        }
    }
    for (Rigidbody2D* rb : bodies)
    {
        if (rb->GetBody() != nullptr)
        {
            rb->syncedVersion = ChainVersion(rb->gameObject(), nullptr);
        }
    }
}

void PhysicsWorld::RefreshChangedColliders()
{
    std::vector<Collider2D*> stale;
    for (Collider2D* c : colliders)
    {
        if (c->fixture == nullptr)
        {
            continue;
        }
        Rigidbody2D* owner = c->ownerBody.Get();
        if (c->hasOwner && owner == nullptr)
        {
            stale.push_back(c);
            continue;
        }
        const GameObject* bodyObject = owner != nullptr ? &owner->gameObject() : &c->gameObject();
        Vec3 s = c->transform().GetLossyScale();
        Vec2 scale{std::fabs(s.x), std::fabs(s.y)};
        if (c->GetShape() != c->built.shape || c->isTrigger != c->built.trigger || scale != c->built.scale ||
            ChainVersion(c->gameObject(), bodyObject) != c->built.relativeVersion)
        {
            stale.push_back(c);
            continue;
        }
        int layer = c->gameObject().layer;
        if (layer != c->built.layer)
        {
            b2Filter filter = c->fixture->GetFilterData();
            filter.categoryBits = CollisionMatrix::CategoryBits(layer);
            filter.maskBits = matrix.MaskBits(layer);
            c->fixture->SetFilterData(filter);
            c->built.layer = layer;
        }
    }
    for (Collider2D* c : stale)
    {
        RebuildCollider(*c);
    }
}

void PhysicsWorld::SetCollisionMatrix(const CollisionMatrix& value)
{
    matrix = value;
    for (Collider2D* c : colliders)
    {
        if (c->fixture != nullptr)
        {
            b2Filter filter = c->fixture->GetFilterData();
            filter.categoryBits = CollisionMatrix::CategoryBits(c->built.layer);
            filter.maskBits = matrix.MaskBits(c->built.layer);
            c->fixture->SetFilterData(filter);
        }
    }
}

// --- Contacts --------------------------------------------------------------------------------------------

Collider2D* PhysicsWorld::Resolve(std::uint64_t id) const
{
    auto index = static_cast<std::uint32_t>(id & 0xffffffffu);
    auto generation = static_cast<std::uint32_t>(id >> 32);
    if (index == 0 || index >= slots.size() || slots[index].generation != generation)
    {
        return nullptr;
    }
    Collider2D* c = slots[index].collider;
    return c != nullptr && !c->EngineState().destroyed ? c : nullptr;
}

void PhysicsWorld::Dispatch()
{
    ContactRecorder& r = *recorder;
    if (r.events.empty())
    {
        return;
    }
    r.dispatching.clear();
    r.dispatching.swap(r.events);
    r.seenPairs.clear();
    for (const ContactEvent& e : r.dispatching)
    {
        std::pair<std::uint64_t, std::uint64_t> key = std::minmax(e.a, e.b);
        if (std::find(r.seenPairs.begin(), r.seenPairs.end(), key) != r.seenPairs.end())
        {
            continue;
        }
        r.seenPairs.push_back(key);
        // Each side is looked up again before its delivery: the first side's handlers may have destroyed
        // either collider.
        Collider2D* a = Resolve(e.a);
        Collider2D* b = Resolve(e.b);
        if (a == nullptr || b == nullptr)
        {
            continue;
        }
        Deliver(*a, *b, e.trigger, e.relativeVelocity, e.point, e.normal * -1.0f);
        a = Resolve(e.a);
        b = Resolve(e.b);
        if (a == nullptr || b == nullptr)
        {
            continue;
        }
        Deliver(*b, *a, e.trigger, e.relativeVelocity * -1.0f, e.point, e.normal);
    }
    r.dispatching.clear();
}

void PhysicsWorld::Deliver(Collider2D& self, Collider2D& other, bool trigger, Vec2 relativeVelocity,
                           Vec2 point, Vec2 normal)
{
    std::uint64_t selfId = self.id;
    std::uint64_t otherId = other.id;
    std::vector<Ref<Component>>& receivers = recorder->receivers;
    receivers.clear();
    auto gather = [&](const GameObject& o)
    {
        if (!o.activeInHierarchy())
        {
            return;
        }
        for (const auto& c : o.Components())
        {
            receivers.emplace_back(c.get());
        }
    };
    gather(self.gameObject());
    if (Rigidbody2D* rb = self.GetAttachedRigidbody();
        rb != nullptr && &rb->gameObject() != &self.gameObject())
    {
        gather(rb->gameObject());
    }
    // Copied: a handler may deliver nothing further but still add components, which must not see this.
    std::vector<Ref<Component>> targets(receivers.begin(), receivers.end());
    for (const Ref<Component>& ref : targets)
    {
        Collider2D* me = Resolve(selfId);
        Collider2D* them = Resolve(otherId);
        if (me == nullptr || them == nullptr)
        {
            return;
        }
        Component* c = ref.Get();
        if (c == nullptr || c->EngineState().destroyed || !c->gameObject().activeInHierarchy())
        {
            continue;
        }
        if (trigger)
        {
            GuardedCall(
                *c, "OnTriggerEnter2D",
                [](Component& target, const void* arg)
                { target.OnTriggerEnter2D(*static_cast<Collider2D*>(const_cast<void*>(arg))); },
                them);
        }
        else
        {
            Collision2D collision;
            collision.collider = them;
            collision.gameObject = &them->gameObject();
            collision.rigidbody = them->GetAttachedRigidbody();
            collision.otherCollider = me;
            collision.relativeVelocity = relativeVelocity;
            collision.point = point;
            collision.normal = normal;
            GuardedCall(
                *c, "OnCollisionEnter2D",
                [](Component& target, const void* arg)
                { target.OnCollisionEnter2D(*static_cast<const Collision2D*>(arg)); },
                &collision);
        }
    }
}

// --- Bodies and fixtures ---------------------------------------------------------------------------------

Rigidbody2D* PhysicsWorld::FindOwner(Collider2D& collider, const Rigidbody2D* exclude) const
{
    for (const Transform* t = &collider.transform(); t != nullptr; t = t->GetParent())
    {
        std::vector<Rigidbody2D*> found;
        t->gameObject().GetComponents<Rigidbody2D>(found);
        for (Rigidbody2D* rb : found)
        {
            if (rb != exclude && !rb->EngineState().destroyed)
            {
                return rb;
            }
        }
    }
    return nullptr;
}

b2Body* PhysicsWorld::EnsureBody(Rigidbody2D& rb)
{
    if (rb.GetBody() != nullptr)
    {
        return rb.GetBody();
    }
    if (world->IsLocked())
    {
        Log::Error("physics", "a body cannot be made inside the physics step");
        return nullptr;
    }
    const Transform& t = rb.transform();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = ToB2(t.GetPosition().xy());
    def.angle = t.GetRotation() * kDegToRad;
    def.allowSleep = false;
    def.enabled = rb.IsInWorld();
    b2Body* body = world->CreateBody(&def);
    rb.SetBody(body);
    rb.syncedVersion = ChainVersion(rb.gameObject(), nullptr);
    bodies.push_back(&rb);
    rb.ApplySettings();
    return body;
}

void PhysicsWorld::BodyActivationChanged(Rigidbody2D& rb)
{
    b2Body* body = EnsureBody(rb);
    if (body == nullptr)
    {
        return;
    }
    bool want = rb.IsInWorld();
    if (want && !body->IsEnabled())
    {
        // The object may have been moved while it was out of the world (pooled objects are).
        const Transform& t = rb.transform();
        body->SetTransform(ToB2(t.GetPosition().xy()), t.GetRotation() * kDegToRad);
        rb.syncedVersion = ChainVersion(rb.gameObject(), nullptr);
        body->SetEnabled(true);
        body->SetAwake(true);
    }
    else if (!want && body->IsEnabled())
    {
        body->SetEnabled(false);
    }
    if (rb.IsActiveAndEnabled())
    {
        std::vector<Collider2D*> below;
        rb.gameObject().GetComponentsInChildren<Collider2D>(below);
        for (Collider2D* c : below)
        {
            if (c->IsActiveAndEnabled() && (c->fixture == nullptr || c->GetAttachedRigidbody() != &rb) &&
                FindOwner(*c, nullptr) == &rb)
            {
                RebuildCollider(*c);
            }
        }
    }
}

void PhysicsWorld::DestroyBody(Rigidbody2D& rb)
{
    b2Body* body = rb.GetBody();
    if (body == nullptr)
    {
        return;
    }
    std::vector<Collider2D*> orphans;
    for (Collider2D* c : colliders)
    {
        if (c->GetAttachedRigidbody() == &rb)
        {
            orphans.push_back(c);
        }
    }
    for (Collider2D* c : orphans)
    {
        RemoveCollider(*c);
    }
    world->DestroyBody(body);
    rb.SetBody(nullptr);
    bodies.erase(std::remove(bodies.begin(), bodies.end(), &rb), bodies.end());
    for (Collider2D* c : orphans)
    {
        if (c->IsActiveAndEnabled())
        {
            BuildFixture(*c, &rb);
        }
    }
}

void PhysicsWorld::TeleportBody(Rigidbody2D& rb, Vec2 position, float angleRadians)
{
    if (b2Body* b = rb.GetBody(); b != nullptr && !world->IsLocked())
    {
        b->SetTransform(ToB2(position), angleRadians);
        b->SetAwake(true);
        rb.syncedVersion = ChainVersion(rb.gameObject(), nullptr);
    }
}

void PhysicsWorld::RebuildCollider(Collider2D& collider)
{
    if (world->IsLocked())
    {
        if (std::find(deferred.begin(), deferred.end(), &collider) == deferred.end())
        {
            deferred.push_back(&collider);
        }
        return;
    }
    RemoveCollider(collider);
    BuildFixture(collider, nullptr);
}

void PhysicsWorld::RemoveCollider(Collider2D& c)
{
    if (world->IsLocked())
    {
        // Only reachable from a Box2D callback, which never runs game code; refuse rather than corrupt.
        Log::Error("physics", "a fixture cannot be removed inside the physics step");
        return;
    }
    if (c.fixture != nullptr)
    {
        b2Body* body = c.fixture->GetBody();
        body->DestroyFixture(c.fixture);
        c.fixture = nullptr;
        if (c.ownBody != nullptr)
        {
            world->DestroyBody(c.ownBody);
            c.ownBody = nullptr;
        }
        else if (Rigidbody2D* rb = c.ownerBody.Get())
        {
            rb->ApplyMass();
        }
        colliders.erase(std::remove(colliders.begin(), colliders.end(), &c), colliders.end());
    }
    c.ownerBody.Reset();
    c.hasOwner = false;
}

void PhysicsWorld::ForgetCollider(Collider2D& c)
{
    RemoveCollider(c);
    deferred.erase(std::remove(deferred.begin(), deferred.end(), &c), deferred.end());
    auto index = static_cast<std::uint32_t>(c.id & 0xffffffffu);
    if (c.id != 0 && index < slots.size() && slots[index].collider == &c)
    {
        slots[index].collider = nullptr;
        ++slots[index].generation;
        freeSlots.push_back(index);
    }
    c.id = 0;
    c.world = nullptr;
}

void PhysicsWorld::BuildFixture(Collider2D& c, const Rigidbody2D* exclude)
{
    if (!c.IsActiveAndEnabled() || c.fixture != nullptr)
    {
        return;
    }
    c.world = this;
    if (c.id == 0)
    {
        std::uint32_t index;
        if (!freeSlots.empty())
        {
            index = freeSlots.back();
            freeSlots.pop_back();
        }
        else
        {
            index = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        }
        slots[index].collider = &c;
        c.id = (static_cast<std::uint64_t>(slots[index].generation) << 32) | index;
    }

    Rigidbody2D* rb = FindOwner(c, exclude);
    const GameObject& bodyObject = rb != nullptr ? rb->gameObject() : c.gameObject();
    b2Body* body = nullptr;
    if (rb != nullptr)
    {
        body = EnsureBody(*rb);
    }
    else
    {
        const Transform& t = c.transform();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(t.GetPosition().xy());
        def.angle = t.GetRotation() * kDegToRad;
        body = world->CreateBody(&def);
        c.ownBody = body;
        c.syncedVersion = ChainVersion(c.gameObject(), nullptr);
    }
    if (body == nullptr)
    {
        return;
    }

    // Placement relative to the body's object, from the transforms.
    ColliderShape shape = c.GetShape();
    const Transform& ct = c.transform();
    const Transform& bt = bodyObject.transform();
    Vec3 s = ct.GetLossyScale();
    Vec2 scale{std::fabs(s.x), std::fabs(s.y)};
    Vec2 worldCenter = ct.TransformPoint(shape.offset);
    Vec2 localCenter = Rotate(worldCenter - bt.GetPosition().xy(), -bt.GetRotation());
    float localAngle = (ct.GetRotation() - bt.GetRotation()) * kDegToRad;

    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef fd;
    if (shape.kind == ColliderShape::Kind::Circle)
    {
        circle.m_p = ToB2(localCenter);
        circle.m_radius = std::max(0.0f, shape.radius * std::max(scale.x, scale.y));
        fd.shape = &circle;
    }
    else
    {
        float hx = std::max(kMinHalfExtent, 0.5f * std::fabs(shape.size.x) * scale.x);
        float hy = std::max(kMinHalfExtent, 0.5f * std::fabs(shape.size.y) * scale.y);
        box.SetAsBox(hx, hy, ToB2(localCenter), localAngle);
        fd.shape = &box;
    }
    int layer = c.gameObject().layer;
    fd.density = 1.0f;
    fd.friction = kFriction;
    fd.restitution = 0.0f;
    fd.isSensor = c.isTrigger;
    fd.filter.categoryBits = CollisionMatrix::CategoryBits(layer);
    fd.filter.maskBits = matrix.MaskBits(layer);
    fd.userData.pointer = static_cast<uintptr_t>(c.id);
    static_assert(sizeof(uintptr_t) >= sizeof(std::uint64_t), "collider ids need 64-bit user data");
    c.fixture = body->CreateFixture(&fd);
    c.ownerBody = rb;
    c.hasOwner = rb != nullptr;
    c.built = {shape, scale, c.isTrigger, layer, ChainVersion(c.gameObject(), &bodyObject)};
    colliders.push_back(&c);
    if (rb != nullptr)
    {
        rb->ApplyMass();
    }
}

// --- Queries -------------------------------------------------------------------------------------------

bool PhysicsWorld::Passes(const Collider2D& c, LayerMask mask, bool staticOnly) const
{
    if (c.fixture == nullptr || !mask.Contains(c.gameObject().layer))
    {
        return false;
    }
    return !staticOnly || (!c.fixture->IsSensor() && c.fixture->GetBody()->GetType() == b2_staticBody);
}

void PhysicsWorld::GatherOverlaps(Vec2 point, float radius, LayerMask mask, bool staticOnly,
                                  std::vector<Candidate>& out)
{
    SyncTransforms();
    b2CircleShape circle;
    circle.m_radius = std::max(0.0f, radius);
    b2Transform xf(ToB2(point), b2Rot(0.0f));
    b2AABB box;
    box.lowerBound = ToB2(point - Vec2{circle.m_radius, circle.m_radius});
    box.upperBound = ToB2(point + Vec2{circle.m_radius, circle.m_radius});

    struct Query final : b2QueryCallback
    {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override
        {
            found.push_back(f);
            return true;
        }
    } query;
    world->QueryAABB(&query, box);
    for (b2Fixture* f : query.found)
    {
        Collider2D* c = Resolve(f->GetUserData().pointer);
        if (c == nullptr || !Passes(*c, mask, staticOnly))
        {
            continue;
        }
        // The broad phase reports fat boxes; the exact test decides.
        if (b2TestOverlap(f->GetShape(), 0, &circle, 0, f->GetBody()->GetTransform(), xf))
        {
            out.push_back({c, c->EngineState().sequence});
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Candidate& a, const Candidate& b) { return a.sequence < b.sequence; });
}

Collider2D* PhysicsWorld::OverlapCircle(Vec2 point, float radius, LayerMask mask, bool staticOnly)
{
    std::vector<Candidate> found;
    GatherOverlaps(point, radius, mask, staticOnly, found);
    return found.empty() ? nullptr : found.front().collider;
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 point, float radius, LayerMask mask,
                                                        bool staticOnly)
{
    std::vector<Candidate> found;
    GatherOverlaps(point, radius, mask, staticOnly, found);
    std::vector<Collider2D*> out;
    out.reserve(found.size());
    for (const Candidate& c : found)
    {
        out.push_back(c.collider);
    }
    return out;
}

std::vector<std::uint8_t> PhysicsWorld::StaticOverlapGrid(Vec2 origin, float cellSize, int columns, int rows,
                                                          float radius, LayerMask mask)
{
    std::vector<std::uint8_t> blocked;
    if (columns <= 0 || rows <= 0 || !(cellSize > 0.0f) || !std::isfinite(cellSize))
    {
        return blocked;
    }
    blocked.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
    SyncTransforms();
    b2CircleShape circle;
    circle.m_radius = std::max(0.0f, radius);
    // Cells whose centre lies within the radius of a fixture's box (and a little more, for rounding) are
    // the only ones its exact test can answer yes for; the exact test is the one OverlapCircle makes, so
    // the answers are the same.
    const float reach = circle.m_radius + 2.0f * b2_linearSlop;
    auto firstCell = [&](float lowest, float from, int count)
    {
        float at = std::floor((lowest - reach - from) / cellSize - 0.5f) - 1.0f;
        return static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(count)));
    };
    auto lastCell = [&](float highest, float from, int count)
    {
        float at = std::floor((highest + reach - from) / cellSize - 0.5f) + 1.0f;
        return static_cast<int>(std::clamp(at, -1.0f, static_cast<float>(count - 1)));
    };
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        // A disabled body has no broad-phase proxies, so no query finds it.
        if (body->GetType() != b2_staticBody || !body->IsEnabled())
        {
            continue;
        }
        const b2Transform& xf = body->GetTransform();
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
        {
            Collider2D* c = Resolve(f->GetUserData().pointer);
            if (c == nullptr || !Passes(*c, mask, true))
            {
                continue;
            }
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, xf, 0);
            if (!box.IsValid())
            {
                continue;
            }
            int x0 = firstCell(box.lowerBound.x, origin.x, columns);
            int x1 = lastCell(box.upperBound.x, origin.x, columns);
            int y0 = firstCell(box.lowerBound.y, origin.y, rows);
            int y1 = lastCell(box.upperBound.y, origin.y, rows);
            for (int y = y0; y <= y1; ++y)
            {
                for (int x = x0; x <= x1; ++x)
                {
                    std::uint8_t& cell =
                        blocked[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) +
                                static_cast<std::size_t>(x)];
                    if (cell != 0)
                    {
                        continue;
                    }
                    Vec2 centre{origin.x + (static_cast<float>(x) + 0.5f) * cellSize,
                                origin.y + (static_cast<float>(y) + 0.5f) * cellSize};
                    Clearance clear = ClearanceOf(*f->GetShape(), xf, ToB2(centre), circle.m_radius);
                    if (clear == Clearance::Touches)
                    {
                        cell = 1;
                    }
                    else if (clear == Clearance::Unsure)
                    {
                        b2Transform at(ToB2(centre), b2Rot(0.0f));
                        cell = b2TestOverlap(f->GetShape(), 0, &circle, 0, xf, at) ? 1 : 0;
                    }
                }
            }
        }
    }
    return blocked;
}

std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask)
{
    Vec2 dir = direction.Normalized();
    if (dir == Vec2{})
    {
        return std::nullopt;
    }
    SyncTransforms();
    float length = SafeDistance(distance);

    // Box2D ignores shapes that contain the ray's start; the game counts them as hit at once.
    struct PointQuery final : b2QueryCallback
    {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override
        {
            found.push_back(f);
            return true;
        }
    } pointQuery;
    b2AABB at;
    at.lowerBound = ToB2(origin);
    at.upperBound = ToB2(origin);
    world->QueryAABB(&pointQuery, at);
    Collider2D* inside = nullptr;
    for (b2Fixture* f : pointQuery.found)
    {
        Collider2D* c = Resolve(f->GetUserData().pointer);
        if (c != nullptr && Passes(*c, mask, false) && f->TestPoint(ToB2(origin)) &&
            (inside == nullptr || c->EngineState().sequence < inside->EngineState().sequence))
        {
            inside = c;
        }
    }
    if (inside != nullptr)
    {
        return RaycastHit2D{origin, -dir, 0.0f, 0.0f, inside};
    }
    if (length <= 0.0f)
    {
        return std::nullopt;
    }

    struct RayQuery final : b2RayCastCallback
    {
        PhysicsWorld* self = nullptr;
        LayerMask layers;
        std::optional<RaycastHit2D> best;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override
        {
            Collider2D* c = self->Resolve(f->GetUserData().pointer);
            if (c == nullptr || !self->Passes(*c, layers, false))
            {
                return -1.0f;
            }
            // Fixtures come in no particular order; clipping the ray to each hit leaves the closest.
            if (!best || fraction < best->fraction)
            {
                best = RaycastHit2D{FromB2(point), FromB2(normal), 0.0f, fraction, c};
            }
            return fraction;
        }
    } ray;
    ray.self = this;
    ray.layers = mask;
    world->RayCast(&ray, ToB2(origin), ToB2(origin + dir * length));
    if (ray.best)
    {
        ray.best->distance = ray.best->fraction * length;
    }
    return ray.best;
}

std::optional<RaycastHit2D> PhysicsWorld::CircleCast(Vec2 origin, float radius, Vec2 direction,
                                                     float distance, LayerMask mask)
{
    SyncTransforms();
    Vec2 dir = direction.Normalized();
    float length = dir == Vec2{} ? 0.0f : SafeDistance(distance);
    Vec2 translation = dir * length;
    b2CircleShape circle;
    circle.m_radius = std::max(0.0f, radius);
    b2Transform start(ToB2(origin), b2Rot(0.0f));

    // Box2D 2.4 has no world shape cast: gather along the swept box, then cast against each candidate.
    Vec2 end = origin + translation;
    b2AABB box;
    box.lowerBound = ToB2(Vec2{std::min(origin.x, end.x), std::min(origin.y, end.y)} -
                          Vec2{circle.m_radius, circle.m_radius});
    box.upperBound = ToB2(Vec2{std::max(origin.x, end.x), std::max(origin.y, end.y)} +
                          Vec2{circle.m_radius, circle.m_radius});
    struct Query final : b2QueryCallback
    {
        explicit Query(std::vector<b2Fixture*>& into) : found(into) {}
        std::vector<b2Fixture*>& found;
        bool ReportFixture(b2Fixture* f) override
        {
            found.push_back(f);
            return true;
        }
    } query(castCandidates);
    castCandidates.clear();
    world->QueryAABB(&query, box);

    std::optional<RaycastHit2D> best;
    std::uint64_t bestSequence = 0;
    for (b2Fixture* f : castCandidates)
    {
        Collider2D* c = Resolve(f->GetUserData().pointer);
        if (c == nullptr || !Passes(*c, mask, false))
        {
            continue;
        }
        const b2Transform& xf = f->GetBody()->GetTransform();
        RaycastHit2D hit;
        hit.collider = c;
        // b2ShapeCast is unreliable for a start inside the shape (it may say hit at 0 or miss), so an
        // overlap at the start is decided by the exact overlap test.
        if (b2TestOverlap(f->GetShape(), 0, &circle, 0, xf, start))
        {
            hit.point = origin;
            hit.normal = dir == Vec2{} ? Vec2{} : -dir;
            hit.fraction = 0.0f;
        }
        else
        {
            if (length <= 0.0f)
            {
                continue;
            }
            b2ShapeCastInput in;
            in.proxyA.Set(f->GetShape(), 0);
            in.proxyB.Set(&circle, 0);
            in.transformA = xf;
            in.transformB = start;
            in.translationB = ToB2(translation);
            b2ShapeCastOutput out;
            if (!b2ShapeCast(&out, &in) || out.lambda > 1.0f)
            {
                continue;
            }
            hit.point = FromB2(out.point);
            hit.normal = FromB2(out.normal);
            hit.fraction = out.lambda;
        }
        std::uint64_t seq = c->EngineState().sequence;
        if (!best || hit.fraction < best->fraction || (hit.fraction == best->fraction && seq < bestSequence))
        {
            best = hit;
            bestSequence = seq;
        }
    }
    if (best)
    {
        best->distance = best->fraction * length;
    }
    return best;
}

} // namespace engine
