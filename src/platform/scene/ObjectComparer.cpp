// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/scene/ObjectComparer.h"

#include <sstream>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"

namespace engine
{
namespace
{
// Lists the differences between two lists of object trees as readable lines. Match walks both
// sides together by index, reports what differs on the objects themselves, and records
// counterparts in a CopyContext and matched components in a list of pairs. Compare then goes
// through those pairs and checks their fields. The two passes must keep this order, because a
// field can refer to an object that Match reaches later in the walk.
struct Pair
{
    const Component* a;
    const Component* b;
    std::string where;
};

// Uses the stream's default of six significant digits, so values that differ beyond that print
// alike: 0.1234561 and 0.1234564 both read 0.123456.
std::string Show(const Vec3& v)
{
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

/// Matches b's tree to a's, object by object and component by component, noting what differs on the way.
void Match(const GameObject& a, const GameObject& b, CopyContext& map, std::vector<Pair>& pairs,
           std::vector<std::string>& out)
{
    const std::string where = a.Path();
    auto differ = [&](const std::string& what) { out.push_back(where + ": " + what); };
    if (a.name != b.name)
    {
        // Objects with different names are not counterparts, so the walk stops here: one line is
        // reported, the subtree is skipped, and neither object enters the map or the pairs.
        differ("named '" + b.name + "' on the other side");
        return;
    }
    map.objects[&a] = const_cast<GameObject*>(&b);
    if (a.tag != b.tag)
    {
        differ("tag '" + a.tag + "' against '" + b.tag + "'");
    }
    if (a.layer != b.layer)
    {
        differ("layer " + std::to_string(a.layer) + " against " + std::to_string(b.layer));
    }
    if (a.activeSelf() != b.activeSelf())
    {
        differ("active flag differs");
    }
    const Transform& ta = a.transform();
    const Transform& tb = b.transform();
    if (!(ta.GetLocalPosition() == tb.GetLocalPosition()))
    {
        differ("position " + Show(ta.GetLocalPosition()) + " against " + Show(tb.GetLocalPosition()));
    }
    if (ta.GetLocalRotation() != tb.GetLocalRotation())
    {
        differ("rotation " + std::to_string(ta.GetLocalRotation()) + " against " +
               std::to_string(tb.GetLocalRotation()));
    }
    if (!(ta.GetLocalScale() == tb.GetLocalScale()))
    {
        differ("scale " + Show(ta.GetLocalScale()) + " against " + Show(tb.GetLocalScale()));
    }
    const auto& ca = a.Components();
    const auto& cb = b.Components();
    if (ca.size() != cb.size())
    {
        differ(std::to_string(ca.size()) + " components against " + std::to_string(cb.size()));
    }
    // Pairing is by index alone, up to the shorter list. With A, B against X, A, B, index 0
    // compares A with X and index 1 compares B with A, so an inserted component also shows up as
    // type differences after it.
    for (std::size_t i = 0; i < ca.size() && i < cb.size(); ++i)
    {
        if (ca[i]->GetType() != cb[i]->GetType())
        {
            differ("component " + std::to_string(i) + " is " + ca[i]->TypeName() + " against " +
                   cb[i]->TypeName());
            // Components of different types describe different fields, so they must not become a
            // pair.
            continue;
        }
        if (ca[i]->IsEnabled() != cb[i]->IsEnabled())
        {
            differ(ca[i]->TypeName() + " enabled flag differs");
        }
        map.components[ca[i].get()] = cb[i].get();
        pairs.push_back({ca[i].get(), cb[i].get(), where});
    }
    const auto& kids = ta.GetChildren();
    const auto& otherKids = tb.GetChildren();
    if (kids.size() != otherKids.size())
    {
        differ(std::to_string(kids.size()) + " children against " + std::to_string(otherKids.size()));
    }
    for (std::size_t i = 0; i < kids.size() && i < otherKids.size(); ++i)
    {
        Match(kids[i]->gameObject(), otherKids[i]->gameObject(), map, pairs, out);
    }
}
} // namespace

std::vector<std::string> ObjectComparer::Compare(const std::vector<const GameObject*>& a,
                                                 const std::vector<const GameObject*>& b)
{
    std::vector<std::string> out;
    if (a.size() != b.size())
    {
        out.push_back(std::to_string(a.size()) + " roots against " + std::to_string(b.size()));
    }
    CopyContext map;
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    {
        Match(*a[i], *b[i], map, pairs, out);
    }
    // Fields are compared once every counterpart is known, so references anywhere in the trees map.
    std::vector<void*> fields;
    std::vector<std::string> differing;
    for (const Pair& p : pairs)
    {
        // The vectors are reused between pairs and must be emptied first. Describe on a's
        // component collects the addresses of its fields, then Describe on b's component compares
        // against them. That works because Match pairs components of one type, which describe
        // their fields alike.
        fields.clear();
        differing.clear();
        Fields collect(fields);
        const_cast<Component*>(p.a)->Describe(collect);
        Fields compare(fields, map, differing);
        const_cast<Component*>(p.b)->Describe(compare);
        for (const std::string& name : differing)
        {
            out.push_back(p.where + ": " + p.a->TypeName() + "." + name + " differs");
        }
    }
    return out;
}

} // namespace engine
