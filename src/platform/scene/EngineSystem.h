// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

namespace engine
{

/// A service the engine steps in its frame (physics, input, animation, audio, rendering, preferences).
/// Each hook is one phase of Engine::Frame; a system overrides the phases it takes part in.
class EngineSystem
{
public:
    virtual ~EngineSystem() = default;

    /// Phase 2, after every component's FixedUpdate: advance by one fixed step and dispatch its contacts.
    virtual void FixedStep(double /*dt*/) {}
    /// Phase 3: read devices and evaluate actions.
    virtual void ReadInput() {}
    /// Phase 6: advance animations (game seconds, real seconds).
    virtual void Animate(double /*gameDt*/, double /*realDt*/) {}
    /// Phase 7.
    virtual void Render() {}
    /// Phase 8, after pending destroys and before a requested scene load.
    virtual void EndOfFrame() {}
    /// After a scene's objects have been created and awoken.
    virtual void SceneLoaded(int /*sceneNumber*/) {}
};

} // namespace engine
