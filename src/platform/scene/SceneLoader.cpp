// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <set>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Fields.h"
#include "platform/scene/ObjectCopier.h"
#include "platform/scene/TemplateStore.h"

namespace engine
{
namespace
{
// Turns scene and template JSON into trees of objects, or into one error that names a place in the
// file. LoadScene and LoadTemplate check the header and call BuildObject, which copies a template
// or makes a bare object, applies its fields and overrides, and recurses through BuildChildren.
// The LoadContext passed along carries the JSON pointer of the current spot, the errors so far and
// the starting points for relative references. Mistakes found while building are collected there,
// so one load goes on past the first. References are resolved at the end, when the whole tree
// exists to be searched.
const std::set<std::string, std::less<>> kObjectKeys = {"name",     "tag",      "layer",    "active",
                                                        "position", "rotation", "scale",    "components",
                                                        "children", "template", "overrides"};

// Finds objects for a scene's references by a path that starts with a root's name. It holds
// references to the caller's list of roots and the engine, so it must not outlive either.
class SceneResolver final : public RefResolver
{
public:
    SceneResolver(const std::vector<GameObject*>& sceneRoots, const Engine& owner)
        : roots(sceneRoots), engine(owner)
    {
    }

    GameObject* FindObject(std::string_view path) const override
    {
        std::size_t slash = path.find('/');
        // "Menu/Page 4/Core" splits into the root "Menu" and the rest "Page 4/Core". Without a
        // slash, substr up to npos takes the whole path as the root's name and the rest is empty.
        std::string_view first = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (GameObject* root : roots)
        {
            // Roots may share a name, so a root that lacks the rest of the path does not end the
            // search; the next one of that name is tried.
            if (root->name == first)
            {
                Transform* t = root->transform().Find(rest);
                if (t != nullptr)
                {
                    return &t->gameObject();
                }
            }
        }
        // Objects that survived the last scene load (the game manager) can be named too.
        return engine.FindByPath(path);
    }

private:
    const std::vector<GameObject*>& roots;
    const Engine& engine;
};

// Finds objects for a template's references. Paths start below the template's root and do not name
// it, so "." stands for the root itself. There is no fallback to the engine's objects: a path
// outside the template gives null.
class TemplateResolver final : public RefResolver
{
public:
    explicit TemplateResolver(GameObject& templateRoot) : root(templateRoot) {}

    GameObject* FindObject(std::string_view path) const override
    {
        if (path == ".")
        {
            return &root;
        }
        Transform* t = root.transform().Find(path);
        return t != nullptr ? &t->gameObject() : nullptr;
    }

private:
    GameObject& root;
};

// Needs at least one error, since front() on an empty list is undefined; both callers check first.
// With three errors, the first one's reason ends in " (and 2 more)".
Error FirstError(const LoadContext& ctx)
{
    Error e = ctx.errors.front();
    if (ctx.errors.size() > 1)
    {
        e.reason += " (and " + std::to_string(ctx.errors.size() - 1) + " more)";
    }
    return e;
}

/// A key as one JSON pointer token: "Finger/Rim" is "Finger~1Rim".
std::string PointerToken(const std::string& key)
{
    std::string out;
    for (char c : key)
    {
        // The tilde has to be escaped as well, or the keys "a/b" and "a~1b" would both give the
        // token "a~1b".
        if (c == '~')
        {
            out += "~0";
        }
        else if (c == '/')
        {
            out += "~1";
        }
        else
        {
            out += c;
        }
    }
    return out;
}

// Returns what is wrong with the header, or an empty string when it fits. Checking for an object
// comes first because the lookups below need one. A version written as 1.0 is refused, as it is
// not a JSON integer.
std::string CheckHeader(const Json& doc, const char* format)
{
    if (!doc.is_object())
    {
        return "expected a JSON object";
    }
    auto f = doc.find("format");
    if (f == doc.end() || !f->is_string() || f->get<std::string>() != format)
    {
        return std::string("expected \"format\": \"") + format + "\"";
    }
    auto v = doc.find("version");
    if (v == doc.end() || !v->is_number_integer() || v->get<int>() != 1)
    {
        return "expected \"version\": 1";
    }
    return {};
}
} // namespace

Result<std::vector<std::unique_ptr<GameObject>>> SceneLoader::LoadScene(const Json& scene,
                                                                        const std::string& file)
{
    if (std::string e = CheckHeader(scene, "repairshift-scene"); !e.empty())
    {
        return Error{file, "", e};
    }
    auto objects = scene.find("objects");
    if (objects == scene.end() || !objects->is_array())
    {
        return Error{file, "/objects", "expected an array of objects"};
    }
    LoadContext ctx;
    ctx.engine = &engine;
    ctx.file = file;
    std::vector<std::unique_ptr<GameObject>> out;
    std::vector<GameObject*> roots;
    for (std::size_t i = 0; i < objects->size(); ++i)
    {
        ctx.pointer = "/objects/" + std::to_string(i);
        // An object that could not be built is left out of the roots, but the loop goes on, so
        // mistakes in later objects are counted too.
        if (GameObject* o = BuildObject((*objects)[i], nullptr, out, ctx, nullptr))
        {
            roots.push_back(o);
        }
    }
    SceneResolver resolver(roots, engine);
    // Runs after the loop so that an object may refer to one further down the file. The errors are
    // checked after this call, which lets an unresolved reference fail the load as well.
    ctx.ResolveAll(resolver);
    if (!ctx.errors.empty())
    {
        return FirstError(ctx);
    }
    for (GameObject* r : roots)
    {
        r->RecomputeHierarchyFlagSilently();
    }
    return out;
}

Result<std::vector<std::unique_ptr<GameObject>>> SceneLoader::LoadTemplate(const Json& document,
                                                                           const std::string& file)
{
    if (std::string e = CheckHeader(document, "repairshift-template"); !e.empty())
    {
        return Error{file, "", e};
    }
    auto root = document.find("root");
    if (root == document.end() || !root->is_object())
    {
        return Error{file, "/root", "expected the template's root object"};
    }
    const Json* base = nullptr;
    if (auto b = document.find("base"); b != document.end())
    {
        if (!b->is_string())
        {
            return Error{file, "/base", "expected the name of the base template"};
        }
        // BuildObject copies one template and prefers base over a "template" key, so with both
        // present the key would be dropped without a word.
        if (root->contains("template"))
        {
            return Error{file, "/root/template", "a template with a base is already a copy of it"};
        }
        base = &*b;
    }
    LoadContext ctx;
    ctx.engine = &engine;
    ctx.file = file;
    ctx.inTemplate = true;
    ctx.pointer = "/root";
    std::vector<std::unique_ptr<GameObject>> out;
    GameObject* r = BuildObject(*root, nullptr, out, ctx, base);
    // BuildObject reports an error whenever it returns null, so a null root always ends in the
    // error return below.
    if (r != nullptr)
    {
        TemplateResolver resolver(*r);
        ctx.ResolveAll(resolver);
        r->RecomputeHierarchyFlagSilently();
    }
    if (!ctx.errors.empty())
    {
        return FirstError(ctx);
    }
    return out;
}

GameObject* SceneLoader::BuildObject(const Json& j, GameObject* parent,
                                     std::vector<std::unique_ptr<GameObject>>& out, LoadContext& ctx,
                                     const Json* base)
{
    if (!j.is_object())
    {
        ctx.Fail(ctx.pointer, "expected an object");
        return nullptr;
    }
    for (const auto& [key, value] : j.items())
    {
        // An unknown key is an error, so a misspelt one cannot go unnoticed, but building
        // continues with the keys that are known.
        if (kObjectKeys.count(key) == 0)
        {
            ctx.Fail(ctx.pointer, "unknown object key '" + key + "'");
        }
    }
    GameObject* object = nullptr;
    bool isInstance = false;
    auto t = j.find("template");
    // The base is passed for a template document's root alone; BuildChildren and LoadScene pass
    // null, and their objects go by their own "template" key.
    const Json* source = base != nullptr ? base : (t != j.end() ? &*t : nullptr);
    if (source != nullptr)
    {
        std::string where = base != nullptr ? std::string("/base") : ctx.pointer + "/template";
        if (!source->is_string())
        {
            ctx.Fail(where, "expected a template name");
            return nullptr;
        }
        Result<const GameObject*> proto = engine.Templates().Get(source->get<std::string>());
        if (!proto)
        {
            std::string reason = proto.GetError().Message();
            ctx.Fail(where, base != nullptr ? "cannot load the base template: " + reason : reason);
            return nullptr;
        }
        CopyContext copy;
        std::vector<std::unique_ptr<GameObject>> tree = ObjectCopier::CopyTree(engine, *proto.Value(), copy);
        object = tree.front().get();
        // The copy's objects join the load's list in the order CopyTree gave them, root first. The
        // pointer taken above stays valid, because only the owning pointers move.
        for (auto& o : tree)
        {
            out.push_back(std::move(o));
        }
        isInstance = true;
    }
    else
    {
        auto node = std::make_unique<GameObject>(&engine, "GameObject");
        object = node.get();
        out.push_back(std::move(node));
    }
    if (parent != nullptr)
    {
        object->transform().SetParent(&parent->transform(), false);
    }
    // Relative references written in this object start at the nearest copy of a template, or at the root
    // of the load, and never climb above that root.
    GameObject* savedRelativeRoot = ctx.relativeRoot;
    GameObject* savedBoundRoot = ctx.boundRoot;
    if (parent == nullptr)
    {
        ctx.boundRoot = object;
    }
    // For a template copy two levels below a scene root, relativeRoot becomes the copy while
    // boundRoot remains the scene root. The old values are put back at the end, so the next
    // sibling starts from the enclosing object's again.
    if (parent == nullptr || isInstance)
    {
        ctx.relativeRoot = object;
    }
    // The order matters: the object's own fields, then overrides, then its own children. Override
    // paths are therefore looked up before the children listed beside them are built.
    ApplyObjectFields(j, *object, ctx, isInstance);
    if (auto o = j.find("overrides"); o != j.end())
    {
        if (!isInstance || !o->is_object())
        {
            ctx.Fail(ctx.pointer + "/overrides", "overrides need a template and an object of child paths");
        }
        else
        {
            std::string saved = ctx.pointer;
            for (const auto& [path, patch] : o->items())
            {
                // The path is a single key in the JSON, so its slashes are escaped. An override of
                // "Core/Rim" under "/objects/0" is reported at "/objects/0/overrides/Core~1Rim".
                ctx.pointer = saved + "/overrides/" + PointerToken(path);
                Transform* target = object->transform().Find(path);
                if (target == nullptr)
                {
                    ctx.Fail(ctx.pointer, "the template has no child '" + path + "'");
                    continue;
                }
                if (!patch.is_object())
                {
                    ctx.Fail(ctx.pointer, "expected an object");
                    continue;
                }
                for (const auto& [key, value] : patch.items())
                {
                    // A patch edits an object that already exists, so it cannot choose another
                    // template or hold overrides of its own. The other object keys are allowed,
                    // including "children", which adds to those the template has.
                    if (key == "template" || key == "overrides" || kObjectKeys.count(key) == 0)
                    {
                        ctx.Fail(ctx.pointer, "key '" + key + "' cannot be overridden");
                    }
                }
                // Passing true merges components by type, so a patch changes the child's existing
                // component instead of adding a second one.
                ApplyObjectFields(patch, target->gameObject(), ctx, true);
                BuildChildren(patch, target->gameObject(), out, ctx);
            }
            ctx.pointer = saved;
        }
    }
    BuildChildren(j, *object, out, ctx);
    ctx.relativeRoot = savedRelativeRoot;
    ctx.boundRoot = savedBoundRoot;
    return object;
}

void SceneLoader::BuildChildren(const Json& j, GameObject& parent,
                                std::vector<std::unique_ptr<GameObject>>& out, LoadContext& ctx)
{
    auto c = j.find("children");
    if (c == j.end())
    {
        return;
    }
    if (!c->is_array())
    {
        ctx.Fail(ctx.pointer + "/children", "expected an array of objects");
        return;
    }
    // BuildObject reports errors at ctx.pointer, so each child gets its own, such as
    // "/objects/0/children/2", and the parent's is put back after the loop.
    std::string saved = ctx.pointer;
    for (std::size_t i = 0; i < c->size(); ++i)
    {
        ctx.pointer = saved + "/children/" + std::to_string(i);
        BuildObject((*c)[i], &parent, out, ctx, nullptr);
    }
    ctx.pointer = saved;
}

// Writes the keys that are present and leaves the rest of the object as it is. That is what lets
// the same code fill a bare object, a fresh template copy and an overridden child.
void SceneLoader::ApplyObjectFields(const Json& j, GameObject& object, LoadContext& ctx,
                                    bool isTemplateInstance)
{
    std::string saved = ctx.pointer;
    // Besides finding the key, this moves ctx.pointer to it, even when it is missing, so the error
    // calls below name the right place. It builds on saved, so the keys do not pile up on one
    // another.
    auto field = [&](const char* key) -> const Json*
    {
        auto it = j.find(key);
        ctx.pointer = saved + "/" + key;
        return it == j.end() ? nullptr : &*it;
    };
    if (const Json* v = field("name"))
    {
        if (v->is_string())
        {
            object.name = v->get<std::string>();
        }
        else
        {
            ctx.Fail(ctx.pointer, "expected a string");
        }
    }
    if (const Json* v = field("tag"))
    {
        if (v->is_string())
        {
            object.tag = v->get<std::string>();
        }
        else
        {
            ctx.Fail(ctx.pointer, "expected a string");
        }
    }
    if (const Json* v = field("layer"))
    {
        // Starting at -1 sends a value of the wrong type, an unknown name and a negative number to
        // the same error. 31 is the last number accepted.
        int layer = -1;
        if (v->is_number_integer())
        {
            layer = v->get<int>();
        }
        else if (v->is_string())
        {
            layer = engine.GetLayers().NameToLayer(v->get<std::string>());
        }
        if (layer < 0 || layer > 31)
        {
            ctx.Fail(ctx.pointer, "no such layer: " + v->dump());
        }
        else
        {
            object.layer = layer;
        }
    }
    if (const Json* v = field("active"))
    {
        bool active = true;
        std::string e = FieldTraits<bool>::Load(*v, active, ctx);
        e.empty() ? object.SetActiveFlagSilently(active) : ctx.Fail(ctx.pointer, e);
    }
    if (const Json* v = field("position"))
    {
        // Loading starts from the current position, and it is written back only when no error came
        // out, so a bad value does not move the object.
        Vec3 p = object.transform().GetLocalPosition();
        std::string e = FieldTraits<Vec3>::Load(*v, p, ctx);
        e.empty() ? object.transform().SetLocalPosition(p) : ctx.Fail(ctx.pointer, e);
    }
    if (const Json* v = field("rotation"))
    {
        float r = 0.0f;
        std::string e = FieldTraits<float>::Load(*v, r, ctx);
        e.empty() ? object.transform().SetLocalRotation(r) : ctx.Fail(ctx.pointer, e);
    }
    if (const Json* v = field("scale"))
    {
        Vec3 s = object.transform().GetLocalScale();
        std::string e = FieldTraits<Vec3>::Load(*v, s, ctx);
        e.empty() ? object.transform().SetLocalScale(s) : ctx.Fail(ctx.pointer, e);
    }
    if (const Json* v = field("components"))
    {
        ApplyComponents(*v, object, ctx, isTemplateInstance);
    }
    ctx.pointer = saved;
}

// Adds or changes the components in the list. With mergeByType, an entry goes to the object's
// first component of that type, and a new one is made if there is none. Two entries of one type
// then both land on the same component, while without merging each makes its own.
void SceneLoader::ApplyComponents(const Json& list, GameObject& object, LoadContext& ctx, bool mergeByType)
{
    if (!list.is_array())
    {
        ctx.Fail(ctx.pointer, "expected an array of components");
        return;
    }
    std::string saved = ctx.pointer;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        ctx.pointer = saved + "/" + std::to_string(i);
        const Json& entry = list[i];
        // find is called on objects alone; other values get end(), and the test below relies on
        // its order to avoid reading through that iterator.
        auto type = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || type == entry.end() || !type->is_string())
        {
            ctx.Fail(ctx.pointer, "expected a component with a \"type\"");
            continue;
        }
        std::string typeName = type->get<std::string>();
        const TypeInfo* info = engine.Registry().Find(typeName);
        if (info == nullptr)
        {
            ctx.Fail(ctx.pointer + "/type", "unknown component type '" + typeName + "'");
            continue;
        }
        Component* target = nullptr;
        if (mergeByType)
        {
            for (const auto& c : object.Components())
            {
                if (c->GetType() == info)
                {
                    target = c.get();
                    break;
                }
            }
        }
        if (target == nullptr)
        {
            std::unique_ptr<Component> made = engine.Registry().Create(*info);
            // The component gets its owner and type before it is added and before its fields are
            // read, as Describe runs on it below.
            made->Attach(object, info);
            target = &object.AddComponent(std::move(made));
        }
        Fields fields(entry, ctx);
        // Describe reads the fields it knows from the entry, and Visited then tells which keys
        // those were. The loop below needs that list to spot keys that no field took.
        target->Describe(fields);
        std::vector<std::string> taken = fields.Visited();
        for (const auto& [key, value] : entry.items())
        {
            if (key == "type")
            {
                continue;
            }
            // "type" and "enabled" belong to the entry itself rather than to the described fields,
            // so they are handled before the unknown key check. The flag is set after the fields
            // have been read.
            if (key == "enabled")
            {
                bool enabled = true;
                std::string e = FieldTraits<bool>::Load(value, enabled, ctx);
                e.empty() ? target->SetEnabled(enabled) : ctx.Fail(ctx.pointer + "/enabled", e);
                continue;
            }
            if (std::find(taken.begin(), taken.end(), key) == taken.end())
            {
                ctx.Fail(ctx.pointer + "/" + key, typeName + " has no field '" + key + "'");
            }
        }
    }
    ctx.pointer = saved;
}

} // namespace engine
