// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/CutterLineScript.h"

#include "platform/anim/Animator.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace game
{

namespace
{
/// Far enough to cross any arena: the ray has no length of its own.
constexpr float kRayLength = 1000.0f;
} // namespace

void CutterLineScript::Describe(engine::Fields& f)
{
    f("layerMask", layerMask);
}

void CutterLineScript::Awake()
{
    animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    lineRender = engine::Ref<engine::LineRenderer>(GetComponent<engine::LineRenderer>());
    PostAnim();
}

void CutterLineScript::DisplayLine(engine::Vec3 origin, engine::Vec2 dir)
{
    // With nothing in the way the path runs on out of the arena: ending it at the world's centre would
    // show the player a throw that goes somewhere else.
    engine::Vec2 from{origin.x, origin.y};
    engine::Vec2 hitPoint = from;
    auto* physics = GetEngine().GetSystem<engine::PhysicsWorld>();
    if (dir.Length() > 0.0f)
    {
        hitPoint = from + dir.Normalized() * kRayLength;
        if (physics != nullptr)
        {
            if (auto hit = physics->Raycast(from, dir.Normalized(), kRayLength, layerMask))
            {
                hitPoint = hit->point;
            }
        }
    }
    if (lineRender)
    {
        lineRender->SetPositionCount(2);
        lineRender->SetPosition(0, origin);
        lineRender->SetPosition(1, {hitPoint.x, hitPoint.y, 0.0f});
    }
    CancelInvoke(&CutterLineScript::PostAnim);
    gameObject().SetActive(true);
    if (animator)
    {
        animator->SetTrigger("display");
    }
    Invoke(&CutterLineScript::PostAnim, kShowTime);
}

void CutterLineScript::PostAnim()
{
    gameObject().SetActive(false);
}

bool CutterLineScript::IsShowing() const
{
    return gameObject().activeInHierarchy();
}

engine::Vec2 CutterLineScript::From() const
{
    if (!lineRender || lineRender->GetPositionCount() < 2)
    {
        return {};
    }
    engine::Vec3 p = lineRender->GetPosition(0);
    return {p.x, p.y};
}

engine::Vec2 CutterLineScript::To() const
{
    if (!lineRender || lineRender->GetPositionCount() < 2)
    {
        return {};
    }
    engine::Vec3 p = lineRender->GetPosition(1);
    return {p.x, p.y};
}

} // namespace game
