// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/ShockwaveScript.h"

#include <string>

#include "hazards/ElectroVfxScript.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace game
{

// Launches a pooled wave and leaves sparks along its path until the spark list runs out or the
// wave hits something. Emit places and activates the object, starts Discharging and then pushes
// the body; a collision and the end of the spark chain both finish in Destruction, which parks the
// object for the next Emit. Emit raises launching around the activation so that Awake does not
// park a wave that is just being released.
void ShockwaveScript::Describe(engine::Fields& f)
{
    f("speed", speed)("electroVfx", electroVfx)("dir", dir)("rb", rb);
}

void ShockwaveScript::Awake()
{
    if (!rb)
    {
        rb = GetComponent<engine::Rigidbody2D>();
    }
    // A wave placed active parks itself; one activated by its first Emit is being launched.
    if (!launching)
    {
        gameObject().SetActive(false);
    }
}

void ShockwaveScript::OnCollisionEnter2D(const engine::Collision2D& /*collision*/)
{
    Destruction();
}

void ShockwaveScript::Emit(engine::Vec3 origin, bool advanced, engine::Vec2 target)
{
    launching = true;
    transform().SetPosition(origin);
    if (rb)
    {
        rb->SetPosition({origin.x, origin.y});
    }
    // A first activation runs Awake, which can fill in an unset rb, so rb has to be tested again
    // after this line.
    gameObject().SetActive(true);
    launching = false;
    StartRoutine(Discharging());
    // With no sparks the wave is already gone, and a parked body is not pushed.
    if (!gameObject().activeInHierarchy() || !rb)
    {
        return;
    }
    if (advanced)
    {
        rb->AddForce(target * kAdvancedForce, engine::ForceMode2D::Force);
    }
    else
    {
        rb->AddForce(dir.Normalized() * speed, engine::ForceMode2D::Impulse);
    }
}

engine::Routine ShockwaveScript::Discharging()
{
    int number = 0;
    for (std::size_t i = 0;; ++i)
    {
        // The wait comes before each spark: three entries fire at about 0.05, 0.10 and 0.15 s, and
        // the wave parks right after the third. An empty list parks it without waiting.
        if (i >= electroVfx.size())
        {
            Destruction();
            co_return;
        }
        co_await engine::Wait{kSparkGap};
        int shape = GetEngine().random.Range(1, 8);
        if (shape == number)
        {
            shape = GetEngine().random.Range(1, 8);
        }
        number = shape;
        if (electroVfx[i])
        {
            engine::Vec3 at = transform().GetPosition();
            electroVfx[i]->Discharge(at, std::to_string(number));
        }
    }
}

void ShockwaveScript::Destruction()
{
    if (!gameObject().activeInHierarchy())
    {
        return;
    }
    StopAllRoutines();
    if (rb)
    {
        rb->SetVelocity({0.0f, 0.0f});
    }
    gameObject().SetActive(false);
}

bool ShockwaveScript::IsOut() const
{
    return gameObject().activeInHierarchy();
}

} // namespace game
