// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/render/NullRenderBackend.h"

#include "platform/scene/GameObject.h"

namespace engine
{

// Keeps a copy of the latest frame, with source names read now because the source pointers may not
// outlive their objects.
void NullRenderBackend::Submit(const DrawList& list)
{
    last.assign(list.begin(), list.end());
    names.clear();
    for (const DrawItem& d : last)
    {
        names.push_back(d.source != nullptr ? d.source->gameObject().name : std::string());
    }
    ++frames;
}

} // namespace engine
