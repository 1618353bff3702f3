// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"

namespace engine
{
namespace
{
// Dynamic leaves the switch for the final return, so a value outside the three enumerators also
// becomes a dynamic body.
b2BodyType ToB2(RigidbodyType2D t)
{
    switch (t)
    {
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    case RigidbodyType2D::Dynamic:
        break;
    }
    return b2_dynamicBody;
}
} // namespace

// Returns an empty string on success, or the message to report on failure, in which case v keeps
// the value it had.
std::string FieldTraits<RigidbodyType2D>::Load(const Json& j, RigidbodyType2D& v, LoadContext&)
{
    if (j.is_string())
    {
        const std::string s = j.get<std::string>();
        if (s == "Dynamic")
        {
            v = RigidbodyType2D::Dynamic;
        }
        else if (s == "Kinematic")
        {
            v = RigidbodyType2D::Kinematic;
        }
        else if (s == "Static")
        {
            v = RigidbodyType2D::Static;
        }
        else
        {
            return "expected \"Dynamic\", \"Kinematic\" or \"Static\", not \"" + s + "\"";
        }
        return {};
    }
    // The integer form is cast straight to the enum, so stored numbers depend on the numeric
    // values of the enumerators; 3 or -1 falls through to the error.
    if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() <= 2)
    {
        v = static_cast<RigidbodyType2D>(j.get<int>());
        return {};
    }
    return "expected \"Dynamic\", \"Kinematic\" or \"Static\"";
}

Rigidbody2D::~Rigidbody2D()
{
    if (world != nullptr && body != nullptr)
    {
        world->DestroyBody(*this);
    }
}

void Rigidbody2D::Describe(Fields& f)
{
    f("bodyType", bodyType)("mass", mass)("linearDrag", linearDrag)("angularDrag", angularDrag);
    f("gravityScale", gravityScale)("fixedRotation", fixedRotation)("isKinematic", isKinematic);
    f("simulated", simulated);
}

void Rigidbody2D::Awake()
{
    world = GetEngine().GetSystem<PhysicsWorld>();
}

void Rigidbody2D::OnEnable()
{
    // Repeats the lookup for a component whose Awake has not run or found no physics world then.
    if (world == nullptr)
    {
        world = GetEngine().GetSystem<PhysicsWorld>();
    }
    Settle();
}

void Rigidbody2D::OnDisable()
{
    Settle();
}

void Rigidbody2D::OnDestroy()
{
    if (world != nullptr)
    {
        world->DestroyBody(*this);
    }
}

// Serves both enabling and disabling: no direction is passed, because the world reads the
// component's current state for itself.
void Rigidbody2D::Settle()
{
    if (world != nullptr)
    {
        world->BodyActivationChanged(*this);
    }
}

bool Rigidbody2D::IsInWorld() const
{
    return simulated && IsActiveAndEnabled();
}

// The body is the authority while there is one; the transform answers only before it is made or
// after it is gone.
Vec2 Rigidbody2D::GetPosition() const
{
    if (body != nullptr)
    {
        return {body->GetPosition().x, body->GetPosition().y};
    }
    return transform().GetPosition().xy();
}

// A teleport: transform and body are both written so they agree at once, and the body keeps its
// angle. MovePosition is the way to travel there through the step instead.
void Rigidbody2D::SetPosition(Vec2 position)
{
    transform().SetPosition(position);
    if (world != nullptr && body != nullptr)
    {
        world->TeleportBody(*this, position, body->GetAngle());
    }
}

// Only records the target. PrepareStep consumes it, so a second call before the step replaces the
// first.
void Rigidbody2D::MovePosition(Vec2 position)
{
    hasMove = true;
    moveTarget = position;
}

float Rigidbody2D::GetRotation() const
{
    return body != nullptr ? body->GetAngle() * kRadToDeg : transform().GetRotation();
}

void Rigidbody2D::SetRotation(float degrees)
{
    transform().SetRotation(degrees);
    if (world != nullptr && body != nullptr)
    {
        world->TeleportBody(*this, GetPosition(), degrees * kDegToRad);
    }
}

Vec2 Rigidbody2D::GetVelocity() const
{
    return body != nullptr ? Vec2{body->GetLinearVelocity().x, body->GetLinearVelocity().y} : Vec2{};
}

void Rigidbody2D::SetVelocity(Vec2 velocity)
{
    if (body != nullptr)
    {
        body->SetLinearVelocity({velocity.x, velocity.y});
    }
}

float Rigidbody2D::GetAngularVelocity() const
{
    return body != nullptr ? body->GetAngularVelocity() : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float radiansPerSecond)
{
    if (body != nullptr)
    {
        body->SetAngularVelocity(radiansPerSecond);
    }
}

// Forces add up until PrepareStep, so two calls of 5 act as one of 10. Impulses change the
// velocity immediately and are dropped when there is no dynamic body to take them.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode)
{
    if (mode == ForceMode2D::Force)
    {
        // Box2D clears forces after every step, so forces wait here for the step they belong to.
        pendingForce += force;
        return;
    }
    if (body != nullptr && body->GetType() == b2_dynamicBody)
    {
        body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode)
{
    if (mode == ForceMode2D::Force)
    {
        pendingTorque += torque;
        return;
    }
    if (body != nullptr && body->GetType() == b2_dynamicBody)
    {
        body->ApplyAngularImpulse(torque, true);
    }
}

// Both fields are written so that the older-style flag cannot disagree with the chosen type.
void Rigidbody2D::SetBodyType(RigidbodyType2D newType)
{
    bodyType = newType;
    isKinematic = newType == RigidbodyType2D::Kinematic;
    ApplySettings();
}

void Rigidbody2D::SetMass(float kilograms)
{
    mass = kilograms;
    ApplySettings();
}

void Rigidbody2D::SetSimulated(bool value)
{
    simulated = value;
    ApplySettings();
}

// Recomputes mass from the fixtures, then scales it to the wanted total. If the fixtures give mass
// 2 and inertia 3 and the wanted mass is 4, the ratio is 2 and the inertia becomes 6.
void Rigidbody2D::ApplyMass()
{
    if (body == nullptr || body->GetType() != b2_dynamicBody || (world != nullptr && world->IsLocked()))
    {
        return;
    }
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    // Zero or negative mass counts as 1 kilogram.
    float target = mass > 0.0f ? mass : 1.0f;
    // GetMassData reports inertia about the body origin; SetMassData wants it the same way, so scaling it
    // keeps the shape's distribution at the new mass.
    float ratio = md.mass > 0.0f ? target / md.mass : 0.0f;
    md.I *= ratio;
    md.mass = target;
    body->SetMassData(&md);
    // Records the field rather than the target: with mass 0 the target is 1, and storing that
    // would make ApplySettings see a difference on every call.
    applied.mass = mass;
}

// Pushes only the settings that differ from the body's. When it returns early nothing is marked as
// applied, so a later call still finds the differences.
void Rigidbody2D::ApplySettings()
{
    if (body == nullptr || (world != nullptr && world->IsLocked()))
    {
        return;
    }
    RigidbodyType2D wanted = GetEffectiveType();
    if (wanted != applied.type || body->GetType() != ToB2(wanted))
    {
        body->SetType(ToB2(wanted));
        applied.type = wanted;
        // SetType makes Box2D recompute mass from the fixtures, losing the configured one; -1
        // marks it stale so that the mass check below applies it again.
        applied.mass = -1.0f;
    }
    if (linearDrag != applied.linearDrag)
    {
        body->SetLinearDamping(linearDrag);
        applied.linearDrag = linearDrag;
    }
    if (angularDrag != applied.angularDrag)
    {
        body->SetAngularDamping(angularDrag);
        applied.angularDrag = angularDrag;
    }
    if (gravityScale != body->GetGravityScale())
    {
        body->SetGravityScale(gravityScale);
    }
    if (fixedRotation != body->IsFixedRotation())
    {
        body->SetFixedRotation(fixedRotation);
        // SetFixedRotation resets the mass data too, which is why the mass check has to come after
        // both.
        applied.mass = -1.0f;
    }
    if (mass != applied.mass)
    {
        ApplyMass();
    }
    bool inWorld = IsInWorld();
    if (inWorld != body->IsEnabled() && world != nullptr)
    {
        world->BodyActivationChanged(*this);
    }
}

// Must run before the world steps, with FinishStep after it. Without a body it returns at once,
// leaving gathered forces and any move waiting.
void Rigidbody2D::PrepareStep(float dt)
{
    if (body == nullptr)
    {
        return;
    }
    if (body->IsEnabled() && body->GetType() == b2_dynamicBody)
    {
        if (pendingForce != Vec2{})
        {
            body->ApplyForceToCenter({pendingForce.x, pendingForce.y}, true);
        }
        if (pendingTorque != 0.0f)
        {
            body->ApplyTorque(pendingTorque, true);
        }
    }
    // Cleared even when not applied, so a disabled or non-dynamic body does not store up forces
    // and release them all later.
    pendingForce = {};
    pendingTorque = 0.0f;
    if (hasMove)
    {
        hasMove = false;
        if (body->IsEnabled() && body->GetType() != b2_staticBody && dt > 0.0f)
        {
            // The body travels to the target during the step, meeting what lies between; the velocity it
            // borrows for that is given back afterwards.
            velocityBeforeMove = GetVelocity();
            // The velocity that covers the gap in exactly one step: 0.1 metres with a dt of 0.02
            // gives 5 metres per second.
            Vec2 v = (moveTarget - GetPosition()) / dt;
            body->SetLinearVelocity({v.x, v.y});
            restoreVelocity = true;
        }
        else
        {
            // Velocity would not carry a disabled or static body, and a zero dt cannot be divided
            // by, so the target is reached by teleport.
            SetPosition(moveTarget);
        }
    }
}

// Puts back the velocity saved before a move, replacing whatever the step left. The flag is
// cleared even if the body has gone, so a later body never receives an old velocity.
void Rigidbody2D::FinishStep()
{
    if (restoreVelocity && body != nullptr)
    {
        body->SetLinearVelocity({velocityBeforeMove.x, velocityBeforeMove.y});
    }
    restoreVelocity = false;
}

} // namespace engine
