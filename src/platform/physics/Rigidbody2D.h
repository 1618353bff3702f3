// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

class b2Body;

namespace engine
{

class PhysicsWorld;

enum class RigidbodyType2D
{
    Dynamic,
    Kinematic,
    Static
};

enum class ForceMode2D
{
    /// Acts over the next physics step (newtons).
    Force,
    /// Changes the velocity at once by impulse / mass (newton seconds).
    Impulse
};

/// "Dynamic", "Kinematic" or "Static" in content; the number 0, 1 or 2 also loads.
template <> struct FieldTraits<RigidbodyType2D> : PlainCopy<RigidbodyType2D>
{
    static std::string Load(const Json& j, RigidbodyType2D& v, LoadContext&);
};

/// A Box2D body that moves its object. Colliders on this object and on its children without a body of
/// their own belong to it (a compound body). The mass is `mass` whatever the colliders' size.
///
/// The fields are the content's values; changing one at run time takes effect at the next physics step
/// (the setters apply it at once). Deactivating the object takes the body out of the world; reactivating
/// it puts it back where the transform then stands.
class Rigidbody2D final : public Component
{
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    // --- Content values ------------------------------------------------------------------------------
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    /// Kilograms.
    float mass = 1.0f;
    /// Box2D linear damping: each step v *= 1 / (1 + 0.02 * linearDrag).
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    /// How strongly the project's gravity ("gravity" in data/project.json) pulls the body. The game is
    /// seen from above, so nothing falls unless its content says so (debris flung up and falling back):
    /// 0 by default.
    float gravityScale = 0.0f;
    bool fixedRotation = false;
    /// True makes the body kinematic whatever bodyType says.
    bool isKinematic = false;
    /// False takes the body out of the simulation (no contacts, no motion) while keeping its state.
    bool simulated = true;

    void Describe(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // --- Operations ----------------------------------------------------------------------------------
    /// World position of the body (the object's transform while the body does not exist).
    Vec2 GetPosition() const;
    /// Teleports the body and its object; no contacts are swept on the way.
    void SetPosition(Vec2 position);
    /// Moves the body to position over the next physics step, so it meets what lies on the way.
    void MovePosition(Vec2 position);
    /// Rotation about z, in degrees.
    float GetRotation() const;
    void SetRotation(float degrees);
    /// Metres per second.
    Vec2 GetVelocity() const;
    void SetVelocity(Vec2 velocity);
    /// Radians per second, counter-clockwise.
    float GetAngularVelocity() const;
    void SetAngularVelocity(float radiansPerSecond);
    /// A Force acts over the next physics step (forces added before it sum up); an Impulse changes the
    /// velocity at once. Only dynamic bodies respond.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Newton metres for Force, newton metre seconds for Impulse.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    void SetBodyType(RigidbodyType2D newType);
    RigidbodyType2D GetEffectiveType() const { return isKinematic ? RigidbodyType2D::Kinematic : bodyType; }
    void SetMass(float kilograms);
    void SetSimulated(bool value);
    /// Whether the body is in the world now (its object is active, it is enabled and simulated).
    bool IsInWorld() const;

    // --- Used by PhysicsWorld and colliders ------------------------------------------------------------
    b2Body* GetBody() const { return body; }
    /// Sets mass and rotational inertia after a change of fixtures, which makes Box2D recompute them.
    void ApplyMass();
    /// Brings the Box2D body in line with the fields, if any changed since the last call.
    void ApplySettings();
    /// Applies the forces, torques and moves gathered since the last step. Called just before Step.
    void PrepareStep(float dt);
    /// Undoes the velocity a MovePosition borrowed for the step. Called just after Step.
    void FinishStep();
    void SetBody(b2Body* b) { body = b; }
    std::uint64_t syncedVersion = 0;

private:
    void Settle();

    PhysicsWorld* world = nullptr;
    b2Body* body = nullptr;
    Vec2 pendingForce;
    float pendingTorque = 0.0f;
    bool hasMove = false;
    bool restoreVelocity = false;
    Vec2 moveTarget;
    Vec2 velocityBeforeMove;
    struct Applied
    {
        RigidbodyType2D type = RigidbodyType2D::Dynamic;
        float mass = -1.0f;
        float linearDrag = -1.0f;
        float angularDrag = -1.0f;
        bool fixedRotation = false;
        bool inWorld = false;
    } applied;
};

} // namespace engine
