// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"

namespace engine
{

/// What the engine knows of a component class by name: how to make one and which operations content may
/// call by name (animation events and event hooks).
struct TypeInfo
{
    using Operation = void (*)(Component&);

    std::string name;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> factory;
    std::map<std::string, Operation, std::less<>> operations;
    /// The registered base class whose operations this type also answers to (see Builder::Base), or null.
    const TypeInfo* base = nullptr;

    /// The type's own operation of that name, else the nearest base class's.
    const Operation* FindOperation(std::string_view op) const
    {
        for (const TypeInfo* t = this; t != nullptr; t = t->base)
        {
            if (auto it = t->operations.find(op); it != t->operations.end())
            {
                return &it->second;
            }
        }
        return nullptr;
    }
};

/// Registers component types by the name content uses (the C++ class name).
class ComponentRegistry final
{
public:
    template <class T> class Builder
    {
    public:
        Builder(TypeInfo& t, const ComponentRegistry& r) : info(t), registry(r) {}
        /// Makes operation M callable by name.
        template <void (T::*M)()> Builder& Op(const char* name)
        {
            info.operations[name] = [](Component& c) { (static_cast<T&>(c).*M)(); };
            return *this;
        }
        /// Lets content call the operations registered on base class B by name on this type too, so an
        /// operation declared once on a base (a virtual one reaches the subclass's version) is not
        /// registered again on every subclass. B must be registered first.
        template <class B>
        requires std::is_base_of_v<B, T> Builder& Base()
        {
            info.base = registry.Find(std::type_index(typeid(B)));
            if (info.base == nullptr)
            {
                Log::Warn("registry", info.name + ": base class registered after it, or not at all");
            }
            return *this;
        }

    private:
        TypeInfo& info;
        const ComponentRegistry& registry;
    };

    template <class T> Builder<T> Register(const std::string& name)
    {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->cppType = typeid(T);
        info->factory = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        TypeInfo& ref = *info;
        if (byName.count(name) != 0)
        {
            Log::Warn("registry", "component type registered twice: " + name);
        }
        byName[name] = &ref;
        byType[typeid(T)] = &ref;
        types.push_back(std::move(info));
        return Builder<T>(ref, *this);
    }

    const TypeInfo* Find(std::string_view name) const
    {
        auto it = byName.find(std::string(name));
        return it == byName.end() ? nullptr : it->second;
    }
    const TypeInfo* Find(std::type_index t) const
    {
        auto it = byType.find(t);
        return it == byType.end() ? nullptr : it->second;
    }
    std::unique_ptr<Component> Create(const TypeInfo& info) const;

private:
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

} // namespace engine
