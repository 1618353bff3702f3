// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/scene/Layers.h"

namespace engine
{

Layers::Layers()
{
    names[0] = "Default";
}

int Layers::NameToLayer(std::string_view name) const
{
    if (name.empty())
    {
        // Without this, an empty name would match the first slot that has no name.
        return -1;
    }
    for (int i = 0; i < 32; ++i)
    {
        // When two layers share a name, the lowest index wins.
        if (names[static_cast<std::size_t>(i)] == name)
        {
            return i;
        }
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) const
{
    // Static, so the reference returned for an out-of-range layer stays valid after the call.
    static const std::string empty;
    return layer >= 0 && layer < 32 ? names[static_cast<std::size_t>(layer)] : empty;
}

void Layers::SetName(int layer, std::string name)
{
    if (layer >= 0 && layer < 32)
    {
        names[static_cast<std::size_t>(layer)] = std::move(name);
    }
}

} // namespace engine
