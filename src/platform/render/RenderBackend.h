// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/render/DrawList.h"

namespace engine
{

/// Where a frame's draw list goes: the SDL renderer in the game, a recorder in headless runs.
class RenderBackend
{
public:
    RenderBackend() = default;
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;
    virtual ~RenderBackend() = default;

    /// Draws one frame. The list and the sprites it names are valid during the call only.
    virtual void Submit(const DrawList& list) = 0;
};

} // namespace engine
