// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "services/AnimSoundScript.h"

#include "platform/scene/Fields.h"
#include "services/ManagerScript.h"

namespace game
{

// Turns an animation event's clip number into a long sound played by the shared manager.
void AnimSoundScript::Describe(engine::Fields& f)
{
    f("clipArray", clipArray);
}

void AnimSoundScript::AnimAudio(int number)
{
    // With three clips, 0 to 2 play, while -1 or 3 returns silently.
    if (ManagerScript::instance == nullptr || number < 0 ||
        static_cast<std::size_t>(number) >= clipArray.size())
    {
        return;
    }
    ManagerScript::instance->PlayLongSound(clipArray[static_cast<std::size_t>(number)]);
}

} // namespace game
