// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/core/Random.h"
#include "platform/render/RenderSlot.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

namespace engine
{

/// A simple particle emitter: a burst at Play, then `rate` particles a second for `duration` seconds
/// (over and over when `loop`). Each particle flies out at `speed` in a direction within `spreadDegrees`
/// of `directionDegrees` (turned with the object), from a point within `radius` of the object, and
/// lives `lifetime` seconds while its size and colour go from the start values to the end values.
///
/// Draws come from a generator seeded from the engine's random source at each Play, so a run with the
/// same seed repeats its particles exactly. Simulated by the render system in game time (real time
/// with `unscaledTime`); an inactive object's particles stand still and are not drawn.
class ParticleEffect final : public Component
{
public:
    float duration = 1.0f;
    bool loop = true;
    bool playOnAwake = true;
    /// Particles a second while emitting.
    float rate = 10.0f;
    /// Particles emitted at once by Play.
    int burst = 0;
    float lifetime = 1.0f;
    /// World units a second, plus or minus speedSpread.
    float speed = 2.0f;
    float speedSpread = 0.0f;
    /// World units across, at birth and at death.
    float size = 0.2f;
    float endSize = 0.2f;
    Color color{};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    /// Degrees counter-clockwise from the object's right; 90 is up.
    float directionDegrees = 90.0f;
    float spreadDegrees = 360.0f;
    float radius = 0.0f;
    /// Added to the velocity each second (world units a second squared).
    Vec2 gravity{};
    int maxParticles = 100;
    /// No sprite draws flat squares.
    SpriteRef sprite;
    int sortingOrder = 0;
    /// Off: the particles move with the object.
    bool worldSpace = true;
    bool unscaledTime = false;

    struct Particle
    {
        Vec2 position;
        Vec2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Starts emitting from the beginning (burst, then rate). Does nothing while already playing.
    void Play();
    /// Stops emitting; the particles already out live their lives.
    void Stop();
    /// Removes every particle (emission goes on if playing).
    void Clear();
    /// Emits count particles now.
    void Emit(int count);
    /// Emitting (between Play and Stop, or the end of a duration that does not loop).
    bool IsPlaying() const { return playing; }
    /// Emitting, or particles still alive.
    bool IsAlive() const { return playing || !particles.empty(); }
    int GetParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& GetParticles() const { return particles; }

    /// Steps the particles and the emission by dt seconds. Called by the render system each frame.
    void Advance(float dt);
    /// Where a particle is in the world now (applies the object's transform when worldSpace is off).
    Vec2 GetWorldPosition(const Particle& p) const;

    /// Engine bookkeeping: membership in the render system's lists while active and enabled.
    RenderSlot renderSlot;

private:
    void EmitOne();

    std::vector<Particle> particles;
    Random random;
    float playTime = 0.0f;
    float emitDebt = 0.0f;
    bool playing = false;
};

} // namespace engine
