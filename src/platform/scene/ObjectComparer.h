// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace engine
{

class GameObject;

/// Compares object trees as content sees them: names and order of children, tags, layers, active flags,
/// local transforms, components (type, order, enabled flag) and every described field. References compare
/// by where they point: a reference into one side must point at the counterpart on the other side.
/// Used to check that two ways of writing content (say, flat and built on templates) load alike.
class ObjectComparer final
{
public:
    /// Each root of a is compared with the root of b at the same index. Returns one line per difference
    /// ("Menu/Page 4/Core/Chapter 1: ChapterButton.finger differs"); empty when the trees are the same.
    static std::vector<std::string> Compare(const std::vector<const GameObject*>& a,
                                            const std::vector<const GameObject*>& b);
};

} // namespace engine
