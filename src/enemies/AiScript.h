// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClipRef.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Ref.h"

namespace engine
{
class Animator;
class AudioSource;
class CircleCollider2D;
class GameObject;
class Rigidbody2D;
class Seeker;
struct Path;
} // namespace engine

namespace game
{

/// The base of every enemy that walks to the player. It refreshes a path to the player five times a
/// second, pushes its body along it with forces, turns its sprite with its motion, tests every 0.2 s
/// whether the player is in reach and in sight, and frames each action: PreAction stops and aims,
/// InRangeAction (the subclass's attack) runs while busy is set, and the action ends by starting
/// PostAction(t), which hands the enemy back to its chase after t seconds.
///
/// The enemy waits deactivated from its first Start until Spawn. Place it active in the scene, so its
/// Start runs (and parks it) when the scene begins rather than at its first spawn.
///
/// The object also carries a Seeker, a Rigidbody2D, an Animator and, on the same object, the
/// CircleCollider2D that is the lethal collider (deathCollider); subclasses switch it on only while an
/// attack is lethal. The range sweep uses dashMask, which must hold the player and the walls but none of
/// the enemy's own layers: a sweep starts inside the enemy's own colliders.
class AiScript : public engine::Component
{
public:
    /// Distance under which the player counts as in range without a sight test (metres).
    static constexpr float kTouchRange = 0.5f;
    /// Seconds between path requests and between range tests of a chase tick.
    static constexpr double kRefreshPeriod = 0.2;
    /// A walker that should be walking but stays within kStallDistance metres of one spot for
    /// kStallSeconds counts as stuck: it heads straight for the player, or after a stall of that too steps
    /// aside, for kStraightSeconds before a new path takes over.
    static constexpr float kStallDistance = 0.1f;
    static constexpr double kStallSeconds = 1.0;
    static constexpr double kStraightSeconds = 1.0;

    void Describe(engine::Fields& f) override;
    void Start() override;
    void FixedUpdate() override;

    /// Brings a waiting enemy into play: activates it, busy for spawnTime s while "isAlive" plays.
    virtual void Spawn();
    /// Animation event: plays spawnClip, once per enemy object.
    void SpawnAudio();

    /// How far from its position the enemy can hit the player right now (metres): 0 while it waits,
    /// parked or exorcised, its attack's reach while it is out. What a careful player reads off the
    /// enemy's look; subclasses report their own moves' reach. Never negative.
    virtual float DangerReach() const;
    /// Whether a move under way will still hit a player within DangerReach although the enemy stands busy
    /// (a landing, a check after a warp): a busy enemy is otherwise read as recovering.
    virtual bool IsStrikePending() const { return false; }
    /// Whether the enemy is out in the level (spawned and not parked).
    bool IsOut() const;
    /// Whether an action or a spawn holds the enemy now.
    bool IsBusy() const { return busy; }
    /// Whether a striking player can hit the enemy now.
    bool IsHitable() const { return hitable; }
    /// Whether the enemy walks straight at the player instead of its path: it stood still for
    /// kStallSeconds while it should have been walking (stuck against another walker, left on a finished
    /// or stale path short of the player, or where no path can be found).
    bool IsHeadingStraight() const { return headingStraight; }
    /// Whether the enemy steps aside a random way: the stall after a blocked straight walk.
    bool IsSidestepping() const { return sidestep != engine::Vec2{}; }
    /// The path being walked (empty until the first good path); for tests and debugging views.
    const std::vector<engine::Vec2>& GetPath() const { return path; }
    int GetCurrentWaypoint() const { return currentWaypoint; }
    /// Faces greater x (right true) or smaller x by writing the sprite's scale.
    void Face(bool right);

    // --- Fields ------------------------------------------------------------------------------------------
    engine::Ref<engine::GameObject> playerTransform;
    engine::LayerMask dashMask;
    engine::Ref<engine::GameObject> spriteTransform;
    engine::AudioClipRef spawnClip;
    float moveSpeed = 40.0f;
    float dashPower = 1500.0f;
    float nextWaypointDistance = 0.5f;
    float attackRange = 2.8f;
    float attackWidth = 0.3f;
    float spawnTime = 0.0f;

protected:
    /// The range test: true when the player is within kTouchRange, or when a circle of attackWidth swept
    /// towards the player for attackRange first meets a collider tagged "Player". On success PreAction and
    /// InRangeAction have already run.
    bool playerInRange();
    /// Stop, take aim at the player, face the player.
    void PreAction();
    /// The subclass's attack; runs with busy set and must end by starting PostAction(t).
    virtual void InRangeAction() {}
    /// The recovery: after actionLenght s the enemy may act again or chase again.
    virtual engine::Routine PostAction(float actionLenght);
    /// One chase tick: one range test, then 0.2 s.
    virtual engine::Routine ChaseRoutine();

    /// The player's position in the plane, or the enemy's own when no player is wired.
    engine::Vec2 PlayerPosition() const;
    /// The body's position (the object's when there is no body).
    engine::Vec2 BodyPosition() const;
    /// Unit vector from the body to `to`, zero when closer than 0.00001.
    engine::Vec2 DirectionTo(engine::Vec2 to) const;
    /// The enemy's name in the run's record: its template root's name.
    std::string ReportName() const;
    /// Names this enemy in the next hit report, for the run's record.
    void NameInHitReport();
    /// Plays one clip of clips, chosen uniformly, as a short sound without priority; none for an empty
    /// list or a refused sound.
    engine::AudioSource* PlayRandomShort(const std::vector<engine::AudioClipRef>& clips);

    engine::Ref<engine::Rigidbody2D> rb;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::CircleCollider2D> deathCollider;
    engine::Vec2 aim;
    bool busy = false;
    bool hitable = false;

private:
    void UpdatePath();
    void OnPathComplete(const engine::Path& p);
    /// Follows the walker's progress each physics step; walking false (busy) resets the watch.
    void WatchProgress(bool walking);
    /// Turns the sprite with the body's horizontal motion.
    void FaceMotion();
    /// Caches the components of the object; at Start, or at a Spawn that comes before it.
    void FindParts();

    engine::Ref<engine::Seeker> seeker;
    std::vector<engine::Vec2> path;
    int currentWaypoint = 0;
    engine::Vec2 stallAnchor;
    double stallSince = 0.0;
    double straightUntil = 0.0;
    /// Stalls in a row without the path moving the walker; odd ones head straight, even ones sidestep.
    int stalls = 0;
    bool headingStraight = false;
    /// The way a sidestepping walker is pushed; zero when it is not sidestepping.
    engine::Vec2 sidestep;
    float turnSensitivity = 0.4f;
    bool alreadySpawned = false;
    bool spawnRequested = false;
    bool partsFound = false;
};

} // namespace game
