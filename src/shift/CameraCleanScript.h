// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene/Component.h"

namespace game
{

/// Keeps the screen outside the camera's viewport black, so letterbox bars and the margins of a narrow
/// viewport never show stale pixels.
///
/// Our render system already begins every frame's draw list with a whole-screen opaque-black clear,
/// ahead of the main camera's own viewport clear, and never touches the camera's viewport to do it. So
/// the camera carries this component to say what it relies on, and it has no work of its own each frame:
/// it only checks, once at start, that the camera it sits on is the one that draws.
class CameraCleanScript final : public engine::Component
{
public:
    void Start() override;
};

} // namespace game
