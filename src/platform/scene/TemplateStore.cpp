// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/scene/TemplateStore.h"

#include <algorithm>

#include "platform/core/Json.h"
#include "platform/resources/DataPath.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneLoader.h"

namespace engine
{

// Loads templates by name and keeps the outcome, a built tree or an error text, for later calls.
// Get answers from the entries or reads the file and hands its text to Add, which parses it and
// has a SceneLoader build the objects. The store owns those objects, and callers receive a bare
// pointer to the first one. While a build runs, its name stays in the loading list.
Result<const GameObject*> TemplateStore::Get(const std::string& name)
{
    if (auto it = entries.find(name); it != entries.end())
    {
        if (!it->second.error.empty())
        {
            return Error{"templates/" + name + ".json", "", it->second.error};
        }
        return static_cast<const GameObject*>(it->second.objects.front().get());
    }
    if (!CheckResourceName(name).Ok())
    {
        return Error{"", "", "template name '" + name + "' must stay inside data/templates"};
    }
    std::string file = "templates/" + name + ".json";
    Result<std::string> text = ReadTextFile(engine.DataFolder() + "/" + file);
    if (!text)
    {
        // Leaves no entry behind, so a later Get looks for the file again, while a parse or build
        // error is remembered.
        return Error{file, "", "no such template"};
    }
    return Add(name, text.Value());
}

Result<const GameObject*> TemplateStore::Add(const std::string& name, const std::string& jsonText)
{
    std::string file = "templates/" + name + ".json";
    // With A and B loading, adding A again reports "A -> B -> A"; names before the first A are
    // left out.
    if (auto first = std::find(loading.begin(), loading.end(), name); first != loading.end())
    {
        std::string cycle;
        for (auto it = first; it != loading.end(); ++it)
        {
            cycle += *it + " -> ";
        }
        return Error{file, "", "templates that build on each other in a cycle: " + cycle + name};
    }
    Result<Json> doc = ParseJson(jsonText, file);
    if (!doc)
    {
        entries[name].error = doc.GetError().reason;
        return doc.GetError();
    }
    loading.push_back(name);
    SceneLoader loader(engine);
    auto tree = loader.LoadTemplate(doc.Value(), file);
    loading.pop_back();
    // On a first load the entry appears only after the build, so a Get for the same name during it
    // reaches the cycle check, not an entry without objects.
    Entry& entry = entries[name];
    if (!tree)
    {
        entry.error = tree.GetError().where + ": " + tree.GetError().reason;
        return tree.GetError();
    }
    // Adding a name again destroys its previous objects, so pointers returned for them earlier
    // become invalid.
    entry.objects = std::move(tree.Value());
    entry.error.clear();
    return static_cast<const GameObject*>(entry.objects.front().get());
}

} // namespace engine
