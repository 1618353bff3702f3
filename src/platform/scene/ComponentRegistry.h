// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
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

    const Operation* FindOperation(std::string_view op) const
    {
        auto it = operations.find(op);
        return it == operations.end() ? nullptr : &it->second;
    }
};

/// Registers component types by the name content uses (the C++ class name).
class ComponentRegistry final
{
public:
    template <class T>
    class Builder
    {
    public:
        explicit Builder(TypeInfo& t) : info(t) {}
        /// Makes operation M callable by name.
        template <void (T::*M)()>
        Builder& Op(const char* name)
        {
            info.operations[name] = [](Component& c) { (static_cast<T&>(c).*M)(); };
            return *this;
        }

    private:
        TypeInfo& info;
    };

    template <class T>
    Builder<T> Register(const std::string& name)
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
        return Builder<T>(ref);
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
