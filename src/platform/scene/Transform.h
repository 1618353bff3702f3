// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine
{

class GameObject;

/// Position, rotation about z (degrees, counter-clockwise) and scale of a game object, relative to its
/// parent. World position, rotation and scale are cached and recomputed on request only after this
/// transform or one of its parents changed.
class Transform final
{
public:
    explicit Transform(GameObject& object) : owner(object) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner; }

    Vec3 GetLocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 p);
    float GetLocalRotation() const { return localRotationDegrees; }
    void SetLocalRotation(float degrees);
    Vec3 GetLocalScale() const { return localScale; }
    void SetLocalScale(Vec3 s);

    /// World position; z is kept as the sum of local z values.
    Vec3 GetPosition() const;
    void SetPosition(Vec3 p);
    void SetPosition(Vec2 p) { SetPosition(Vec3{p.x, p.y, GetPosition().z}); }
    /// World rotation about z, in degrees.
    float GetRotation() const;
    void SetRotation(float degrees);
    /// The product of the scales up the chain (exact as long as no parent is rotated non-uniformly).
    Vec3 GetLossyScale() const;
    Vec2 GetRight() const { return Rotate({1.0f, 0.0f}, GetRotation()); }
    Vec2 GetUp() const { return Rotate({0.0f, 1.0f}, GetRotation()); }

    /// Maps a point from this transform's local space to world space.
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;

    Transform* GetParent() const { return parent; }
    /// Reparents. With worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    std::size_t GetChildCount() const { return children.size(); }
    Transform* GetChild(std::size_t index) const
    {
        return index < children.size() ? children[index] : nullptr;
    }
    const std::vector<Transform*>& GetChildren() const { return children; }
    /// Finds a descendant by a path of names ("Hand/Sprite"), active or not.
    Transform* Find(std::string_view path) const;
    std::size_t GetSiblingIndex() const;
    bool IsChildOf(const Transform& other) const;

    /// Bumped on every change, so physics can tell when content moved a body.
    std::uint32_t GetVersion() const { return version; }

private:
    friend class GameObject;
    void DetachFromParent();
    /// Marks this transform's world values and those of its whole subtree stale.
    void InvalidateWorld();
    /// Recomputes the world values if they are stale (after the parent's).
    void UpdateWorld() const;

    GameObject& owner;
    Vec3 localPosition{};
    float localRotationDegrees = 0.0f;
    Vec3 localScale{1.0f, 1.0f, 1.0f};
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    std::uint32_t version = 0;
    // The cache keeps this rule: a stale transform has only stale descendants, so invalidation can stop at
    // the first stale one, and a fresh transform has only fresh parents.
    mutable Vec3 worldPosition{};
    mutable float worldRotationDegrees = 0.0f;
    mutable Vec3 worldScale{1.0f, 1.0f, 1.0f};
    mutable bool worldStale = true;
};

} // namespace engine
