// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace game::test
{

/// Every component of type T in the loaded scene, on active objects or not, root by root in the order the
/// engine lists them. Content tests ask what a scene holds, switched-off pools included.
template <class T> std::vector<T*> AllInScene(engine::Engine& e)
{
    std::vector<T*> all;
    for (engine::GameObject* root : e.Roots())
    {
        root->GetComponentsInChildren<T>(all, true);
    }
    return all;
}

} // namespace game::test
