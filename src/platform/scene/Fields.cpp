// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/scene/Fields.h"

#include <cstdlib>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateStore.h"

namespace engine
{

namespace
{
// Only the first segment decides: "../Lamp" and "." are relative, while "Level/../Lamp" is not and
// goes to the wrapped resolver unchanged.
bool IsRelativePath(std::string_view path)
{
    std::string_view first = path.substr(0, path.find('/'));
    return first == "." || first == "..";
}

/// Walks relative paths from the root a reference was written under; hands every other path on.
class RelativeResolver final : public RefResolver
{
public:
    RelativeResolver(const RefResolver& next, const LoadContext::Deferred& reference)
        : base(next), d(reference)
    {
    }

    // Consumes the path one segment at a time while current moves through the hierarchy. From a
    // root named Crate, "../Lamp/Bulb" goes to Crate's parent, then to its Lamp, then to Bulb.
    GameObject* FindObject(std::string_view path) const override
    {
        if (!IsRelativePath(path) || d.relativeRoot == nullptr)
        {
            return base.FindObject(path);
        }
        GameObject* current = d.relativeRoot;
        const std::string_view whole = path;
        while (!path.empty())
        {
            std::size_t slash = path.find('/');
            std::string_view part = path.substr(0, slash);
            // The last segment leaves path empty, which ends the loop.
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            // Empty segments count as ".", so a doubled or trailing slash does not move current.
            if (part == "." || part.empty())
            {
                continue;
            }
            if (part == "..")
            {
                Transform* up = current->transform().GetParent();
                // The bound is tested before the step up, so a path may reach boundRoot but not go
                // above it. With no bound set, only an object without a parent stops the climb.
                if (current == d.boundRoot || up == nullptr)
                {
                    // Stores the full text, since path has already been cut down here. A non-empty
                    // leftPath is how ResolveAll tells this failure from a plain missing object.
                    leftPath = whole;
                    return nullptr;
                }
                current = &up->gameObject();
                continue;
            }
            Transform* next = current->transform().Find(part);
            if (next == nullptr)
            {
                return nullptr;
            }
            current = &next->gameObject();
        }
        return current;
    }

    /// The relative path that climbed above its bound, if one did.
    mutable std::string leftPath;

private:
    const RefResolver& base;
    const LoadContext::Deferred& d;
};
} // namespace

// Second half of loading: the Load functions queue their references with Defer, and the lookups
// happen here. The queued functions write through raw pointers to the fields, so the loaded values
// must not move or die before this call. A failed reference is added to errors and the loop goes
// on, so one pass reports them all.
void LoadContext::ResolveAll(const RefResolver& resolver)
{
    for (const Deferred& d : deferred)
    {
        // Made anew for each reference, because the roots and leftPath belong to that reference
        // alone.
        RelativeResolver relative(resolver, d);
        std::string e = d.resolve(relative);
        if (!e.empty())
        {
            // Replaces the generic "no object" text, which would hide that the path was stopped at
            // its bound.
            if (!relative.leftPath.empty())
            {
                e = "'" + relative.leftPath + "' climbs out of " +
                    (inTemplate || d.boundRoot == nullptr
                         ? std::string("the template")
                         : "'" + d.boundRoot->name + "', the object it is written in");
            }
            errors.push_back({file, d.pointer, e});
        }
    }
    // Drops the functions with their raw field pointers, so a later call does not write to these
    // fields again.
    deferred.clear();
}

// As in the other loaders, an empty string means success and any other text is the error. The
// value is written only after the type check, so a rejected input leaves the field as it was.
std::string FieldTraits<bool>::Load(const Json& j, bool& v, LoadContext&)
{
    if (!j.is_boolean())
    {
        return "expected true or false";
    }
    v = j.get<bool>();
    return {};
}

std::string FieldTraits<int>::Load(const Json& j, int& v, LoadContext&)
{
    // Stricter than is_number: 2.0 is held as a floating-point value and is rejected even though
    // it is whole.
    if (!j.is_number_integer())
    {
        return "expected an integer";
    }
    v = j.get<int>();
    return {};
}

std::string FieldTraits<float>::Load(const Json& j, float& v, LoadContext&)
{
    // Integers pass too, so 3 loads as 3.0f.
    if (!j.is_number())
    {
        return "expected a number";
    }
    v = j.get<float>();
    return {};
}

std::string FieldTraits<double>::Load(const Json& j, double& v, LoadContext&)
{
    if (!j.is_number())
    {
        return "expected a number";
    }
    v = j.get<double>();
    return {};
}

std::string FieldTraits<std::string>::Load(const Json& j, std::string& v, LoadContext&)
{
    if (!j.is_string())
    {
        return "expected a string";
    }
    v = j.get<std::string>();
    return {};
}

namespace
{
// Fills out from the front, so it needs room for maxCount values. Places beyond the array's length
// keep what the caller put there, which is how optional trailing numbers get defaults. An error at
// a later index leaves earlier places already written, so callers pass a local buffer and copy it
// on success.
std::string LoadFloats(const Json& j, float* out, std::size_t minCount, std::size_t maxCount)
{
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    {
        return "expected an array of " + std::to_string(minCount) +
               (maxCount != minCount ? " to " + std::to_string(maxCount) : std::string()) + " numbers";
    }
    for (std::size_t i = 0; i < j.size(); ++i)
    {
        if (!j[i].is_number())
        {
            return "expected a number at index " + std::to_string(i);
        }
        out[i] = j[i].get<float>();
    }
    return {};
}
} // namespace

std::string FieldTraits<Vec2>::Load(const Json& j, Vec2& v, LoadContext&)
{
    float f[2] = {};
    std::string e = LoadFloats(j, f, 2, 2);
    if (e.empty())
    {
        v = {f[0], f[1]};
    }
    return e;
}

std::string FieldTraits<Vec3>::Load(const Json& j, Vec3& v, LoadContext&)
{
    float f[3] = {0.0f, 0.0f, 0.0f};
    std::string e = LoadFloats(j, f, 2, 3);
    if (e.empty())
    {
        // With two numbers the field keeps its current z: [1, 2] loaded over (0, 0, 5) gives (1,
        // 2, 5).
        v = {f[0], f[1], j.size() == 3 ? f[2] : v.z};
    }
    return e;
}

std::string FieldTraits<Color>::Load(const Json& j, Color& v, LoadContext&)
{
    if (j.is_string())
    {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        {
            return "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
        }
        char* end = nullptr;
        unsigned long bits = std::strtoul(s.c_str() + 1, &end, 16);
        // strtoul stops at the first character it cannot use, so an end short of the terminator
        // means part of the text was not read as digits.
        if (end == nullptr || *end != '\0')
        {
            return "expected hexadecimal digits in '" + s + "'";
        }
        if (s.size() == 7)
        {
            // Appends an opaque alpha so both lengths share the shifts below: "#ff8000" becomes
            // 0xff8000ff, giving red 1, green 128/255, blue 0 and alpha 1.
            bits = (bits << 8) | 0xffu;
        }
        v = {static_cast<float>((bits >> 24) & 0xffu) / 255.0f,
             static_cast<float>((bits >> 16) & 0xffu) / 255.0f,
             static_cast<float>((bits >> 8) & 0xffu) / 255.0f, static_cast<float>(bits & 0xffu) / 255.0f};
        return {};
    }
    // Presets alpha to 1 for a three-number array. Array values are used as given, not divided by
    // 255 like the string form.
    float f[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::string e = LoadFloats(j, f, 3, 4);
    if (e.empty())
    {
        v = {f[0], f[1], f[2], f[3]};
    }
    return e;
}

std::string FieldTraits<LayerMask>::Load(const Json& j, LayerMask& v, LoadContext& ctx)
{
    // An integer is taken as the raw mask; layer names go through the lookup below.
    if (j.is_number_integer())
    {
        v.bits = j.get<std::uint32_t>();
        return {};
    }
    if (!j.is_array())
    {
        return "expected a list of layer names";
    }
    // Collected locally so that an unknown name leaves the field's mask untouched. An empty list
    // gives mask 0.
    std::uint32_t bits = 0;
    for (const Json& name : j)
    {
        if (!name.is_string())
        {
            return "expected a layer name";
        }
        // Names need an engine to look them up; without one, every name is reported as unknown.
        int layer = ctx.engine != nullptr ? ctx.engine->GetLayers().NameToLayer(name.get<std::string>()) : -1;
        if (layer < 0)
        {
            return "no layer named '" + name.get<std::string>() + "'";
        }
        // Each layer number is a bit position: layers 0 and 3 give 1 | 8 = 9.
        bits |= 1u << layer;
    }
    v.bits = bits;
    return {};
}

namespace detail
{
// Splits "@Level/Door:Hinge" into path "Level/Door" and typeName "Hinge". Without a colon typeName
// is not written, so callers pass it in empty.
bool ParseRefPath(const Json& j, std::string& path, std::string& typeName, std::string& error)
{
    if (!j.is_string() || j.get<std::string>().empty() || j.get<std::string>()[0] != '@')
    {
        error = "expected a reference \"@Object/Path\" or \"@Object/Path:Type\"";
        return false;
    }
    std::string s = j.get<std::string>().substr(1);
    // The last colon splits, so "@A:B:C" gives path "A:B" and type "C".
    std::size_t colon = s.rfind(':');
    if (colon != std::string::npos)
    {
        typeName = s.substr(colon + 1);
        path = s.substr(0, colon);
    }
    else
    {
        path = s;
    }
    // Catches both "@" alone and "@:Hinge".
    if (path.empty())
    {
        error = "empty reference path";
        return false;
    }
    return true;
}

// Returns the first match in the object's component order, so with several of one type the
// earliest wins. An empty typeName leaves the choice to fits alone.
Component* FindComponentOn(GameObject& object, std::string_view typeName,
                           const std::function<bool(Component*)>& fits)
{
    for (const auto& c : object.Components())
    {
        if (!fits(c.get()))
        {
            continue;
        }
        if (typeName.empty() || c->TypeName() == typeName)
        {
            return c.get();
        }
    }
    return nullptr;
}
} // namespace detail

// Null clears the handle at once. Otherwise only the syntax is checked here, and the field keeps
// its old value until ResolveAll finds the object, or for good if it does not.
std::string FieldTraits<Ref<GameObject>>::Load(const Json& j, Ref<GameObject>& v, LoadContext& ctx)
{
    if (j.is_null())
    {
        v.Reset();
        return {};
    }
    std::string path;
    std::string typeName;
    std::string error;
    if (!detail::ParseRefPath(j, path, typeName, error))
    {
        return error;
    }
    Ref<GameObject>* target = &v;
    ctx.Defer(ctx.pointer,
              [target, path](const RefResolver& r) -> std::string
              {
                  GameObject* o = r.FindObject(path);
                  if (o == nullptr)
                  {
                      return "no object at '" + path + "'";
                  }
                  *target = Ref<GameObject>(o);
                  return {};
              });
    return {};
}

void EventHook::Invoke() const
{
    // Copied first: an operation may rebind the hook it was called from.
    std::vector<Target> now = targets;
    // Each handle is read just before its call, so an entry whose component is gone by then is
    // skipped and the rest still run.
    for (const Target& t : now)
    {
        if (Component* c = t.component.Get())
        {
            c->CallOperation(t.operation);
        }
    }
}

std::string FieldTraits<EventHook>::Load(const Json& j, EventHook& v, LoadContext& ctx)
{
    if (!j.is_array())
    {
        return "expected a list of \"@Object:Component.Operation\"";
    }
    v.targets.clear();
    // Sized once before any element's address is taken; growing the list entry by entry could move
    // the targets and leave queued functions with dangling pointers.
    v.targets.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i)
    {
        std::string path;
        std::string member;
        std::string error;
        if (!detail::ParseRefPath(j[i], path, member, error))
        {
            return error;
        }
        std::size_t dot = member.find('.');
        // Both sides of the dot must be present. "Hinge.Open" has its dot at 5 and splits into
        // "Hinge" and "Open"; ".Open" and "Hinge." are refused.
        if (member.empty() || dot == std::string::npos || dot == 0 || dot + 1 == member.size())
        {
            return "expected \"@Object:Component.Operation\" at index " + std::to_string(i);
        }
        std::string typeName = member.substr(0, dot);
        std::string op = member.substr(dot + 1);
        EventHook::Target* target = &v.targets[i];
        // The index is added to the pointer so that an error names the entry, not just the whole
        // list.
        ctx.Defer(ctx.pointer + "/" + std::to_string(i),
                  [target, path, typeName, op](const RefResolver& r) -> std::string
                  {
                      GameObject* o = r.FindObject(path);
                      if (o == nullptr)
                      {
                          return "no object at '" + path + "'";
                      }
                      Component* c = detail::FindComponentOn(*o, typeName, [](Component*) { return true; });
                      if (c == nullptr)
                      {
                          return "'" + path + "' has no component " + typeName;
                      }
                      // Checked while resolving, so a misspelt operation becomes a load error
                      // instead of surfacing when the hook is invoked.
                      if (c->GetType() == nullptr || c->GetType()->FindOperation(op) == nullptr)
                      {
                          return typeName + " has no operation '" + op + "'";
                      }
                      // Written only after all checks pass, so a failed entry keeps its default
                      // target.
                      target->component = Ref<Component>(c);
                      target->operation = op;
                      return {};
                  });
    }
    return {};
}

// Asks whether b is what Copy would make of a: a's components are mapped to their counterparts
// before comparing. A hook to a Door inside the source thus equals the copy's hook to its own
// Door. Order counts, since Invoke runs targets in order.
bool FieldTraits<EventHook>::Same(const EventHook& a, const EventHook& b, const CopyContext& map)
{
    if (a.targets.size() != b.targets.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.targets.size(); ++i)
    {
        if (map.Map(a.targets[i].component.Get()) != b.targets[i].component.Get() ||
            a.targets[i].operation != b.targets[i].operation)
        {
            return false;
        }
    }
    return true;
}

void FieldTraits<EventHook>::Copy(const EventHook& from, EventHook& to, CopyContext& c)
{
    to.targets.clear();
    for (const EventHook::Target& t : from.targets)
    {
        to.targets.push_back({Ref<Component>(c.Map(t.component.Get())), t.operation});
    }
}

std::string FieldTraits<TemplateRef>::Load(const Json& j, TemplateRef& v, LoadContext& ctx)
{
    // Reset first, so unlike the number loaders a failed load leaves the field blank, not at its
    // old value.
    v = TemplateRef{};
    if (j.is_null())
    {
        return {};
    }
    if (!j.is_string())
    {
        return "expected a template name or \"@Object/Path\"";
    }
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '@')
    {
        // Keeps the "@" in the name; the object itself is filled into sceneObject later, by
        // ResolveAll.
        v.name = s;
        return FieldTraits<Ref<GameObject>>::Load(j, v.sceneObject, ctx);
    }
    if (ctx.engine == nullptr)
    {
        return "templates cannot be loaded here";
    }
    // A plain name is looked up at once, not deferred, so a missing template is reported from this
    // call.
    Result<const GameObject*> t = ctx.engine->Templates().Get(s);
    if (!t)
    {
        return t.GetError().Message();
    }
    v.name = s;
    v.prototype = t.Value();
    return {};
}

bool FieldTraits<TemplateRef>::Same(const TemplateRef& a, const TemplateRef& b, const CopyContext& map)
{
    // Name and prototype are compared directly because Copy carries them over unchanged; only the
    // scene object has a counterpart to map to.
    return a.name == b.name && a.prototype == b.prototype &&
           map.Map(a.sceneObject.Get()) == b.sceneObject.Get();
}

void FieldTraits<TemplateRef>::Copy(const TemplateRef& from, TemplateRef& to, CopyContext& c)
{
    to.name = from.name;
    to.prototype = from.prototype;
    to.sceneObject = Ref<GameObject>(c.Map(from.sceneObject.Get()));
}

} // namespace engine
