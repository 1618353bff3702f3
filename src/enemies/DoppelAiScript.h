// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "enemies/GhostAiScript.h"

namespace engine
{
class AudioSource;
}

namespace game
{

/// The snapping ghost. It follows the player grinding, opens (ready to snap) when the player comes within
/// 2 units and closes again beyond 4; when the range test succeeds it snaps: it lands on the player and
/// reports the hit at once. No ranged or out-of-range move.
class DoppelAiScript final : public GhostAiScript
{
public:
    /// Opens when the player is nearer than this (metres).
    static constexpr float kOpenDistance = 2.0f;
    /// Closes when the player is farther than this (metres).
    static constexpr float kCloseDistance = 4.0f;
    /// Recovery after a snap (seconds).
    static constexpr float kSnapRecovery = 1.3f;

    void Describe(engine::Fields& f) override;
    void Update() override;

    /// Animation event: starts the next grinding sound of grindClip, in turn.
    void GrindAudio();
    /// Stops the grinding sound, if one runs.
    void GrindEnd();

    /// The snap lands anywhere the range sweep reaches.
    float DangerReach() const override;
    bool IsSnapReady() const { return snapReady; }

    // --- Fields ------------------------------------------------------------------------------------------
    std::vector<engine::AudioClipRef> grindClip;
    std::vector<engine::AudioClipRef> openClip;
    std::vector<engine::AudioClipRef> closeClip;

protected:
    /// The snap.
    void InRangeAction() override;

private:
    bool snapReady = false;
    engine::Ref<engine::AudioSource> grindSource;
    bool isGrinding = false;
    int grindIndex = 0;
};

} // namespace game
