// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine
{

/// A set of layers, as the bits of their numbers.
struct LayerMask
{
    std::uint32_t bits = 0xffffffffu;

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits & (1u << layer)) != 0; }
    bool operator==(const LayerMask&) const = default;
};

/// The names of the 32 layers, set by the project settings in data/.
class Layers final
{
public:
    Layers();

    /// The layer's number, or -1 for a name no layer has.
    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;
    void SetName(int layer, std::string name);

private:
    std::array<std::string, 32> names;
};

} // namespace engine
