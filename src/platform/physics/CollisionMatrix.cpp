// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/physics/CollisionMatrix.h"

#include <string>

namespace engine
{

// Keeps one 16-bit mask per layer: bit n of masks[m] says whether layer m meets layer n. The
// constructor sets every bit, and FromSettings clears the listed pairs in a fresh matrix,
// returning either that or the first error. PhysicsWorld copies a layer's category and mask bits
// into its fixtures' filters.
CollisionMatrix::CollisionMatrix()
{
    masks.fill(0xffffu);
}

Result<CollisionMatrix> CollisionMatrix::FromSettings(const Json& settings, const Layers& layers,
                                                      const std::string& file)
{
    CollisionMatrix m;
    if (!settings.is_object() || !settings.contains("collisionMatrix"))
    {
        return m;
    }
    const Json& entry = settings["collisionMatrix"];
    if (!entry.is_object())
    {
        return Error{file, "/collisionMatrix", "expected an object of layer name -> layers it does not meet"};
    }
    // NameToLayer answers an unknown name with a negative number. A layer above 15 has to be
    // refused here, because SetCollides would ignore it without a word.
    auto layerOf = [&](const std::string& name, const std::string& where) -> Result<int>
    {
        int n = layers.NameToLayer(name);
        if (n < 0)
        {
            return Error{file, where, "no layer named '" + name + "'"};
        }
        if (n >= kLayerCount)
        {
            return Error{file, where, "layer '" + name + "' is above 15 and cannot take part in contacts"};
        }
        return n;
    };
    for (auto it = entry.begin(); it != entry.end(); ++it)
    {
        std::string where = "/collisionMatrix/" + it.key();
        Result<int> a = layerOf(it.key(), where);
        if (!a)
        {
            return a.GetError();
        }
        if (!it.value().is_array())
        {
            return Error{file, where, "expected a list of layer names"};
        }
        for (std::size_t i = 0; i < it.value().size(); ++i)
        {
            const Json& other = it.value()[i];
            std::string at = where + "/" + std::to_string(i);
            if (!other.is_string())
            {
                return Error{file, at, "expected a layer name"};
            }
            Result<int> b = layerOf(other.get<std::string>(), at);
            if (!b)
            {
                return b.GetError();
            }
            // Clearing a cleared bit changes nothing, so a pair may be listed twice or from both
            // sides.
            m.SetCollides(a.Value(), b.Value(), false);
        }
    }
    return m;
}

void CollisionMatrix::SetCollides(int layerA, int layerB, bool collides)
{
    if (layerA < 0 || layerB < 0 || layerA >= kLayerCount || layerB >= kLayerCount)
    {
        return;
    }
    auto a = static_cast<std::size_t>(layerA);
    auto b = static_cast<std::size_t>(layerB);
    if (collides)
    {
        masks[a] = static_cast<std::uint16_t>(masks[a] | CategoryBits(layerB));
        masks[b] = static_cast<std::uint16_t>(masks[b] | CategoryBits(layerA));
    }
    else
    {
        // Both masks change, which keeps the table symmetric: parting layers 2 and 5 turns a full
        // masks[2] into 0xffdf and a full masks[5] into 0xfffb.
        masks[a] = static_cast<std::uint16_t>(masks[a] & ~CategoryBits(layerB));
        masks[b] = static_cast<std::uint16_t>(masks[b] & ~CategoryBits(layerA));
    }
}

bool CollisionMatrix::Collides(int layerA, int layerB) const
{
    // Both directions must agree, as in Box2D's default filter. A layer outside 0 to 15 has no
    // bits, so the answer for it is false.
    return (MaskBits(layerA) & CategoryBits(layerB)) != 0 && (MaskBits(layerB) & CategoryBits(layerA)) != 0;
}

std::uint16_t CollisionMatrix::CategoryBits(int layer)
{
    return layer >= 0 && layer < kLayerCount ? static_cast<std::uint16_t>(1u << layer) : std::uint16_t{0};
}

std::uint16_t CollisionMatrix::MaskBits(int layer) const
{
    return layer >= 0 && layer < kLayerCount ? masks[static_cast<std::size_t>(layer)] : std::uint16_t{0};
}

} // namespace engine
