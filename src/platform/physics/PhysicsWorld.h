// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/CollisionMatrix.h"
#include "platform/scene/EngineSystem.h"
#include "platform/scene/Layers.h"

class b2Body;
class b2Fixture;
class b2World;

namespace engine
{

class Collider2D;
class Engine;
class GameObject;
class Rigidbody2D;

/// The closest hit of a ray or circle cast.
struct RaycastHit2D
{
    /// For a ray, where it meets the collider; for a circle, the point of first touch on the collider.
    /// A cast that starts inside a collider reports the origin.
    Vec2 point;
    /// Surface normal at the point (the reverse of the cast's direction for a cast that starts inside).
    Vec2 normal;
    /// Metres travelled before the hit, and that distance as a fraction of the cast's length.
    float distance = 0.0f;
    float fraction = 0.0f;
    Collider2D* collider = nullptr;
};

/// The 2D physics service: one Box2D world with no sleeping (and the project's gravity), stepped at the
/// engine's fixed step, with contact callbacks dispatched after each step and queries by layer mask.
///
/// Each FixedStep: colliders whose shape, trigger flag, layer or scale changed are rebuilt; transforms that
/// game code moved are pushed into their bodies; forces gathered since the last step are applied; the world
/// steps once; body positions and rotations are written back into the transforms; then the contacts that
/// began in the step are delivered. No game code ever runs inside b2World::Step.
class PhysicsWorld final : public EngineSystem
{
public:
    /// Velocity and position iterations per step (Box2D's recommendation).
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    /// Casts longer than this are cut to it, so an "infinite" distance stays finite for Box2D (metres).
    static constexpr float kMaxCastDistance = 1000.0f;

    /// Reads the collision matrix from the engine's project settings (data/project.json); a broken matrix
    /// is logged and every pair meets.
    explicit PhysicsWorld(Engine& engine);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    void FixedStep(double dt) override;

    // --- Queries (triggers included; mask filters on the collider's object layer) -------------------------
    /// The closest collider along the ray within distance, or none. A ray that starts inside a collider
    /// hits it at distance 0.
    std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask = {});
    /// The first collider a circle meets when swept from origin along direction for distance. A sweep that
    /// starts overlapping a collider hits it at distance 0.
    std::optional<RaycastHit2D> CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                           LayerMask mask = {});
    /// One collider overlapping the circle, or null: the earliest made of those that overlap. With
    /// staticOnly, only solid (non-trigger) colliders on static bodies count, as for path-finding obstacles.
    Collider2D* OverlapCircle(Vec2 point, float radius, LayerMask mask = {}, bool staticOnly = false);
    /// Every collider overlapping the circle, earliest made first.
    std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, LayerMask mask = {},
                                              bool staticOnly = false);
    /// For each cell of a grid (columns x rows cells of cellSize metres from origin, row by row, each a
    /// circle of radius at origin + (index + 0.5) * cellSize), 1 when OverlapCircle(centre, radius, mask,
    /// true) would find a collider there, else 0. One pass over the static colliders instead of a query
    /// per cell, so a whole room's grid is found in a small part of a frame. Empty for a bad grid size.
    std::vector<std::uint8_t> StaticOverlapGrid(Vec2 origin, float cellSize, int columns, int rows,
                                                float radius, LayerMask mask);

    // --- Settings ------------------------------------------------------------------------------------
    const CollisionMatrix& GetCollisionMatrix() const { return matrix; }
    /// Replaces the matrix; existing fixtures are refiltered.
    void SetCollisionMatrix(const CollisionMatrix& value);
    /// The pull on every body, scaled by its gravityScale (metres per second squared). The project's
    /// "gravity" entry sets it, [0, 0] when there is none.
    void SetGravity(Vec2 gravity);
    Vec2 GetGravity() const;
    /// True only inside b2World::Step; game code never sees it true.
    bool IsLocked() const;
    Engine& GetEngine() const { return engine; }

    // --- Used by the physics components --------------------------------------------------------------
    /// Makes (or remakes) the collider's fixture as its fields and transform say, on the body it belongs to;
    /// removes it when the collider is not active and enabled. Deferred to the next step while locked.
    void RebuildCollider(Collider2D& collider);
    /// Removes the collider's fixture (and its own static body).
    void RemoveCollider(Collider2D& collider);
    /// Releases the collider's id; events still queued for it are dropped.
    void ForgetCollider(Collider2D& collider);
    /// Makes the body of a Rigidbody2D if it has none yet.
    b2Body* EnsureBody(Rigidbody2D& body);
    /// Puts the body in or out of the world, as its object's state and flags say, and moves the colliders
    /// below it that should belong to it onto it.
    void BodyActivationChanged(Rigidbody2D& body);
    /// Destroys the body; its surviving colliders move to the next body up or to static bodies.
    void DestroyBody(Rigidbody2D& body);
    /// Pushes game-code moves of transforms into bodies now (queries do this first).
    void SyncTransforms();
    b2World& GetB2World() { return *world; }
    void TeleportBody(Rigidbody2D& body, Vec2 position, float angleRadians);

private:
    class ContactRecorder;
    struct Slot
    {
        Collider2D* collider = nullptr;
        std::uint32_t generation = 1;
    };
    struct Candidate;

    void ReadGravity(const Json& settings, const std::string& file);
    Collider2D* Resolve(std::uint64_t id) const;
    Rigidbody2D* FindOwner(Collider2D& collider, const Rigidbody2D* exclude) const;
    void BuildFixture(Collider2D& collider, const Rigidbody2D* exclude);
    void RefreshChangedColliders();
    void WriteBack();
    void Dispatch();
    void Deliver(Collider2D& self, Collider2D& other, bool trigger, Vec2 relativeVelocity, Vec2 point,
                 Vec2 normal);
    std::uint64_t ChainVersion(const GameObject& object, const GameObject* stopAt) const;
    bool Passes(const Collider2D& c, LayerMask mask, bool staticOnly) const;
    void GatherOverlaps(Vec2 point, float radius, LayerMask mask, bool staticOnly,
                        std::vector<Candidate>& out);

    Engine& engine;
    CollisionMatrix matrix;
    std::unique_ptr<b2World> world;
    std::unique_ptr<ContactRecorder> recorder;
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::vector<Collider2D*> colliders;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> deferred;
    /// The fixtures a CircleCast gathers before casting against each; kept, so sweeps (a few per enemy and
    /// per path every fraction of a second) allocate nothing once it has grown.
    std::vector<b2Fixture*> castCandidates;
};

} // namespace engine
