// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/core/Result.h"
#include "platform/scene/EngineSystem.h"

namespace engine
{

/// The engine's audio service: the clip library, the mixer every AudioSource plays through, and the null
/// output that drives the mixer when no device does. Add it to the engine before loading scenes that name
/// clips.
///
/// Without a device (headless runs, tests) the system mixes in phase 6 by the frame's real time, so
/// positions and lengths advance exactly as they would with a device and a run stays deterministic. A
/// device back end calls SetDeviceDriven(true) and then GetMixer().Mix from its audio callback.
/// @warning A device back end must close its device (stop calling Mix) before this system is destroyed.
class AudioSystem final : public EngineSystem
{
public:
    AudioSystem() = default;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Renders every recipe of folder into the library (see AudioLibrary::LoadFolder).
    [[nodiscard]] Status LoadClips(const std::string& folder) { return library.LoadFolder(folder); }

    AudioLibrary& GetLibrary() { return library; }
    const AudioLibrary& GetLibrary() const { return library; }
    AudioMixer& GetMixer() { return mixer; }
    /// The null output (mixing into nothing); it only runs while no device drives the mixer.
    const NullAudioOutput& GetNullOutput() const { return nullOutput; }
    NullAudioOutput& GetNullOutput() { return nullOutput; }
    /// True once a device calls Mix from its own thread; the system then stops mixing in its frame phase.
    void SetDeviceDriven(bool value) { deviceDriven = value; }
    bool IsDeviceDriven() const { return deviceDriven; }

    /// Phase 6: without a device, mixes the frame's real time through the null output.
    void Animate(double gameDt, double realDt) override;

private:
    // The library outlives the mixer: voices point at its clips.
    AudioLibrary library;
    AudioMixer mixer;
    NullAudioOutput nullOutput{mixer};
    bool deviceDriven = false;
};

} // namespace engine
