// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioSource.h"
#include "platform/display/DisplayMode.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine
{
class AudioMixer;
class Display;
class Preferences;
class TextLabel;
} // namespace engine

namespace game
{

/// The one component that lives for the whole run: scene progression, the text tables, the menu and
/// intro flags, the volumes, the display-mode list and the sound service every component plays through.
class ManagerScript final : public engine::Component
{
public:
    /// The live manager; empty until the first one is created. Cleared when it is destroyed, so a later
    /// manager (a new run in tests) can take over.
    static ManagerScript* instance;

    ~ManagerScript() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Describe(engine::Fields& f) override;

    // --- Progression ----------------------------------------------------------------------------------
    /// End of a chapter's closing cutscene: moves on to the next chapter and records progress.
    void LevelComplete();
    /// The door's end: loads the menu when mainMenu is set, else chapter nextLevel.
    void Reload();
    /// Sets mixer parameter soundType ("sfxVolume" or "musicVolume") from a linear volume 0..1.
    void VolumeChange(const std::string& soundType, float volume);

    // --- Sound service --------------------------------------------------------------------------------
    /// A one-shot copy of the sound template playing s, or null when background sounds are off and
    /// priority is false.
    engine::AudioSource* PlayShortSound(const engine::AudioClipRef& s, bool priority);
    /// As PlayShortSound, but at most one per 0.01 s of game time.
    engine::AudioSource* PlayShortCommonSound(const engine::AudioClipRef& s);
    /// Plays on the next source of the long pool (never refused; survives freezes and level ends).
    void PlayLongSound(const engine::AudioClipRef& s);
    /// Plays on the next source of the short pool (menu sounds while paused).
    void PlayPausedSound(const engine::AudioClipRef& s);
    /// Pauses (true) or resumes (false) every one-shot copy still alive.
    void AudioPause(bool stop);
    /// Level end: forgets the one-shot copies and refuses background sounds until the next door opens.
    void AudioRemoveAll();
    void AudioRemover(engine::AudioSource* source);
    /// Called at every scene start with the scene's music; a new track fades the old one out.
    void MusicCheck(const engine::AudioClipRef& track);
    engine::Routine SongChanger(engine::AudioClipRef m);
    engine::Routine CommonsoundWaiter();
    /// 10 is the normal music level, 20 halves it (the haunting-enemy intro).
    void MusicMuffle(int muffle);

    // --- Display modes --------------------------------------------------------------------------------
    /// Writes the selected mode ("1920x1080") into label; with atEnable an unapplied choice is dropped.
    void ResolutionPrinter(engine::TextLabel* label, bool atEnable);
    void ResolutionSwitch(engine::TextLabel* label, bool additive);
    /// Applies the selected mode, keeping full screen as it is.
    void ResolutionSet();
    /// "WxH" of the selected mode.
    std::string SelectedResolutionText() const;

    /// The engine's preferences store, or null in a run without one.
    engine::Preferences* Prefs() const;

    // --- Stored values ----------------------------------------------------------------------------------
    // A saved file can be edited or damaged, so every reader of these keys goes through the functions
    // below: a value outside its meaning reads as the nearest value that has one, a missing key (or no
    // store) as the default.
    /// The last chapter number.
    static constexpr int kLastChapter = 13;
    /// "mode", held to 0..2; defaultValue when missing.
    static int StoredMode(const engine::Preferences* prefs, int defaultValue);
    /// "lvl", the highest selectable chapter, held to 1..kLastChapter; 1 when missing.
    static int StoredLevel(const engine::Preferences* prefs);
    /// How many chapters can be played in a row from the first: those whose scenes the scene list names,
    /// up to the first one missing. The chapter page never offers more, so no button leads behind a door
    /// that never opens.
    static int PlayableChapters(const engine::Engine& engine);
    /// "hardCount", the chapters won in hard mode, held to 0..kLastChapter; 0 when missing.
    static int StoredHardCount(const engine::Preferences* prefs);
    /// "sfxVolume" or "musicVolume" (key), a whole step from 0 to 10; when missing or not a number, 5 for
    /// "musicVolume" and 7 otherwise.
    static float StoredVolume(const engine::Preferences* prefs, const std::string& key);

    // Fields, in declaration order.
    std::vector<std::string> menuTxt;
    std::vector<std::string> chapTxt;
    bool firstTransition = true;
    std::string musicCredit;
    bool mainMenu = true;
    int subMenu = 1;
    int nextLevel = 0;
    bool introReady = false;
    std::vector<engine::DisplayMode> filteredRes;
    int currentResIndex = 0;
    int defaultResIndex = 0;
    engine::Ref<engine::AudioSource> musicSource;
    engine::TemplateRef soundPrefab;
    std::vector<engine::Ref<engine::AudioSource>> audioLongArray;
    int audioLongIndex = 0;
    std::vector<engine::Ref<engine::AudioSource>> audioShortArray;
    int audioIndex = 0;
    engine::AudioClipRef requestedTrack;
    std::vector<engine::Ref<engine::AudioSource>> currentClips;
    bool currentClipsCreated = false;
    bool backgroundSoundDisabled = false;
    bool commonsoundDelay = false;
    bool resetableInput = false;

    /// Text line i of a table, or an empty string past its end (content may be shorter than a scene asks).
    static const std::string& Line(const std::vector<std::string>& table, int index);

private:
    engine::AudioMixer* Mixer() const;
    engine::Display* GetDisplay() const;
    void BuildDisplayModes();
    engine::AudioSource* SpawnShort(const engine::AudioClipRef& s);
    static void PlayOnPool(std::vector<engine::Ref<engine::AudioSource>>& pool, int& index,
                           const engine::AudioClipRef& s);

    engine::RoutineHandle songChange;
};

} // namespace game
