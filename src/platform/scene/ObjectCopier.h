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
};

} // namespace engine
