// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Result.h"

namespace engine
{

class Engine;
class GameObject;
struct LoadContext;

/// Builds inert object trees from scene and template JSON.
///
/// An object is {"name", "tag", "layer" (name or number), "active", "position", "rotation" (degrees),
/// "scale", "components": [{"type": "ClassName", "enabled": bool, field: value...}], "children": [...]}.
/// An object with "template": "name" is a copy of that template; its "components" entries set fields of
/// the template's component of the same type (or add one), "overrides": {"Child/Path": {...}} patch the
/// template's descendants the same way (a patch's "children" are added under that descendant), and its
/// "children" are added after the template's own.
///
/// A template file may name a base ("base": "name" beside "root"): its root is then a copy of the base
/// with the root's fields, overrides and children applied, as if the root said "template": "name".
///
/// References starting with "." or ".." are relative (see LoadContext): inside a copy of a template they
/// start at the copy's root, elsewhere at the template's root or the scene's top-level object.
class SceneLoader final
{
public:
    explicit SceneLoader(Engine& owner) : engine(owner) {}

    /// A scene file ({"format": "repairshift-scene", "version": 1, "objects": [...]}): every object,
    /// parents before children. References resolve against the scene's roots and the surviving objects.
    Result<std::vector<std::unique_ptr<GameObject>>> LoadScene(const Json& scene, const std::string& file);
    /// A template file ({"format": "repairshift-template", "version": 1, "root": {...}}). References
    /// are relative to the template's root ("@." is the root itself).
    Result<std::vector<std::unique_ptr<GameObject>>> LoadTemplate(const Json& document,
                                                                  const std::string& file);

private:
    /// base: the base template's name when j is the root of a derived template, else null.
    GameObject* BuildObject(const Json& j, GameObject* parent, std::vector<std::unique_ptr<GameObject>>& out,
                            LoadContext& ctx, const Json* base);
    /// Builds j's "children" (if any) under parent.
    void BuildChildren(const Json& j, GameObject& parent, std::vector<std::unique_ptr<GameObject>>& out,
                       LoadContext& ctx);
    void ApplyObjectFields(const Json& j, GameObject& object, LoadContext& ctx, bool isTemplateInstance);
    void ApplyComponents(const Json& list, GameObject& object, LoadContext& ctx, bool mergeByType);

    Engine& engine;
};

} // namespace engine
