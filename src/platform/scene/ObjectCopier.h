// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Fields.h"

namespace engine
{

class Engine;
class GameObject;

/// Deep-copies a tree of objects: names, tags, layers, active flags, transforms, components and their
/// described fields. References into the source tree are remapped to the copy; others are kept.
class ObjectCopier final
{
public:
    /// The copy is inert (not live); its objects come out in creation order, root first.
    static std::vector<std::unique_ptr<GameObject>> CopyTree(Engine& engine, const GameObject& source,
                                                             CopyContext& context);
    /// Makes an earlier copy of source a copy again, in place: the same values CopyTree gives, on the
    /// objects and components it already has. The copy must be inactive (so no hook runs) and have the
    /// source's shape: the same classes of components in the same order on every object, the same
    /// children. Returns false, and changes nothing, when the shape differs. tree gets the copy's objects
    /// in creation order, root first.
    static bool CopyOnto(const GameObject& source, GameObject& copy, CopyContext& context,
                         std::vector<GameObject*>& tree);
};

} // namespace engine
