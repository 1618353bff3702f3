// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/BouncerScript.h"

#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"

namespace game
{

namespace
{

constexpr double kParkDelay = 0.3;
constexpr float kPushShare = 0.5f;

} // namespace

void BouncerScript::Describe(engine::Fields& f)
{
    f("direction", direction);
}

void BouncerScript::Awake()
{
    rb = GetComponent<engine::Rigidbody2D>();
    // Activation inside Cast can be what first wakes this object. The flag is set during that
    // call, so Awake then fetches the body but does not park the bouncer in the middle of its
    // cast.
    if (!casting)
    {
        PostAnim();
    }
}

void BouncerScript::Cast(engine::Vec3 origin)
{
    // A park still pending from Destruction would otherwise switch off the new cast within its
    // first 0.3 s.
    CancelInvoke(&BouncerScript::PostAnim);
    transform().SetPosition(origin);
    if (rb)
    {
        rb->SetPosition({origin.x, origin.y});
    }
    casting = true;
    gameObject().SetActive(true);
    casting = false;
    // Tested again after activation, because Awake fills rb and may only just have run.
    if (rb)
    {
        rb->AddForce(direction * kPushShare, engine::ForceMode2D::Impulse);
    }
}

void BouncerScript::Destruction()
{
    if (!gameObject().activeInHierarchy())
    {
        return;
    }
    if (rb)
    {
        rb->SetVelocity({0.0f, 0.0f});
    }
    Invoke(&BouncerScript::PostAnim, kParkDelay);
}

void BouncerScript::PostAnim()
{
    gameObject().SetActive(false);
}

} // namespace game
