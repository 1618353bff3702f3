// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/PartsScatterScript.h"

#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace game
{

void PartsScatterScript::Start()
{
    auto& random = GetEngine().random;
    // Drawn in this order, so a seeded run scatters the same way every time.
    float x = random.Range(-40.0f, 40.0f);
    float y = random.Range(40.0f, 120.0f);
    if (auto* rb = GetComponent<engine::Rigidbody2D>())
    {
        rb->AddForce({x, y}, engine::ForceMode2D::Force);
        rb->AddTorque(kTorque, engine::ForceMode2D::Force);
    }
    GetEngine().Destroy(gameObject(), static_cast<double>(random.Range(0.7f, 0.8f)));
}

void PartsScatterScript::Update()
{
    if (transform().GetLocalPosition().y <= 0.0f)
    {
        GetEngine().Destroy(gameObject());
    }
}

} // namespace game
