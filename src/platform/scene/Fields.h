// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Ref.h"

namespace engine
{

class Component;
class Engine;
class GameObject;

/// Finds objects named by reference paths once every object of a load exists.
class RefResolver
{
public:
    virtual ~RefResolver() = default;
    /// The object at path, or null. Scene paths start at a root ("Level/Generator 2"); template paths are
    /// relative to the template's root ("." is the root itself).
    virtual GameObject* FindObject(std::string_view path) const = 0;
};

/// State of one load: where in which file we are, the errors so far and the references to resolve.
///
/// A reference path that starts with "." or ".." ("@./Finger", "@.:Animator", "@../Label") is relative: it
/// starts at the nearest object written with "template" around it, or else at the root of what is being
/// loaded (a template's root, a scene's top-level object), and may not climb above that root. So a
/// template placed twice wires itself without absolute paths.
struct LoadContext
{
    Engine* engine = nullptr;
    std::string file;
    std::string pointer;
    std::vector<Error> errors;
    /// True while loading a template file, false for a scene (only changes how errors name the bound).
    bool inTemplate = false;
    /// Where relative references start for the object being loaded.
    GameObject* relativeRoot = nullptr;
    /// What relative references may not climb above: the template's root or the scene's top-level object.
    GameObject* boundRoot = nullptr;
    /// Deferred reference assignments; each returns an empty string or the reason it failed.
    struct Deferred
    {
        std::string pointer;
        std::function<std::string(const RefResolver&)> resolve;
        GameObject* relativeRoot = nullptr;
        GameObject* boundRoot = nullptr;
    };
    std::vector<Deferred> deferred;

    void Fail(const std::string& where, const std::string& reason)
    {
        errors.push_back({file, where, reason});
    }
    /// Queues a reference assignment made at `where`, to run once every object of the load exists.
    void Defer(std::string where, std::function<std::string(const RefResolver&)> resolve)
    {
        deferred.push_back({std::move(where), std::move(resolve), relativeRoot, boundRoot});
    }
    /// Runs the deferred assignments against the resolver and records their errors.
    void ResolveAll(const RefResolver& resolver);
};

/// The mapping from the objects and components of a copied tree to their copies.
struct CopyContext
{
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;

    template <class T> T* Map(T* target) const;
};

/// How a field kind loads from JSON and copies. Specialised per kind; services add their own kinds
/// (sprites, clips, controllers) next to their types.
template <class T, class Enable = void> struct FieldTraits;

/// Whether two values of a field are the same, with references into a compared tree mapped through map
/// (the objects and components of one tree to their counterparts in the other).
template <class T> bool SameField(const T& a, const T& b, const CopyContext& map);

/// The visitor a component's Describe() receives. One description serves loading and copying.
class Fields final
{
public:
    enum class Mode
    {
        Load,
        Collect,
        Apply,
        Compare
    };

    /// Loading fields from a JSON object.
    Fields(const Json& object, LoadContext& context) : mode(Mode::Load), json(&object), load(&context) {}
    /// Collecting field addresses of a copy's source.
    explicit Fields(std::vector<void*>& out) : mode(Mode::Collect), addresses(&out) {}
    /// Applying a source's collected fields to its copy.
    Fields(std::vector<void*>& source, CopyContext& context)
        : mode(Mode::Apply), addresses(&source), copy(&context)
    {
    }
    /// Comparing against another's collected fields; the names of the fields that differ are appended.
    Fields(std::vector<void*>& other, const CopyContext& map, std::vector<std::string>& differing)
        : mode(Mode::Compare), addresses(&other), match(&map), differences(&differing)
    {
    }

    template <class T> Fields& operator()(const char* name, T& value)
    {
        switch (mode)
        {
        case Mode::Load:
            if (auto it = json->find(name); it != json->end())
            {
                visited.emplace_back(name);
                std::string saved = load->pointer;
                load->pointer += "/";
                load->pointer += name;
                std::string error = FieldTraits<T>::Load(*it, value, *load);
                if (!error.empty())
                {
                    load->Fail(load->pointer, error);
                }
                load->pointer = saved;
            }
            break;
        case Mode::Collect:
            addresses->push_back(&value);
            break;
        case Mode::Apply:
            if (applyIndex < addresses->size())
            {
                FieldTraits<T>::Copy(*static_cast<const T*>((*addresses)[applyIndex++]), value, *copy);
            }
            break;
        case Mode::Compare:
            if (applyIndex < addresses->size() &&
                !SameField(*static_cast<const T*>((*addresses)[applyIndex++]), value, *match))
            {
                differences->emplace_back(name);
            }
            break;
        }
        return *this;
    }

    Mode GetMode() const { return mode; }
    /// The keys a load visited, so the loader can report the ones no field took.
    const std::vector<std::string>& Visited() const { return visited; }

private:
    Mode mode;
    const Json* json = nullptr;
    LoadContext* load = nullptr;
    std::vector<void*>* addresses = nullptr;
    CopyContext* copy = nullptr;
    const CopyContext* match = nullptr;
    std::vector<std::string>* differences = nullptr;
    std::size_t applyIndex = 0;
    std::vector<std::string> visited;
};

// --- Plain kinds ---------------------------------------------------------------------------------------

template <class T> struct PlainCopy
{
    static void Copy(const T& from, T& to, CopyContext&) { to = from; }
};

template <> struct FieldTraits<bool> : PlainCopy<bool>
{
    static std::string Load(const Json& j, bool& v, LoadContext&);
};
template <> struct FieldTraits<int> : PlainCopy<int>
{
    static std::string Load(const Json& j, int& v, LoadContext&);
};
template <> struct FieldTraits<float> : PlainCopy<float>
{
    static std::string Load(const Json& j, float& v, LoadContext&);
};
template <> struct FieldTraits<double> : PlainCopy<double>
{
    static std::string Load(const Json& j, double& v, LoadContext&);
};
template <> struct FieldTraits<std::string> : PlainCopy<std::string>
{
    static std::string Load(const Json& j, std::string& v, LoadContext&);
};
template <> struct FieldTraits<Vec2> : PlainCopy<Vec2>
{
    static std::string Load(const Json& j, Vec2& v, LoadContext&);
};
template <> struct FieldTraits<Vec3> : PlainCopy<Vec3>
{
    static std::string Load(const Json& j, Vec3& v, LoadContext&);
};
template <> struct FieldTraits<Color> : PlainCopy<Color>
{
    /// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
    static std::string Load(const Json& j, Color& v, LoadContext&);
};
template <> struct FieldTraits<LayerMask> : PlainCopy<LayerMask>
{
    /// A list of layer names, or the bits as a number.
    static std::string Load(const Json& j, LayerMask& v, LoadContext& ctx);
};

template <class E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E>
{
    static std::string Load(const Json& j, E& v, LoadContext&)
    {
        if (!j.is_number_integer())
        {
            return "expected an integer";
        }
        v = static_cast<E>(j.get<int>());
        return {};
    }
};

template <class T> struct FieldTraits<std::vector<T>>
{
    static std::string Load(const Json& j, std::vector<T>& v, LoadContext& ctx)
    {
        if (!j.is_array())
        {
            return "expected an array";
        }
        v.clear();
        v.resize(j.size());
        std::string saved = ctx.pointer;
        for (std::size_t i = 0; i < j.size(); ++i)
        {
            ctx.pointer = saved + "/" + std::to_string(i);
            std::string e = FieldTraits<T>::Load(j[i], v[i], ctx);
            if (!e.empty())
            {
                ctx.Fail(ctx.pointer, e);
            }
        }
        ctx.pointer = saved;
        return {};
    }
    static bool Same(const std::vector<T>& a, const std::vector<T>& b, const CopyContext& map)
    {
        if (a.size() != b.size())
        {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i)
        {
            if (!SameField(a[i], b[i], map))
            {
                return false;
            }
        }
        return true;
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, CopyContext& c)
    {
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i)
        {
            FieldTraits<T>::Copy(from[i], to[i], c);
        }
    }
};

template <class T, std::size_t N> struct FieldTraits<std::array<T, N>>
{
    static std::string Load(const Json& j, std::array<T, N>& v, LoadContext& ctx)
    {
        if (!j.is_array() || j.size() != N)
        {
            return "expected an array of " + std::to_string(N);
        }
        std::string saved = ctx.pointer;
        for (std::size_t i = 0; i < N; ++i)
        {
            ctx.pointer = saved + "/" + std::to_string(i);
            std::string e = FieldTraits<T>::Load(j[i], v[i], ctx);
            if (!e.empty())
            {
                ctx.Fail(ctx.pointer, e);
            }
        }
        ctx.pointer = saved;
        return {};
    }
    static bool Same(const std::array<T, N>& a, const std::array<T, N>& b, const CopyContext& map)
    {
        for (std::size_t i = 0; i < N; ++i)
        {
            if (!SameField(a[i], b[i], map))
            {
                return false;
            }
        }
        return true;
    }
    static void Copy(const std::array<T, N>& from, std::array<T, N>& to, CopyContext& c)
    {
        for (std::size_t i = 0; i < N; ++i)
        {
            FieldTraits<T>::Copy(from[i], to[i], c);
        }
    }
};

// --- References ----------------------------------------------------------------------------------------

namespace detail
{
/// Splits "@Path/To:Type" into the object path and the component type name (empty when absent).
bool ParseRefPath(const Json& j, std::string& path, std::string& typeName, std::string& error);
Component* FindComponentOn(GameObject& object, std::string_view typeName,
                           const std::function<bool(Component*)>& fits);
} // namespace detail

template <> struct FieldTraits<Ref<GameObject>>
{
    static std::string Load(const Json& j, Ref<GameObject>& v, LoadContext& ctx);
    static bool Same(const Ref<GameObject>& a, const Ref<GameObject>& b, const CopyContext& map)
    {
        return map.Map(a.Get()) == b.Get();
    }
    static void Copy(const Ref<GameObject>& from, Ref<GameObject>& to, CopyContext& c)
    {
        to = Ref<GameObject>(c.Map(from.Get()));
    }
};

template <class T> struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>
{
    static std::string Load(const Json& j, Ref<T>& v, LoadContext& ctx)
    {
        std::string path;
        std::string typeName;
        std::string error;
        if (j.is_null())
        {
            v.Reset();
            return {};
        }
        if (!detail::ParseRefPath(j, path, typeName, error))
        {
            return error;
        }
        Ref<T>* target = &v;
        ctx.Defer(ctx.pointer,
                  [target, path, typeName](const RefResolver& r) -> std::string
                  {
                      GameObject* o = r.FindObject(path);
                      if (o == nullptr)
                      {
                          return "no object at '" + path + "'";
                      }
                      Component* c = detail::FindComponentOn(
                          *o, typeName, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; });
                      if (c == nullptr)
                      {
                          return "'" + path + "' has no component " +
                                 (typeName.empty() ? std::string("of the field's type") : typeName);
                      }
                      *target = Ref<T>(dynamic_cast<T*>(c));
                      return {};
                  });
        return {};
    }
    static bool Same(const Ref<T>& a, const Ref<T>& b, const CopyContext& map)
    {
        return map.Map(a.Get()) == b.Get();
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, CopyContext& c) { to = Ref<T>(c.Map(from.Get())); }
};

/// A list of operations bound in content ("@Object:Component.Operation"), called together.
struct EventHook
{
    struct Target
    {
        Ref<Component> component;
        std::string operation;
    };
    std::vector<Target> targets;

    /// Calls every bound operation whose component still exists.
    void Invoke() const;
    void Add(Component& c, std::string operation)
    {
        targets.push_back({Ref<Component>(&c), std::move(operation)});
    }
};

template <> struct FieldTraits<EventHook>
{
    static std::string Load(const Json& j, EventHook& v, LoadContext& ctx);
    static bool Same(const EventHook& a, const EventHook& b, const CopyContext& map);
    static void Copy(const EventHook& from, EventHook& to, CopyContext& c);
};

/// A template to spawn copies of: a file in data/templates/ by name, or an object of the scene ("@Path").
struct TemplateRef
{
    std::string name;
    const GameObject* prototype = nullptr;
    Ref<GameObject> sceneObject;

    const GameObject* Get() const { return prototype != nullptr ? prototype : sceneObject.Get(); }
    explicit operator bool() const { return Get() != nullptr; }
};

template <> struct FieldTraits<TemplateRef>
{
    static std::string Load(const Json& j, TemplateRef& v, LoadContext& ctx);
    static bool Same(const TemplateRef& a, const TemplateRef& b, const CopyContext& map);
    static void Copy(const TemplateRef& from, TemplateRef& to, CopyContext& c);
};

} // namespace engine

#include "platform/scene/Component.h"

namespace engine
{
template <class T> bool SameField(const T& a, const T& b, const CopyContext& map)
{
    if constexpr (requires { FieldTraits<T>::Same(a, b, map); })
    {
        return FieldTraits<T>::Same(a, b, map);
    }
    else if constexpr (requires(T & t, Fields & f) { t.Describe(f); })
    {
        // A record that describes its own fields compares field by field.
        std::vector<void*> fields;
        Fields collect(fields);
        const_cast<T&>(a).Describe(collect);
        std::vector<std::string> differing;
        Fields compare(fields, map, differing);
        const_cast<T&>(b).Describe(compare);
        return differing.empty();
    }
    else
    {
        static_assert(
            std::equality_comparable<T>,
            "a field kind needs operator==, FieldTraits<T>::Same or Describe, so loads can be compared");
        return a == b;
    }
}

template <class T> T* CopyContext::Map(T* target) const
{
    if (target == nullptr)
    {
        return nullptr;
    }
    if constexpr (std::is_same_v<std::remove_const_t<T>, GameObject>)
    {
        auto it = objects.find(target);
        return it == objects.end() ? target : it->second;
    }
    else
    {
        auto it = components.find(target);
        return it == components.end() ? target : dynamic_cast<T*>(it->second);
    }
}
} // namespace engine
