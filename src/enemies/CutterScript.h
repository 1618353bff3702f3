// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include "enemies/ThrowableScript.h"

namespace game
{

/// Cutwire's spinning cutter: a thrown projectile that ends on the first solid thing it meets, as every
/// throwable does. Its own class so the cutter pool and the content name what they hold.
class CutterScript final : public ThrowableScript
{
};

} // namespace game
