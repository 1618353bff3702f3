// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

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
    /// The atlas page files the frames will draw from, given once the scene is loaded, so a back end may
    /// start reading them before the first frame needs them. Doing nothing is always right.
    virtual void PrepareAtlasPages(const std::vector<std::string>& /*paths*/) {}
};

} // namespace engine
