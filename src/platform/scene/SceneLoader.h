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
/// the template's component of the same type (or add one), and "overrides": {"Child/Path": {...}} patch
/// the template's descendants the same way.
class SceneLoader final
{
public:
    explicit SceneLoader(Engine& owner) : engine(owner) {}

    /// A scene file ({"format": "repairshift-scene", "version": 1, "objects": [...]}): every object,
    /// parents before children. References resolve against the scene's roots and the surviving objects.
    Result<std::vector<std::unique_ptr<GameObject>>> LoadScene(const Json& scene, const std::string& file);
    /// A template file ({"format": "repairshift-template", "version": 1, "root": {...}}). References
    /// are relative to the template's root ("@." is the root itself).
    Result<std::vector<std::unique_ptr<GameObject>>> LoadTemplate(const Json& document, const std::string& file);

private:
    GameObject* BuildObject(const Json& j, GameObject* parent, std::vector<std::unique_ptr<GameObject>>& out,
                            LoadContext& ctx);
    void ApplyObjectFields(const Json& j, GameObject& object, LoadContext& ctx, bool isTemplateInstance);
    void ApplyComponents(const Json& list, GameObject& object, LoadContext& ctx, bool mergeByType);

    Engine& engine;
};

} // namespace engine
