// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "services/AudioSourceRemover.h"

#include "platform/audio/AudioClip.h"
#include "platform/scene/Engine.h"
#include "services/ManagerScript.h"

namespace game
{

void AudioSourceRemover::Start()
{
    source = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
    StartRoutine(Countdown());
}

engine::Routine AudioSourceRemover::Countdown()
{
    co_await engine::Wait{0.1};
    double length = 0.0;
    if (source && source->GetClip().clip != nullptr)
    {
        length = source->GetClip().clip->GetLength();
    }
    co_await engine::Wait{length};
    if (ManagerScript::instance != nullptr)
    {
        ManagerScript::instance->AudioRemover(source.Get());
    }
    // Gone for everyone as a destroyed copy would be; the manager's pool may reuse it.
    GetEngine().Retire(gameObject());
}

} // namespace game
