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
// Deep-copies a tree of objects, either into new objects or onto a copy made earlier. Both ways
// first line up source and copy, filling the CopyContext with counterparts and a Pending list with
// component pairs, and leave the described fields to CopyFields at the end. CopyTree gets there
// through CopyNode, which creates the objects; CopyOnto gets there through SameShape, which checks
// that the existing ones still fit. The two must skip the same source components, or a fresh copy
// would not pass the shape check.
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
    // The list takes ownership before the children are copied, which puts a parent ahead of its
    // children. dst stays valid, since moving the unique_ptr does not move the object.
    out.push_back(std::move(node));
    dst->tag = src.tag;
    dst->layer = src.layer;
    dst->SetActiveFlagSilently(src.activeSelf());
    if (parent != nullptr)
    {
        dst->transform().SetParent(&parent->transform(), false);
    }
    // Local values are written after the parent is set, so they end up equal to the source's
    // whatever SetParent did to them.
    dst->transform().SetLocalPosition(src.transform().GetLocalPosition());
    dst->transform().SetLocalRotation(src.transform().GetLocalRotation());
    dst->transform().SetLocalScale(src.transform().GetLocalScale());
    ctx.objects[&src] = dst;
    for (const auto& c : src.Components())
    {
        // Destroyed components have no counterpart and no entry in the map. SameShape passes over
        // them in the same way.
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
/// Whether copy has the shape of src: live components of the same classes in the same order, and children
/// of the same shape. A copy's objects and components map to the source's as CopyNode made them.
bool SameShape(const GameObject& src, GameObject& copy, CopyContext& ctx, std::vector<GameObject*>& tree,
               std::vector<const GameObject*>& sources, std::vector<Pending>& pending)
{
    ctx.objects[&src] = &copy;
    tree.push_back(&copy);
    sources.push_back(&src);
    std::size_t next = 0;
    const auto& mine = copy.Components();
    for (const auto& c : src.Components())
    {
        if (const_cast<Component&>(*c).EngineState().destroyed || c->GetType() == nullptr)
        {
            continue;
        }
        // Destroyed components in the copy are stepped over too. A source with A, B fits a copy
        // with A, a destroyed C, B: next moves from 1 to 2 before B is compared.
        while (next < mine.size() && mine[next]->EngineState().destroyed)
        {
            ++next;
        }
        if (next >= mine.size() || mine[next]->GetType() != c->GetType())
        {
            return false;
        }
        ctx.components[c.get()] = mine[next].get();
        pending.push_back({c.get(), mine[next].get()});
        ++next;
    }
    // Whatever is left in the copy must be destroyed; one more live component means the shape
    // differs.
    for (; next < mine.size(); ++next)
    {
        if (!mine[next]->EngineState().destroyed)
        {
            return false;
        }
    }
    const auto& from = src.transform().GetChildren();
    const auto& to = copy.transform().GetChildren();
    if (from.size() != to.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < from.size(); ++i)
    {
        if (!SameShape(from[i]->gameObject(), to[i]->gameObject(), ctx, tree, sources, pending))
        {
            return false;
        }
    }
    return true;
}

void CopyFields(const std::vector<Pending>& pending, CopyContext& context)
{
    // Fields are copied once every object and component of the copy exists, so references remap.
    std::vector<void*> addresses;
    for (const Pending& p : pending)
    {
        // The list holds the field addresses of one component, so it is emptied for each pair. The
        // second Describe relies on both components having the same type, so that their fields
        // come in the same order.
        addresses.clear();
        Fields collect(addresses);
        const_cast<Component*>(p.from)->Describe(collect);
        Fields apply(addresses, context);
        p.to->Describe(apply);
    }
}
} // namespace

bool ObjectCopier::CopyOnto(const GameObject& source, GameObject& copy, CopyContext& context,
                            std::vector<GameObject*>& tree)
{
    std::vector<Pending> pending;
    std::vector<const GameObject*> sources;
    tree.clear();
    // The whole shape is checked before the first write to the copy, so a mismatch found deep in
    // the tree leaves its objects as they were.
    if (!SameShape(source, copy, context, tree, sources, pending))
    {
        tree.clear();
        return false;
    }
    // SameShape adds to tree and sources together, so equal indices are counterparts.
    for (std::size_t i = 0; i < tree.size(); ++i)
    {
        const GameObject* src = sources[i];
        GameObject* dst = tree[i];
        dst->name = src->name;
        dst->tag = src->tag;
        dst->layer = src->layer;
        dst->SetActiveFlagSilently(src->activeSelf());
        dst->transform().SetLocalPosition(src->transform().GetLocalPosition());
        dst->transform().SetLocalRotation(src->transform().GetLocalRotation());
        dst->transform().SetLocalScale(src->transform().GetLocalScale());
    }
    for (const Pending& p : pending)
    {
        p.to->SetEnabled(p.from->IsEnabled());
    }
    CopyFields(pending, context);
    return true;
}

std::vector<std::unique_ptr<GameObject>> ObjectCopier::CopyTree(Engine& engine, const GameObject& source,
                                                                CopyContext& context)
{
    std::vector<std::unique_ptr<GameObject>> out;
    std::vector<Pending> pending;
    CopyNode(engine, source, nullptr, out, context, pending);
    CopyFields(pending, context);
    // Waits until the active flags of the whole tree are set. CopyNode adds the root first, so
    // front() exists and is the root.
    out.front()->RecomputeHierarchyFlagSilently();
    return out;
}

} // namespace engine
