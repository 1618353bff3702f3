// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace engine
{

// Keeps a tree of transforms whose local values are the source and whose world values are a lazily
// filled cache. Setters write local values, bump the version and mark the subtree stale; the world
// getters call UpdateWorld, which refreshes the parents first. World setters convert their
// argument into the parent's space and go through the local setters. Point mapping walks the
// parent chain with local values and doesn't touch the cache.
void Transform::SetLocalPosition(Vec3 p)
{
    localPosition = p;
    ++version;
    InvalidateWorld();
}

void Transform::SetLocalRotation(float degrees)
{
    localRotationDegrees = degrees;
    ++version;
    InvalidateWorld();
}

void Transform::SetLocalScale(Vec3 s)
{
    localScale = s;
    ++version;
    InvalidateWorld();
}

void Transform::InvalidateWorld()
{
    if (worldStale)
    {
        return; // its subtree is stale already
    }
    worldStale = true;
    for (Transform* child : children)
    {
        child->InvalidateWorld();
    }
}

void Transform::UpdateWorld() const
{
    if (!worldStale)
    {
        return;
    }
    // The same arithmetic, in the same order, as walking the parents each time: cached values are
    // bit-identical to uncached ones.
    if (parent == nullptr)
    {
        worldPosition = localPosition;
        worldRotationDegrees = localRotationDegrees;
        worldScale = localScale;
    }
    else
    {
        // Must come first, because the lines below read the parent's cached fields directly.
        parent->UpdateWorld();
        Vec2 p = parent->TransformPoint(localPosition.xy());
        worldPosition = {p.x, p.y, parent->worldPosition.z + localPosition.z};
        worldRotationDegrees = parent->worldRotationDegrees + localRotationDegrees;
        worldScale = Vec3::Scale(parent->worldScale, localScale);
    }
    worldStale = false;
}

Vec3 Transform::GetPosition() const
{
    UpdateWorld();
    return worldPosition;
}

void Transform::SetPosition(Vec3 p)
{
    if (parent == nullptr)
    {
        SetLocalPosition(p);
        return;
    }
    Vec2 local = parent->InverseTransformPoint(p.xy());
    // World z is a plain sum, so z 5 under a parent at z 2 becomes local 3, whatever the parent's
    // scale.
    SetLocalPosition({local.x, local.y, p.z - parent->GetPosition().z});
}

float Transform::GetRotation() const
{
    UpdateWorld();
    return worldRotationDegrees;
}

void Transform::SetRotation(float degrees)
{
    SetLocalRotation(parent == nullptr ? degrees : degrees - parent->GetRotation());
}

Vec3 Transform::GetLossyScale() const
{
    UpdateWorld();
    return worldScale;
}

Vec2 Transform::TransformPoint(Vec2 local) const
{
    // Scale, then rotate, then move: with scale 2, rotation 90 and position (10, 0), the point (1,
    // 0) becomes (2, 0), (0, 2) and finally (10, 2).
    Vec2 scaled{local.x * localScale.x, local.y * localScale.y};
    Vec2 p = Rotate(scaled, localRotationDegrees) + localPosition.xy();
    return parent == nullptr ? p : parent->TransformPoint(p);
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const
{
    // Undoes the steps in reverse, outermost parent first. An axis with zero scale can't be
    // inverted and yields 0.
    Vec2 p = parent == nullptr ? world : parent->InverseTransformPoint(world);
    p = Rotate(p - localPosition.xy(), -localRotationDegrees);
    return {localScale.x != 0.0f ? p.x / localScale.x : 0.0f,
            localScale.y != 0.0f ? p.y / localScale.y : 0.0f};
}

void Transform::DetachFromParent()
{
    if (parent != nullptr)
    {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent = nullptr;
        InvalidateWorld();
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    // IsChildOf counts the transform itself and its descendants; parenting to one of them would
    // close a loop that the parent walks never leave.
    if (newParent == parent || newParent == this || (newParent != nullptr && newParent->IsChildOf(*this)))
    {
        return;
    }
    // World values and the active state are read before detaching, since both can depend on the
    // old parent.
    Vec3 worldPos = GetPosition();
    float worldRot = GetRotation();
    Vec3 keptScale = GetLossyScale();
    bool wasActive = owner.activeInHierarchy();
    DetachFromParent();
    parent = newParent;
    if (parent != nullptr)
    {
        parent->children.push_back(this);
    }
    // Needed for a former root, for which DetachFromParent does nothing.
    InvalidateWorld();
    if (worldPositionStays)
    {
        Vec3 ps = parent != nullptr ? parent->GetLossyScale() : Vec3{1.0f, 1.0f, 1.0f};
        // Written directly because the world values are already stale. A kept scale of 2 under a
        // parent scale of 4 gives 0.5.
        localScale = {ps.x != 0.0f ? keptScale.x / ps.x : 0.0f, ps.y != 0.0f ? keptScale.y / ps.y : 0.0f,
                      ps.z != 0.0f ? keptScale.z / ps.z : 0.0f};
        SetRotation(worldRot);
        SetPosition(worldPos);
    }
    // Counts the reparenting itself, even when no local value was set.
    ++version;
    owner.HierarchyChanged(wasActive);
}

Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    while (!path.empty())
    {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // "Hand/Sprite" looks up "Hand" and leaves "Sprite"; the last part leaves an empty path,
        // which ends the loop. An empty path at the start returns this transform.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : current->children)
        {
            if (c->owner.name == part)
            {
                next = c;
                // Among children with the same name the first wins, and there is no backtracking
                // if the rest of the path fails below it.
                break;
            }
        }
        if (next == nullptr)
        {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

std::size_t Transform::GetSiblingIndex() const
{
    if (parent == nullptr)
    {
        // A root reports 0, just like a first child.
        return 0;
    }
    auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return static_cast<std::size_t>(it - parent->children.begin());
}

bool Transform::IsChildOf(const Transform& other) const
{
    // Starts at this transform, so it counts as its own child; SetParent's check relies on
    // indirect descendants being found too.
    for (const Transform* t = this; t != nullptr; t = t->parent)
    {
        if (t == &other)
        {
            return true;
        }
    }
    return false;
}

} // namespace engine
