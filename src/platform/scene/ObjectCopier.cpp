// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/scene/ObjectCopier.h"

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"

namespace engine
{
namespace
{
struct Pending
{
    const Component* from;
    Component* to;
};

GameObject* CopyNode(Engine& engine, const GameObject& src, GameObject* parent,
                     std::vector<std::unique_ptr<GameObject>>& out, CopyContext& ctx,
                     std::vector<Pending>& pending)
{
    auto node = std::make_unique<GameObject>(&engine, src.name);
    GameObject* dst = node.get();
    out.push_back(std::move(node));
    dst->tag = src.tag;
    dst->layer = src.layer;
    dst->SetActiveFlagSilently(src.activeSelf());
    if (parent != nullptr)
    {
        dst->transform().SetParent(&parent->transform(), false);
    }
    dst->transform().SetLocalPosition(src.transform().GetLocalPosition());
    dst->transform().SetLocalRotation(src.transform().GetLocalRotation());
    dst->transform().SetLocalScale(src.transform().GetLocalScale());
    ctx.objects[&src] = dst;
    for (const auto& c : src.Components())
    {
        if (const_cast<Component&>(*c).EngineState().destroyed)
        {
            continue;
        }
        const TypeInfo* info = c->GetType();
        if (info == nullptr)
        {
            Log::Warn("scene", "cannot copy an unregistered component on '" + src.Path() + "'");
            continue;
        }
        std::unique_ptr<Component> copy = engine.Registry().Create(*info);
        copy->Attach(*dst, info);
        copy->SetEnabled(c->IsEnabled());
        Component& ref = dst->AddComponent(std::move(copy));
        ctx.components[c.get()] = &ref;
        pending.push_back({c.get(), &ref});
    }
    for (const Transform* child : src.transform().GetChildren())
    {
        CopyNode(engine, child->gameObject(), dst, out, ctx, pending);
    }
    return dst;
}
} // namespace

std::vector<std::unique_ptr<GameObject>> ObjectCopier::CopyTree(Engine& engine, const GameObject& source,
                                                                CopyContext& context)
{
    std::vector<std::unique_ptr<GameObject>> out;
    std::vector<Pending> pending;
    CopyNode(engine, source, nullptr, out, context, pending);
    // Fields are copied once every object and component of the copy exists, so references remap.
    std::vector<void*> addresses;
    for (const Pending& p : pending)
    {
        addresses.clear();
        Fields collect(addresses);
        const_cast<Component*>(p.from)->Describe(collect);
        Fields apply(addresses, context);
        p.to->Describe(apply);
    }
    out.front()->RecomputeHierarchyFlagSilently();
    return out;
}

} // namespace engine
