// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "services/ManagerScript.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/display/Display.h"
#include "platform/display/DisplaySystem.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/PreferencesSystem.h"
#include "platform/render/TextLabel.h"
#include "platform/resources/TextResources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RunEvents.h"

namespace game
{

// Keeps one manager alive across scene loads and runs progression, volumes, music, sounds and the
// resolution choice through it. Awake claims the static pointer, loads the text tables and builds
// the mode list; Start then sends the stored volumes to the mixer. LevelComplete only sets
// mainMenu, subMenu and nextLevel, and Reload later turns them into a scene load. One-shot sounds
// are pooled copies tracked in currentClips, while long and paused sounds rotate through fixed
// lists of sources. The resolution methods move a selection that takes effect only in
// ResolutionSet.
ManagerScript* ManagerScript::instance = nullptr;

namespace
{
constexpr double kCommonSoundGap = 0.01;
// Volume taken off per fade step. From full volume that is 25 steps of kFadeWait, so a fade lasts
// at least 0.25 s.
constexpr float kFadeStep = 0.04f;
constexpr double kFadeWait = 0.01;
// Stored volumes run from 0 to this; dividing by it gives the linear 0..1 that VolumeChange
// expects, so a stored 7 becomes 0.7, about -3 dB.
constexpr float kMaxVolume = 10.0f;

/// Says in the run's events which sound was asked for and whether it plays.
void ReportSound(const engine::Component& service, const engine::AudioClipRef& clip, bool played)
{
    engine::RunEvents::Post(service.GetEngine(), played ? "sound played" : "sound refused",
                            service.gameObject().name, clip.name);
}

/// Whether PlayOnPool will find a source to play on.
bool PoolPlays(const std::vector<engine::Ref<engine::AudioSource>>& pool, int index)
{
    if (pool.empty())
    {
        return false;
    }
    // The same fall back to 0 that PlayOnPool makes: with three sources, an index of 3 or -1 looks
    // at source 0. The two must stay in step, or the event would report the wrong outcome.
    std::size_t at =
        index < 0 || static_cast<std::size_t>(index) >= pool.size() ? 0 : static_cast<std::size_t>(index);
    return pool[at].Get() != nullptr;
}

// A table that cannot be loaded is logged and comes back empty, so the run goes on and Line gives
// empty text for every index.
std::vector<std::string> LoadTable(const std::string& dataFolder, const char* name)
{
    engine::TextResources texts(dataFolder);
    auto lines = texts.LoadLines(name);
    if (!lines)
    {
        engine::Log::Error("manager", lines.GetError().Message());
        return {};
    }
    return lines.Value();
}
} // namespace

ManagerScript::~ManagerScript()
{
    // Only the manager that holds the pointer clears it; a duplicate removed by Awake must not
    // unhook the live one.
    if (instance == this)
    {
        instance = nullptr;
    }
}

void ManagerScript::Describe(engine::Fields& f)
{
    f("mainMenu", mainMenu)("subMenu", subMenu)("introReady", introReady)("firstTransition", firstTransition);
    f("musicSource", musicSource)("soundPrefab", soundPrefab)("audioLongArray", audioLongArray);
    f("audioShortArray", audioShortArray)("resetableInput", resetableInput);
}

const std::string& ManagerScript::Line(const std::vector<std::string>& table, int index)
{
    // Static, because the function returns a reference that has to stay valid after the call.
    static const std::string empty;
    return index >= 0 && static_cast<std::size_t>(index) < table.size()
               ? table[static_cast<std::size_t>(index)]
               : empty;
}

engine::Preferences* ManagerScript::Prefs() const
{
    auto* p = GetEngine().GetSystem<engine::PreferencesSystem>();
    return p != nullptr ? &p->Store() : nullptr;
}

int ManagerScript::StoredMode(const engine::Preferences* prefs, int defaultValue)
{
    // A stored 7 reads as 2 and a stored -1 as 0. Without a store, defaultValue comes back
    // unclamped, so the caller should pass one in range.
    return prefs != nullptr ? std::clamp(prefs->GetInt("mode", defaultValue), 0, 2) : defaultValue;
}

int ManagerScript::StoredLevel(const engine::Preferences* prefs)
{
    return prefs != nullptr ? std::clamp(prefs->GetInt("lvl", 1), 1, kLastChapter) : 1;
}

int ManagerScript::StoredHardCount(const engine::Preferences* prefs)
{
    return prefs != nullptr ? std::clamp(prefs->GetInt("hardCount", 0), 0, kLastChapter) : 0;
}

float ManagerScript::StoredVolume(const engine::Preferences* prefs, const std::string& key)
{
    const float fallback = key == "musicVolume" ? 5.0f : 7.0f;
    const float stored = prefs != nullptr ? prefs->GetFloat(key, fallback) : fallback;
    // Tested before the clamp, which lets NaN through because every comparison with it is false.
    if (std::isnan(stored))
    {
        return fallback;
    }
    // Clamps first, then rounds to a whole step: 12 reads as 10, 6.4 as 6.
    return std::round(std::clamp(stored, 0.0f, kMaxVolume));
}

engine::AudioMixer* ManagerScript::Mixer() const
{
    auto* a = GetEngine().GetSystem<engine::AudioSystem>();
    return a != nullptr ? &a->GetMixer() : nullptr;
}

engine::Display* ManagerScript::GetDisplay() const
{
    auto* d = GetEngine().GetSystem<engine::DisplaySystem>();
    return d != nullptr ? &d->GetDisplay() : nullptr;
}

void ManagerScript::Awake()
{
    if (instance != nullptr && instance != this)
    {
        // The first manager of the run stays, with all its state.
        GetEngine().Destroy(gameObject());
        return;
    }
    instance = this;
    GetEngine().DontDestroyOnLoad(gameObject());
    // A chapter whose scene is broken sends the player back to the title, not into an empty room.
    GetEngine().SetFallbackScene(0);
    menuTxt = LoadTable(GetEngine().DataFolder(), "local/m");
    chapTxt = LoadTable(GetEngine().DataFolder(), "local/ch");
    // Takes the scene the run opened in, so a run begun directly in a chapter completes and
    // reloads from that chapter.
    nextLevel = GetEngine().GetActiveScene();
    if (engine::Display* d = GetDisplay())
    {
        d->SetCursorVisible(!d->IsFullScreen());
    }
    BuildDisplayModes();
}

void ManagerScript::Start()
{
    // Keeps a manager that lost the claim in Awake from touching the mixer.
    if (instance != this)
    {
        return;
    }
    currentClips.clear();
    // Until this is set, AudioPause returns without doing anything.
    currentClipsCreated = true;
    engine::Preferences* p = Prefs();
    VolumeChange("sfxVolume", StoredVolume(p, "sfxVolume") / kMaxVolume);
    VolumeChange("musicVolume", StoredVolume(p, "musicVolume") / kMaxVolume);
}

void ManagerScript::OnDestroy()
{
    // The destructor makes the same check, so whichever runs first clears the pointer and the
    // other finds nothing to do.
    if (instance == this)
    {
        instance = nullptr;
    }
}

// --- Progression -------------------------------------------------------------------------------------------

void ManagerScript::LevelComplete()
{
    // Until this method changes it, nextLevel still holds the chapter just finished.
    int c = nextLevel;
    engine::Preferences* p = Prefs();
    if (c <= 12)
    {
        mainMenu = true;
        subMenu = 4;
        nextLevel = c + 1;
        // Progress only moves forward: with "lvl" at 5, finishing chapter 5 stores 6, while
        // replaying chapter 3 leaves it at 5.
        if (p != nullptr && c >= StoredLevel(p))
        {
            p->SetInt("lvl", c + 1);
        }
    }
    else if (c == 13)
    {
        if (p != nullptr)
        {
            p->SetInt("gallery", 1);
        }
        mainMenu = true;
        subMenu = 6;
        // 14 fits neither branch, so a repeated call changes nothing until nextLevel is set again.
        // "lvl" is not raised here because 13 is already its top value.
        nextLevel = 14;
    }
}

void ManagerScript::Reload()
{
    int target = mainMenu ? 0 : nextLevel;
    // Scene 0 is the place to fall back to, so it is loaded without this check.
    if (target != 0 && !GetEngine().SceneFile(target))
    {
        // A chapter without a scene would leave the door closed for ever: back to the title instead.
        engine::Log::Error("manager",
                           "scene " + std::to_string(target) + " does not exist; back to the title");
        // Keeps the flag in step with the scene that is really loaded.
        mainMenu = true;
        target = 0;
    }
    GetEngine().LoadScene(target);
}

int ManagerScript::PlayableChapters(const engine::Engine& engine)
{
    int count = 0;
    // Chapter n is scene n, and counting ends at the first gap: with scenes 1 to 4 and 6 present,
    // the result is 4.
    while (count < kLastChapter && engine.SceneFile(count + 1))
    {
        ++count;
    }
    return count;
}

void ManagerScript::VolumeChange(const std::string& soundType, float volume)
{
    // Zero has no logarithm, so it is replaced by 0.0001, which comes out as -80 dB. A volume of 1
    // gives 0 dB and 0.5 about -6 dB. The volume must not be negative, since log10 would then
    // return NaN.
    float v = volume == 0.0f ? 0.0001f : volume;
    if (engine::AudioMixer* m = Mixer())
    {
        m->SetFloat(soundType, 20.0f * std::log10(v));
    }
}

// --- Sound service -----------------------------------------------------------------------------------------

engine::AudioSource* ManagerScript::SpawnShort(const engine::AudioClipRef& s)
{
    const engine::GameObject* proto = soundPrefab.Get();
    if (proto == nullptr)
    {
        return nullptr;
    }
    // Sounds come and go many times a minute: their copies are kept and reused (AudioSourceRemover
    // retires them), so a sound costs no new object and does not change the structure of the world.
    engine::GameObject& copy = GetEngine().InstantiatePooled(*proto, transform().GetPosition(), 0.0f);
    engine::AudioSource* source = copy.GetComponent<engine::AudioSource>();
    if (source == nullptr)
    {
        engine::Log::Warn("manager", "the sound template has no AudioSource");
        // The copy is already in the scene at this point, so it has to be removed before giving
        // up.
        GetEngine().Destroy(copy);
        return nullptr;
    }
    source->SetClip(s);
    source->Play();
    // Tracked so that AudioPause can reach the copy while it is alive.
    currentClips.emplace_back(source);
    return source;
}

engine::AudioSource* ManagerScript::PlayShortSound(const engine::AudioClipRef& s, bool priority)
{
    // Null stands for a refusal as well as a failed spawn, so callers must test the result even
    // when they pass priority.
    engine::AudioSource* played = !priority && backgroundSoundDisabled ? nullptr : SpawnShort(s);
    ReportSound(*this, s, played != nullptr);
    return played;
}

engine::AudioSource* ManagerScript::PlayShortCommonSound(const engine::AudioClipRef& s)
{
    if (backgroundSoundDisabled || commonsoundDelay)
    {
        ReportSound(*this, s, false);
        return nullptr;
    }
    // Closes the gate before spawning; it stays closed for the gap even if no copy could be made.
    // Two requests in the same frame therefore give at most one sound, and CommonsoundWaiter opens
    // the gate again.
    commonsoundDelay = true;
    engine::AudioSource* source = SpawnShort(s);
    ReportSound(*this, s, source != nullptr);
    StartRoutine(CommonsoundWaiter());
    return source;
}

engine::Routine ManagerScript::CommonsoundWaiter()
{
    co_await engine::Wait{kCommonSoundGap};
    commonsoundDelay = false;
}

void ManagerScript::PlayOnPool(std::vector<engine::Ref<engine::AudioSource>>& pool, int& index,
                               const engine::AudioClipRef& s)
{
    if (pool.empty())
    {
        return;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= pool.size())
    {
        index = 0;
    }
    if (engine::AudioSource* source = pool[static_cast<std::size_t>(index)].Get())
    {
        // The source is taken over even if it is still playing: in a pool of three, the fourth
        // sound cuts off the first.
        source->Stop();
        source->SetClip(s);
        source->Play();
    }
    // Moves on even when the slot's source is gone, so a dead slot costs one sound per round
    // instead of blocking the pool. With three sources the order is 0, 1, 2, 0.
    index = index + 1 >= static_cast<int>(pool.size()) ? 0 : index + 1;
}

void ManagerScript::PlayLongSound(const engine::AudioClipRef& s)
{
    // Reported before playing, because PlayOnPool advances the index and PoolPlays has to look at
    // the source about to be used.
    ReportSound(*this, s, PoolPlays(audioLongArray, audioLongIndex));
    PlayOnPool(audioLongArray, audioLongIndex, s);
}

void ManagerScript::PlayPausedSound(const engine::AudioClipRef& s)
{
    ReportSound(*this, s, PoolPlays(audioShortArray, audioIndex));
    PlayOnPool(audioShortArray, audioIndex, s);
}

void ManagerScript::AudioPause(bool stop)
{
    if (!currentClipsCreated)
    {
        return;
    }
    for (std::size_t i = 0; i < currentClips.size();)
    {
        engine::AudioSource* source = currentClips[i].Get();
        if (source == nullptr)
        {
            // Copies that no longer exist are dropped during the walk. The index stays put after
            // an erase, since the next entry has moved into this place.
            currentClips.erase(currentClips.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        stop ? source->Pause() : source->UnPause();
        ++i;
    }
}

void ManagerScript::AudioRemoveAll()
{
    // Only the references go: nothing is stopped here, and a copy still playing is from now on out
    // of AudioPause's reach.
    currentClips.clear();
    backgroundSoundDisabled = true;
}

void ManagerScript::AudioRemover(engine::AudioSource* source)
{
    auto it = std::find_if(currentClips.begin(), currentClips.end(),
                           [source](const engine::Ref<engine::AudioSource>& r) { return r.Get() == source; });
    // The source may be missing from the list, for instance after AudioRemoveAll has emptied it;
    // then nothing happens.
    if (it != currentClips.end())
    {
        currentClips.erase(it);
    }
}

void ManagerScript::MusicCheck(const engine::AudioClipRef& track)
{
    // Compared with the track last asked for, not the one playing, so asking again during a fade
    // does not restart the fade.
    if (track == requestedTrack)
    {
        return;
    }
    requestedTrack = track;
    // Only the song change stops: stopping every routine of the manager would also end a pending release
    // of the common-sound gate and leave it closed for good.
    StopRoutine(songChange);
    songChange = StartRoutine(SongChanger(track));
}

// The track is taken by value because the routine outlives the call that starts it, and a
// reference could dangle across the waits.
engine::Routine ManagerScript::SongChanger(engine::AudioClipRef m)
{
    // The credit line names the track by its title (the clip name when it has none).
    musicCredit = "Music: Vardolen - " + (m.clip != nullptr ? m.clip->GetTitle() : m.name);
    for (;;)
    {
        // Looked up again after every wait, as the source may have gone in the meantime. A fade
        // that replaces another goes on from the volume reached, so from 0.4 it needs about 10
        // steps.
        engine::AudioSource* channel = musicSource.Get();
        if (channel == nullptr || channel->GetVolume() <= 0.0f)
        {
            break;
        }
        float next = channel->GetVolume() - kFadeStep;
        // Twenty-five steps of 0.04 must reach silence; float rounding would leave a sliver above zero.
        channel->SetVolume(next < 1e-4f ? 0.0f : next);
        co_await engine::Wait{kFadeWait};
    }
    if (engine::AudioSource* channel = musicSource.Get())
    {
        // This volume serves only the fade. The player's own music level sits in the mixer, so
        // going back to 1 does not override it.
        channel->SetVolume(1.0f);
        channel->Stop();
        channel->SetClip(m);
        channel->Play();
    }
}

void ManagerScript::MusicMuffle(int muffle)
{
    engine::Preferences* p = Prefs();
    float stored = StoredVolume(p, "musicVolume");
    // With a stored 5, a muffle of 10 gives 0.5 and 20 gives 0.25, about -6 and -12 dB. Zero means
    // silence and also avoids dividing by zero.
    VolumeChange("musicVolume", muffle != 0 ? stored / static_cast<float>(muffle) : 0.0f);
}

// --- Display modes -----------------------------------------------------------------------------------------

void ManagerScript::BuildDisplayModes()
{
    filteredRes.clear();
    engine::Display* d = GetDisplay();
    // These values stand in when there is no display, so the list still gets one entry.
    engine::DisplayMode current{1280, 720, 60};
    std::vector<engine::DisplayMode> modes;
    int width = 1280;
    int height = 720;
    if (d != nullptr)
    {
        current = d->GetCurrentMode();
        modes = d->GetSupportedModes();
        engine::WindowSize size = d->GetResolution();
        width = size.width;
        height = size.height;
    }
    std::reverse(modes.begin(), modes.end());
    bool found = false;
    for (const engine::DisplayMode& m : modes)
    {
        // Keeps only the current refresh rate, so a size offered at both 60 and 144 Hz is not
        // listed once for each.
        if (m.refreshRateHz != current.refreshRateHz)
        {
            continue;
        }
        filteredRes.push_back(m);
        if (!found && m.width == width && m.height == height)
        {
            // The index refers to filteredRes, not modes: a match pushed as the third entry gets
            // index 2. The first match wins.
            currentResIndex = defaultResIndex = static_cast<int>(filteredRes.size()) - 1;
            found = true;
        }
    }
    if (!found)
    {
        // A window size that matches no listed mode is put in front and selected, so the list is
        // never empty after this method.
        filteredRes.insert(filteredRes.begin(), engine::DisplayMode{width, height, current.refreshRateHz});
        currentResIndex = defaultResIndex = 0;
    }
}

std::string ManagerScript::SelectedResolutionText() const
{
    if (filteredRes.empty())
    {
        return {};
    }
    // The index is not checked here; this relies on BuildDisplayModes and ResolutionSwitch keeping
    // it inside the list.
    const engine::DisplayMode& m = filteredRes[static_cast<std::size_t>(currentResIndex)];
    return std::to_string(m.width) + "x" + std::to_string(m.height);
}

void ManagerScript::ResolutionPrinter(engine::TextLabel* label, bool atEnable)
{
    if (atEnable)
    {
        // currentResIndex is the choice being browsed, defaultResIndex the one in effect; copying
        // it back drops a choice that was never applied.
        currentResIndex = defaultResIndex;
    }
    if (label != nullptr)
    {
        label->SetText(SelectedResolutionText());
    }
}

void ManagerScript::ResolutionSwitch(engine::TextLabel* label, bool additive)
{
    int n = static_cast<int>(filteredRes.size());
    if (n == 0)
    {
        return;
    }
    // Wraps both ways: with four modes, stepping up from 3 gives 0 and stepping down from 0 gives
    // 3.
    currentResIndex = additive ? (currentResIndex + 1 >= n ? 0 : currentResIndex + 1)
                               : (currentResIndex - 1 < 0 ? n - 1 : currentResIndex - 1);
    ResolutionPrinter(label, false);
}

void ManagerScript::ResolutionSet()
{
    engine::Display* d = GetDisplay();
    if (d == nullptr || filteredRes.empty())
    {
        return;
    }
    const engine::DisplayMode& m = filteredRes[static_cast<std::size_t>(currentResIndex)];
    engine::Status s = d->SetResolution(m.width, m.height, d->IsFullScreen());
    if (!s)
    {
        engine::Log::Warn("manager", s.GetError().Message());
        return;
    }
    // Reached only on success. After a failure the old index remains, and the next
    // ResolutionPrinter call with atEnable returns to it.
    defaultResIndex = currentResIndex;
}

} // namespace game
