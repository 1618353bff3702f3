// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace engine
{

class Engine;
class GameObject;

/// Templates from data/templates/<name>.json, loaded on first use and kept as inert object trees.
class TemplateStore final
{
public:
    explicit TemplateStore(Engine& owner) : engine(owner) {}

    /// The template's root object; a missing or broken file is an error naming it.
    Result<const GameObject*> Get(const std::string& name);
    /// Loads a template from JSON text under the given name (tests, generated content).
    Result<const GameObject*> Add(const std::string& name, const std::string& jsonText);

private:
    struct Entry
    {
        std::vector<std::unique_ptr<GameObject>> objects;
        std::string error;
    };

    Engine& engine;
    std::map<std::string, Entry> entries;
    std::vector<std::string> loading;
};

} // namespace engine
