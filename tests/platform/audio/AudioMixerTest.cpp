// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/audio/AudioMixer.h"

#include <cmath>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/core/Log.h"

namespace engine
{
namespace
{
/// A mono clip holding a constant level, so the output level is the gain.
AudioClip ConstantClip(std::int64_t frames, float level = 0.5f)
{
    // The last argument is the channel count. The mixer's output is interleaved stereo, so tests
    // read frame n of a block at index 2 * n.
    Result<AudioClip> clip =
        AudioClip::FromFloat("dc", std::vector<float>(static_cast<std::size_t>(frames), level), 1);
    EXPECT_TRUE(clip.Ok());
    return std::move(clip.Value());
}

/// A mono clip whose sample n is n / frames, so the output tells the position that was played.
AudioClip RampClip(std::int64_t frames)
{
    std::vector<float> s(static_cast<std::size_t>(frames));
    for (std::int64_t i = 0; i < frames; ++i)
    {
        // With 1000 frames, sample 48 is 0.048; the ramp never quite reaches 1.
        s[static_cast<std::size_t>(i)] = static_cast<float>(i) / static_cast<float>(frames);
    }
    return std::move(AudioClip::FromFloat("ramp", std::move(s), 1).Value());
}

// The output holds on to the mixer, so the mixer is declared first: it is built before the output
// and destroyed after it. Each test gets a fresh pair, so voices and group levels do not carry
// over.
struct MixerFixture : ::testing::Test
{
    AudioMixer mixer;
    NullAudioOutput output{mixer};
};
} // namespace

TEST(AudioMixer, DecibelsToLinearGain)
{
    struct Case
    {
        float db;
        float linear;
    };
    // The gain is 10 to the power dB / 20, so -20 dB gives 0.1. The formula would give 0.0001 at
    // -80 dB, but from there down the result must be zero; the tolerance of 1e-5 is tight enough
    // to tell the two apart.
    const Case cases[] = {{0.0f, 1.0f},      {-6.0f, 0.501187f},     {-6.0206f, 0.5f}, {-20.0f, 0.1f},
                          {6.0f, 1.995262f}, {-79.9f, 0.000101158f}, {-80.0f, 0.0f},   {-120.0f, 0.0f}};
    for (const Case& c : cases)
    {
        EXPECT_NEAR(AudioMixer::DbToLinear(c.db), c.linear, 1e-5f) << c.db << " dB";
    }
    EXPECT_FLOAT_EQ(AudioMixer::LinearToDb(1.0f), 0.0f);
    EXPECT_NEAR(AudioMixer::LinearToDb(0.25f), -12.0412f, 1e-3f);
    // The logarithm of zero has no finite value, so silence maps to the floor.
    EXPECT_FLOAT_EQ(AudioMixer::LinearToDb(0.0f), -80.0f);
}

TEST_F(MixerFixture, ExposedParametersSetGroupGainsAndFloorAtSilence)
{
    // Starts at a value other than the expected 0, so the check below proves that GetFloat wrote
    // to it.
    float db = 1.0f;
    EXPECT_TRUE(mixer.GetFloat("musicVolume", db));
    EXPECT_FLOAT_EQ(db, 0.0f);
    EXPECT_FALSE(mixer.SetFloat("voiceVolume", -3.0f));
    EXPECT_FALSE(mixer.GetFloat("voiceVolume", db));

    AudioClip clip = ConstantClip(48000, 0.5f);
    // The parameters are volume, loop, start paused, group and start frame, in that order.
    VoiceHandle music = mixer.Play(clip, PlayParams{1.0f, true, false, AudioGroup::Music, 0});
    VoiceHandle sfx = mixer.Play(clip, PlayParams{1.0f, true, false, AudioGroup::Sfx, 0});
    ASSERT_TRUE(mixer.SetFloat("musicVolume", -6.0206f));
    ASSERT_TRUE(mixer.SetFloat("sfxVolume", -200.0f));
    EXPECT_TRUE(mixer.GetFloat("sfxVolume", db));
    // The level is clamped when it is stored: -200 dB was requested and -80 dB is read back.
    EXPECT_FLOAT_EQ(db, -80.0f);
    // Four full blocks, so that the gain change has settled long before the last block, which is
    // the one inspected.
    output.MixFrames(4096);
    EXPECT_NEAR(mixer.GetVoiceGain(music), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(mixer.GetVoiceGain(sfx), 0.0f);
    // Only the music voice sounds: 0.5 level at half gain.
    EXPECT_NEAR(output.GetLastBlock()[2000], 0.25f, 1e-4f);

    // The master group scales both children.
    ASSERT_TRUE(mixer.SetFloat("masterVolume", -6.0206f));
    // The group gain follows the setting at once, before any mixing: 0.5 for master times 0.5 for
    // music. With the clip's level of 0.5 the output becomes 0.125.
    EXPECT_NEAR(mixer.GetGroupGain(AudioGroup::Music), 0.25f, 1e-4f);
    output.MixFrames(4096);
    EXPECT_NEAR(output.GetLastBlock()[2000], 0.125f, 1e-4f);
    EXPECT_TRUE(mixer.IsPlaying(sfx)) << "a silent group still plays its voices on";
}

TEST_F(MixerFixture, LoopingVoiceWrapsAndKeepsPlaying)
{
    AudioClip clip = RampClip(1000);
    VoiceHandle v = mixer.Play(clip, PlayParams{1.0f, true, false, AudioGroup::Sfx, 0});
    output.MixFrames(2500);
    VoiceState s = mixer.GetVoiceState(v);
    EXPECT_TRUE(s.playing);
    // 2500 frames through a clip of 1000 are two full passes and 500 frames.
    EXPECT_EQ(s.positionFrames, 500);
    // 2500 frames were mixed as a 1024 block then 1024 then 452: frame 2048 of the stream is clip frame 48.
    const std::vector<float>& last = output.GetLastBlock();
    EXPECT_NEAR(last[0], 48.0f / 1000.0f, 1e-6f);
    // Frame 451 is the last of the 452-frame block. It is stream frame 2499 and so clip frame 499.
    EXPECT_NEAR(last[2 * 451], 499.0f / 1000.0f, 1e-6f);
    output.MixFrames(500);
    // The voice stood at 500, so 500 more frames land exactly on the end. The position must read 0
    // and not 1000.
    EXPECT_EQ(mixer.GetVoiceState(v).positionFrames, 0) << "ending a block on the clip's end wraps";
}

TEST_F(MixerFixture, LoudnessCoversEveryBlockOfTheLatestCall)
{
    // The null output measures its last block only when asked: the figures must be those of the whole
    // call, block for block, whatever the call's length. A second mixer fed the same blocks by hand says
    // what they must be.
    AudioClip clip = RampClip(48000);
    AudioMixer reference;
    mixer.Play(clip);
    reference.Play(clip);
    // Two floats per frame, left and right.
    std::vector<float> buffer(2 * NullAudioOutput::kBlockFrames);
    // The lengths cover less than a block, exactly one, several with a remainder, none at all and
    // a single frame. The empty call must report zero, not the figures of the call before it.
    for (std::int64_t frames : {500, 1024, 2500, 0, 3000, 1})
    {
        output.MixFrames(frames);
        float peak = 0.0f;
        double sumSquares = 0.0;
        for (std::int64_t left = frames; left > 0;)
        {
            // Splits the call as the output does: 2500 becomes 1024, 1024 and 452.
            const int n = static_cast<int>(std::min<std::int64_t>(left, NullAudioOutput::kBlockFrames));
            reference.Mix(buffer.data(), n);
            for (int i = 0; i < 2 * n; ++i)
            {
                peak = std::max(peak, std::fabs(buffer[static_cast<std::size_t>(i)]));
                sumSquares += static_cast<double>(buffer[static_cast<std::size_t>(i)]) *
                              buffer[static_cast<std::size_t>(i)];
            }
            left -= n;
        }
        const float rms =
            frames > 0 ? static_cast<float>(std::sqrt(sumSquares / static_cast<double>(2 * frames))) : 0.0f;
        // The comparison is exact. Changing the block split or summing in float in the loop above
        // could break it by a rounding bit.
        EXPECT_EQ(output.GetPeak(), peak) << frames << " frames";
        EXPECT_EQ(output.GetRms(), rms) << frames << " frames";
        EXPECT_EQ(output.GetRms(), rms) << "asking again gives the same";
    }
}

TEST_F(MixerFixture, NonLoopingVoiceEndsAtItsEnd)
{
    AudioClip clip = ConstantClip(1500);
    VoiceHandle v = mixer.Play(clip);
    EXPECT_TRUE(mixer.IsPlaying(v)) << "playing as soon as asked, before the mixer has run";
    output.MixFrames(1024);
    EXPECT_TRUE(mixer.IsPlaying(v));
    EXPECT_EQ(mixer.GetVoiceState(v).positionFrames, 1024);
    output.MixFrames(1024);
    EXPECT_FALSE(mixer.IsPlaying(v));
    // An ended voice reports position 0, not the clip's length of 1500.
    EXPECT_EQ(mixer.GetVoiceState(v).positionFrames, 0);
    // The last 548 frames of the second block are silence.
    EXPECT_FLOAT_EQ(output.GetLastBlock()[2 * 475], 0.5f);
    // The second block holds the clip's remaining 476 frames at indices 0 to 475, so frame 477
    // lies past the end.
    EXPECT_FLOAT_EQ(output.GetLastBlock()[2 * 477], 0.0f);
    output.MixFrames(1024);
    EXPECT_EQ(output.GetPeak(), 0.0f);
    // Ending also releases the voice, so the mixer no longer counts it.
    EXPECT_EQ(mixer.GetMixedVoiceCount(), 0);
}

TEST_F(MixerFixture, PauseKeepsPositionAndResumeGoesOn)
{
    AudioClip clip = RampClip(48000);
    VoiceHandle v = mixer.Play(clip);
    output.MixFrames(1000);
    mixer.Pause(v);
    // The pause shows at once, although the mixer has not run since the request.
    EXPECT_FALSE(mixer.IsPlaying(v));
    EXPECT_TRUE(mixer.GetVoiceState(v).paused);
    output.MixFrames(5000);
    // The fade-out after a pause does not move the position: resuming continues from exactly where
    // the pause was asked for.
    EXPECT_EQ(mixer.GetVoiceState(v).positionFrames, 1000);
    // The peak covers just the latest call, so a second call is needed to leave the fade out of
    // the measurement.
    output.MixFrames(1000);
    EXPECT_EQ(output.GetPeak(), 0.0f) << "a paused voice is silent once its fade is over";
    mixer.Resume(v);
    EXPECT_TRUE(mixer.IsPlaying(v));
    output.MixFrames(500);
    EXPECT_EQ(mixer.GetVoiceState(v).positionFrames, 1500);
    // The last of the 500 frames is clip frame 1499, back at full level.
    EXPECT_NEAR(output.GetLastBlock()[2 * 499], 1499.0f / 48000.0f, 1e-5f);
}

TEST_F(MixerFixture, StartPausedAndSeek)
{
    AudioClip clip = RampClip(48000);
    VoiceHandle v = mixer.Play(clip, PlayParams{1.0f, false, true, AudioGroup::Sfx, 2000});
    output.MixFrames(1024);
    VoiceState s = mixer.GetVoiceState(v);
    EXPECT_TRUE(s.paused);
    EXPECT_EQ(s.positionFrames, 2000);
    // A voice that starts paused has nothing to fade out, so even its first block is silent.
    EXPECT_EQ(output.GetPeak(), 0.0f);
    // Seeking works on a paused voice and does not start it; playback goes on from the new frame,
    // so 100 frames later it stands at 10100.
    mixer.Seek(v, 10000);
    mixer.Resume(v);
    output.MixFrames(100);
    EXPECT_EQ(mixer.GetVoiceState(v).positionFrames, 10100);
}

TEST_F(MixerFixture, CommandsApplyInOrder)
{
    AudioClip clip = ConstantClip(48000, 0.5f);
    VoiceHandle v = mixer.Play(clip);
    // All of these wait in the queue; only the order makes the end state: paused, resumed, quiet, stopped
    // and replaced by a looping voice in the same slot range.
    mixer.Pause(v);
    mixer.Resume(v);
    mixer.SetVolume(v, 0.2f);
    mixer.SetVolume(v, 0.8f);
    output.MixFrames(1024);
    EXPECT_TRUE(mixer.IsPlaying(v));
    // The later of the two volume requests wins.
    EXPECT_NEAR(mixer.GetVoiceGain(v), 0.8f, 1e-6f);
    // A pause and resume with no mixing in between cost no frames.
    EXPECT_EQ(mixer.GetVoiceState(v).positionFrames, 1024);

    mixer.Stop(v);
    VoiceHandle w = mixer.Play(clip, PlayParams{0.5f, false, false, AudioGroup::Sfx, 0});
    mixer.Stop(w);
    VoiceHandle x = mixer.Play(clip);
    // Stops are visible to the caller before the queue is applied, so both handles already read as
    // not playing.
    EXPECT_FALSE(mixer.IsPlaying(v));
    EXPECT_FALSE(mixer.IsPlaying(w));
    output.MixFrames(1024);
    EXPECT_FALSE(mixer.IsPlaying(v));
    EXPECT_FALSE(mixer.IsPlaying(w));
    EXPECT_TRUE(mixer.IsPlaying(x));
    EXPECT_EQ(mixer.GetVoiceState(x).positionFrames, 1024);
    // Requests through a stale handle do nothing to the voice that took its place.
    mixer.Pause(v);
    mixer.SetVolume(w, 0.0f);
    output.MixFrames(1024);
    EXPECT_TRUE(mixer.IsPlaying(x));
    // Index 1000 is frame 500. Full level here shows that neither the pause nor the zero volume
    // reached x, so a handle must stand for one use of a slot, not for the slot itself.
    EXPECT_NEAR(output.GetLastBlock()[1000], 0.5f, 1e-6f);
}

TEST_F(MixerFixture, StopFadesInsteadOfCutting)
{
    // A constant level makes each change in the output the work of the fade and not of the clip.
    AudioClip clip = ConstantClip(48000, 0.5f);
    VoiceHandle v = mixer.Play(clip);
    output.MixFrames(512);
    mixer.Stop(v);
    output.MixFrames(512);
    const std::vector<float>& b = output.GetLastBlock();
    // The first frame after the stop is still near the old level of 0.5; a hard cut would drop to
    // zero here and click.
    EXPECT_GT(b[0], 0.45f);
    EXPECT_LT(b[2 * 60], b[0]);
    // By frame 200, about 4 ms at 48 kHz, the fade must be complete.
    EXPECT_EQ(b[2 * 200], 0.0f);
    output.MixFrames(512);
    // The voice leaves the count once its fade is over, not when the stop is requested.
    EXPECT_EQ(mixer.GetMixedVoiceCount(), 0);
}

TEST_F(MixerFixture, SlotsAreReclaimedAndExhaustionIsRefused)
{
    // Ten frames are short enough for the 64-frame mix below to end all the voices.
    AudioClip shortClip = ConstantClip(10, 0.0f);
    int warnings = 0;
    Log::Sink previous = Log::SetSink([&](LogLevel, std::string_view, std::string_view) { ++warnings; });
    for (int round = 0; round < 3; ++round)
    {
        std::vector<VoiceHandle> handles;
        for (int i = 0; i < AudioMixer::kMaxVoices; ++i)
        {
            handles.push_back(mixer.Play(shortClip));
            ASSERT_TRUE(handles.back().IsValid()) << "round " << round << " voice " << i;
        }
        // All slots are taken, so Play returns an invalid handle instead of cutting off a running
        // voice. The first refusal warns and the second stays quiet.
        EXPECT_FALSE(mixer.Play(shortClip).IsValid());
        EXPECT_FALSE(mixer.Play(shortClip).IsValid());
        // The total grows by one in each round, so freeing slots must arm the warning again.
        EXPECT_EQ(warnings, round + 1) << "one warning per shortage, not one per refused sound";
        // Ended voices give their slots back during mixing. Without this call the next round could
        // not fill the mixer.
        output.MixFrames(64);
        for (VoiceHandle h : handles)
        {
            EXPECT_FALSE(mixer.IsPlaying(h));
        }
    }
    Log::SetSink(previous);
}

TEST(AudioMixer, MixesOnAnotherThreadWhileTheGameThreadSendsRequests)
{
    AudioMixer mixer;
    AudioClip clip = ConstantClip(480, 0.1f);
    // Voices run out now and then in this storm; the warnings are expected and kept out of the output.
    Log::Sink previous = Log::SetSink([](LogLevel, std::string_view, std::string_view) {});
    std::atomic<bool> done{false};
    // This thread stands in for an audio device and does nothing but mix, while the requests all
    // come from the test's own thread. The mixer and the clip are declared earlier and outlive it
    // through the join below.
    std::thread audio(
        [&]
        {
            std::vector<float> buffer(2 * 256);
            while (!done.load())
            {
                mixer.Mix(buffer.data(), 256);
            }
        });
    int started = 0;
    for (int i = 0; i < 20000; ++i)
    {
        // Every fourth voice loops. Those indices are even, so the stop below reaches each of
        // them; the odd ones end by themselves after 480 frames. No voice holds its slot for good.
        VoiceHandle h = mixer.Play(clip, PlayParams{0.5f, i % 4 == 0, false, AudioGroup::Sfx, 0});
        started += h.IsValid() ? 1 : 0;
        if (i % 2 == 0)
        {
            // The handle may be invalid when the slots have run out, so this also exercises
            // requests on a refused voice.
            mixer.Stop(h);
        }
        (void)mixer.GetVoiceState(h);
        if (i % 100 == 0)
        {
            (void)mixer.SetFloat("sfxVolume", -float(i % 40));
        }
    }
    mixer.StopAll();
    // The flag must be set before the join, or the mixing loop would never end.
    done.store(true);
    audio.join();
    Log::SetSink(previous);
    // The main check is that the run finishes without a crash, a deadlock or, under a thread
    // checker, a data race. The count just shows that voices did start.
    EXPECT_GT(started, 0);
}

// A silent output skips the samples, not the voices: the same requests on a silent and a sounding mixer leave
// every voice at the same place, ended or paused at the same frame, and the silent one reads silence.
TEST(AudioMixer, ASilentOutputAdvancesEveryVoiceAsMixingDoes)
{
    AudioClip ramp = RampClip(3000);
    AudioClip level = ConstantClip(1500, 0.25f);
    AudioMixer sounding;
    AudioMixer silent;
    NullAudioOutput heard{sounding};
    NullAudioOutput unheard{silent};
    unheard.SetSilent(true);
    // The same voice on both mixers. Handles belong to the mixer that gave them out, so both are
    // kept.
    struct Pair
    {
        VoiceHandle heard;
        VoiceHandle unheard;
    };
    std::vector<Pair> voices;
    auto play = [&](const AudioClip& clip, const PlayParams& params) {
        voices.push_back({sounding.Play(clip, params), silent.Play(clip, params)});
    };
    // Voice 0 plays the ramp once, voice 1 loops at half volume in the music group, and voice 2
    // waits paused at frame 700 until step 2.
    play(ramp, {});
    play(level, PlayParams{0.5f, true, false, AudioGroup::Music, 0});
    play(ramp, PlayParams{1.0f, false, true, AudioGroup::Sfx, 700});
    for (int step = 0; step < 12; ++step)
    {
        if (step == 2)
        {
            sounding.Pause(voices[1].heard);
            silent.Pause(voices[1].unheard);
            sounding.Resume(voices[2].heard);
            silent.Resume(voices[2].unheard);
        }
        if (step == 5)
        {
            // Voice 0 has 3000 frames and ended in step 3, after 300 + 757 + 1214 + 1671 = 3942
            // frames. This stop therefore checks that both mixers ignore a finished voice alike.
            sounding.Stop(voices[0].heard);
            silent.Stop(voices[0].unheard);
            sounding.Resume(voices[1].heard);
            silent.Resume(voices[1].unheard);
        }
        // Uneven calls, some longer than a block, as frame times give them.
        const std::int64_t frames = 300 + 457 * (step % 4);
        // The lengths run 300, 757, 1214, 1671 and repeat, so voices wrap, end and resume at
        // uneven places within blocks.
        heard.MixFrames(frames);
        unheard.MixFrames(frames);
        for (std::size_t i = 0; i < voices.size(); ++i)
        {
            const VoiceState a = sounding.GetVoiceState(voices[i].heard);
            const VoiceState b = silent.GetVoiceState(voices[i].unheard);
            EXPECT_EQ(a.playing, b.playing) << "voice " << i << " step " << step;
            EXPECT_EQ(a.paused, b.paused) << "voice " << i << " step " << step;
            EXPECT_EQ(a.positionFrames, b.positionFrames) << "voice " << i << " step " << step;
            EXPECT_EQ(sounding.GetVoiceGain(voices[i].heard), silent.GetVoiceGain(voices[i].unheard));
        }
        // The counts must agree at each step, so a fading or ended voice has to be released on the
        // silent side at the same time too.
        EXPECT_EQ(sounding.GetMixedVoiceCount(), silent.GetMixedVoiceCount()) << "step " << step;
        EXPECT_EQ(heard.GetFramesMixed(), unheard.GetFramesMixed());
        EXPECT_EQ(unheard.GetPeak(), 0.0f);
        EXPECT_EQ(unheard.GetRms(), 0.0f);
    }
    // The looping voice 1, resumed in step 5, is the one left to make this sound.
    EXPECT_GT(heard.GetPeak(), 0.0f) << "the sounding side still made sound at the end";
    // Made audible again, it measures what it mixes from then on.
    unheard.SetSilent(false);
    unheard.MixFrames(200);
    // The peaks match exactly because both mixers stand at the same frame. The order in which the
    // two arguments are evaluated does not matter, as each touches its own output.
    EXPECT_EQ(unheard.GetPeak(),
              [&]
              {
                  heard.MixFrames(200);
                  return heard.GetPeak();
              }());
}

} // namespace engine
