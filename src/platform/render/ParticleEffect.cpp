// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/render/ParticleEffect.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/scene/Fields.h"

namespace engine
{

// Simulates a particle emitter. Play seeds the generator, resets the clock and emits the burst;
// each Advance then moves and ages the particles, drops expired ones and emits new ones through
// EmitOne. Positions are stored in world or object space according to worldSpace, and
// GetWorldPosition converts on reading, so switching the flag reinterprets live particles.
void ParticleEffect::Describe(Fields& f)
{
    f("duration", duration)("loop", loop)("playOnAwake", playOnAwake)("rate", rate)("burst", burst);
    f("lifetime", lifetime)("speed", speed)("speedSpread", speedSpread)("size", size)("endSize", endSize);
    f("color", color)("endColor", endColor)("directionDegrees", directionDegrees)("spreadDegrees",
                                                                                  spreadDegrees);
    f("radius", radius)("gravity", gravity)("maxParticles", maxParticles)("sprite", sprite);
    f("sortingOrder", sortingOrder)("worldSpace", worldSpace)("unscaledTime", unscaledTime);
}

void ParticleEffect::OnEnable()
{
    renderSlot.Join(*this, RenderRole::Particles);
    particles.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
    // Disabling keeps the playing state, so an effect switched off mid-play resumes where it was:
    // Play returns early.
    if (playOnAwake)
    {
        Play();
    }
}

void ParticleEffect::Play()
{
    if (playing)
    {
        return;
    }
    // One draw from the engine's source per Play keeps the effect reproducible without the effect's
    // own draws shifting every later gameplay draw.
    random.Seed(gameObject().HasEngine() ? GetEngine().random.NextU32() : 1u);
    playing = true;
    playTime = 0.0f;
    emitDebt = 0.0f;
    Emit(burst);
}

void ParticleEffect::Stop()
{
    playing = false;
}

void ParticleEffect::Clear()
{
    particles.clear();
}

void ParticleEffect::Emit(int count)
{
    for (int i = 0; i < count; ++i)
    {
        EmitOne();
    }
}

void ParticleEffect::EmitOne()
{
    // At the limit new particles are dropped, not queued.
    if (static_cast<int>(particles.size()) >= maxParticles)
    {
        return;
    }
    const Transform& t = transform();
    float turn = t.GetRotation();
    // The spread is centred: 90 degrees about a direction of 90 gives 45 to 135.
    float angle = directionDegrees + random.Range(-0.5f, 0.5f) * spreadDegrees;
    // Object-space particles skip the turn, as GetWorldPosition applies the transform later and
    // would turn them twice.
    Vec2 dir = Rotate({1.0f, 0.0f}, angle + (worldSpace ? turn : 0.0f));
    Vec2 offset = random.InsideUnitCircle() * radius;
    Particle p;
    p.position = worldSpace ? t.GetPosition().xy() + offset : offset;
    p.velocity = dir * (speed + random.Range(-speedSpread, speedSpread));
    p.lifetime = lifetime;
    particles.push_back(p);
}

void ParticleEffect::Advance(float dt)
{
    if (dt <= 0.0f)
    {
        return;
    }
    // Runs before emission, so new particles start at age 0 and first move on the next step.
    for (Particle& p : particles)
    {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    particles.erase(std::remove_if(particles.begin(), particles.end(),
                                   [](const Particle& p) { return p.age >= p.lifetime; }),
                    particles.end());
    if (!playing)
    {
        return;
    }
    float emitTime = dt;
    if (!loop && playTime + dt >= duration)
    {
        // Only the time left in the duration emits: with duration 1, playTime 0.75 and dt 0.5,
        // emitTime is 0.25.
        emitTime = std::max(0.0f, duration - playTime);
        playing = false;
    }
    playTime += dt;
    if (loop && duration > 0.0f && playTime >= duration)
    {
        // Each new cycle starts with the burst again, like the first.
        playTime -= duration;
        Emit(burst);
    }
    // Fractions carry over between frames: rate 10 and dt 0.25 add 2.5, emitting two and keeping
    // 0.5.
    emitDebt += rate * emitTime;
    while (emitDebt >= 1.0f)
    {
        emitDebt -= 1.0f;
        EmitOne();
    }
}

Vec2 ParticleEffect::GetWorldPosition(const Particle& p) const
{
    return worldSpace ? p.position : transform().TransformPoint(p.position);
}

void ParticleEffect::OnDisable()
{
    renderSlot.Leave();
}

} // namespace engine
