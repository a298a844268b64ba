/*
 * Feeds the mixer clips of known samples, block by block, and compares the interleaved stereo
 * output with sums worked out by hand; a last test checks the audio system's bookkeeping with no
 * device open. In the mixer tests time passes only through Mix: voices, the music loop, volume
 * glides and the hold fade advance by the frames asked for, so a block continues where the one
 * before it ended. The last test mixes nothing itself and reads back ids, play counts and volumes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"

using namespace mk;

namespace {

constexpr int kRate = 48000;

// A frame is two floats, one per channel. The buffer starts at 99, far beyond full scale, so a
// sample the mixer fails to write shows up instead of passing as silence.
std::vector<float> Mix(AudioMixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(2 * frames), 99.f);
    mixer.Mix(out.data(), frames);
    return out;
}

// The clip is a pointer and a length into the vector, so the vector must outlive the mixing that
// plays it. The tests pass named locals, not temporaries.
AudioMixer::Clip ClipOf(const std::vector<float>& samples) { return {samples.data(), samples.size()}; }

} // namespace

TEST(AudioMixer, EffectsPlayOnceOnTopOfEachOtherAndMusicLoopsAcrossBlocks) {
    AudioMixer mixer(kRate);
    const std::vector<float> effect(100, 0.25f);
    std::vector<float> music(10);
    for (int i = 0; i < 10; ++i) music[static_cast<std::size_t>(i)] = 0.01f * static_cast<float>(i);

    mixer.PlayEffect(ClipOf(effect));
    mixer.PlayEffect(ClipOf(effect), 0.5f);
    mixer.PlayMusic(ClipOf(music));
    // The split at frame 70 comes 30 frames before the effects end, so they must carry on into the
    // second block and stop inside it.
    std::vector<float> out = Mix(mixer, 70);
    std::vector<float> more = Mix(mixer, 80);
    out.insert(out.end(), more.begin(), more.end());

    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE(i);
        // Frame 73 expects 0.375 + 0.03 = 0.405; frame 105, past the effects' end, expects the
        // music's 0.05 alone.
        const float expected = (i < 100 ? 0.25f * 1.5f : 0.f) + 0.01f * static_cast<float>(i % 10);
        EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(2 * i)], expected);
        EXPECT_EQ(out[static_cast<std::size_t>(2 * i)], out[static_cast<std::size_t>(2 * i + 1)]);
    }
    EXPECT_EQ(mixer.PlayingEffects(), 0);
    EXPECT_TRUE(mixer.MusicPlaying());

    mixer.StopMusic();
    for (float s : Mix(mixer, 10)) EXPECT_EQ(s, 0.f);
    EXPECT_FALSE(mixer.MusicPlaying());
}

TEST(AudioMixer, VolumesFollowTheLoudnessCurveGlideAndMuteSilences) {
    AudioMixer mixer(kRate);
    const std::vector<float> tone(static_cast<std::size_t>(kRate), 0.5f);
    mixer.SetMusicVolume(0.5f);
    mixer.SetEffectsVolume(1);
    mixer.PlayMusic(ClipOf(tone));
    // The first block starts at the set volumes; there is nothing to glide from.
    std::vector<float> out = Mix(mixer, 16);
    EXPECT_FLOAT_EQ(out[0], 0.5f * AudioMixer::Loudness(0.5f));
    EXPECT_FLOAT_EQ(AudioMixer::Loudness(0.5f), 0.25f);

    mixer.SetMute(true);
    const int glide = static_cast<int>(AudioMixer::kVolumeGlideSeconds * kRate);
    out = Mix(mixer, 2 * glide);
    float widestStep = 0;
    // Neighbouring samples of one channel lie two floats apart. The tone is constant, so a
    // difference between them can only come from the gain; a hard cut would show as a step of
    // 0.125.
    for (std::size_t i = 2; i < out.size(); i += 2) widestStep = std::max(widestStep, std::fabs(out[i] - out[i - 2]));
    EXPECT_LT(widestStep, 0.01f) << "a volume change must not step";
    EXPECT_EQ(out[out.size() - 2], 0.f);

    mixer.SetMute(false);
    mixer.SetMasterVolume(0.5f);
    out = Mix(mixer, 2 * glide);
    // The music and master gains multiply: 0.5 * 0.25 * 0.25 = 0.03125.
    EXPECT_FLOAT_EQ(out[out.size() - 2], 0.5f * AudioMixer::Loudness(0.5f) * AudioMixer::Loudness(0.5f));

    // Volumes are held within 0 to 1, and one that is not a number becomes 0.
    mixer.SetMusicVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(mixer.MusicVolume(), 0.f);
    mixer.SetEffectsVolume(7);
    EXPECT_EQ(mixer.EffectsVolume(), 1.f);
    mixer.SetMasterVolume(-1);
    EXPECT_EQ(mixer.MasterVolume(), 0.f);
}

TEST(AudioMixer, HeldFadesOutStandsStillAndGoesOnWhereItStopped) {
    AudioMixer mixer(kRate);
    std::vector<float> ramp(static_cast<std::size_t>(kRate));
    // A sample's value is its own time in seconds, so the output at full gain tells how far the
    // track has played.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / kRate;
    mixer.PlayMusic(ClipOf(ramp));
    Mix(mixer, 100);
    mixer.SetHeld(true);
    const int glide = static_cast<int>(AudioMixer::kVolumeGlideSeconds * kRate);
    std::vector<float> out = Mix(mixer, 2 * glide);
    EXPECT_EQ(out[out.size() - 2], 0.f);
    // Two frames before the glide ends, where a trace of the track must still be heard.
    const float lastHeard = out[2 * (glide - 2)];
    EXPECT_GT(lastHeard, 0.f) << "faded, not cut";
    out = Mix(mixer, 4 * kRate / 10);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.f; }));
    EXPECT_TRUE(mixer.MusicPlaying());

    mixer.SetHeld(false);
    out = Mix(mixer, 2 * glide);
    // The track resumes near where the fade ended, not 0.4 s further on.
    const float resumed = out[out.size() - 2];
    EXPECT_GT(resumed, lastHeard);
    // The bound allows four glides of playing time. Had the track run on through the 19200 silent
    // frames, the value would lie about 0.4 higher.
    EXPECT_LT(resumed, lastHeard + 4.f * glide / kRate);
}

TEST(AudioMixer, AFullMixerMakesRoomWithTheVoiceNearestItsEndAndTheSumStaysInRange) {
    AudioMixer mixer(kRate);
    const std::vector<float> longOne(5000, 0.1f);
    const std::vector<float> shortOne(50, 0.1f);
    for (int i = 0; i < AudioMixer::kMaxEffectVoices - 1; ++i) mixer.PlayEffect(ClipOf(longOne));
    mixer.PlayEffect(ClipOf(shortOne));
    std::vector<float> out = Mix(mixer, 10);
    EXPECT_EQ(mixer.PlayingEffects(), AudioMixer::kMaxEffectVoices);
    // 24 voices of 0.1: clipped, never beyond full scale.
    EXPECT_EQ(out[0], 1.f);

    const std::vector<float> loud(10, -0.9f);
    mixer.PlayEffect(ClipOf(loud));  // takes the short voice's place
    out = Mix(mixer, 60);
    // The loud clip's 10 frames are over by now. Had it replaced a long voice, the short one would
    // have ended as well and only 22 would be left.
    EXPECT_EQ(mixer.PlayingEffects(), AudioMixer::kMaxEffectVoices - 1);
    // 23 long voices of 0.1 and the loud one: 2.3 - 0.9.
    EXPECT_EQ(out[0], 1.f);
    mixer.SetEffectsVolume(0.5f);  // 0.25 of amplitude
    out = Mix(mixer, 2 * static_cast<int>(AudioMixer::kVolumeGlideSeconds * kRate));
    // 23 * 0.1 * 0.25 = 0.575 is below full scale, so clipping cannot hide a wrong gain. The long
    // clips must outlast all three blocks for the count of 23 to hold.
    EXPECT_FLOAT_EQ(out[out.size() - 2], 23 * 0.1f * 0.25f);
}

// Without a device nothing reaches SDL, and the calls still keep their books.
TEST(AudioSystem, WithoutADeviceEveryCallIsSilentAndCounted) {
    LogCapture log;
    World world;
    AudioSystem& audio = AudioSystem::Open(world, AudioOptions{false, 44100, 512});
    // A second Open on the same world returns the system already there, and its options change
    // nothing: the rate read below is still 44100.
    EXPECT_EQ(&AudioSystem::Open(world, AudioOptions{}), &audio);
    EXPECT_EQ(world.FindSystem<AudioSystem>(), &audio);
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_EQ(audio.DriverName(), "");
    EXPECT_EQ(audio.SampleRate(), 44100);
    EXPECT_EQ(log.Lines().size(), 0u) << "asked not to open a device, it says nothing";

    // Id 0 means no sound. An empty sample list gets it, and CurrentMusic gives it once the music
    // is stopped.
    EXPECT_EQ(audio.AddSound({}), 0);
    const AudioSystem::SoundId jump = audio.AddSound(std::vector<float>(300, 0.1f));
    const AudioSystem::SoundId music = audio.AddSound(std::vector<float>(900, 0.1f));
    EXPECT_NE(jump, 0);
    EXPECT_NE(jump, music);
    EXPECT_EQ(audio.SoundFrames(jump), 300u);
    EXPECT_EQ(audio.SoundFrames(99), 0u);

    audio.PlayEffect(jump);
    audio.PlayEffect(jump);
    // Ids that name no sound are ignored, so the count for the real one stays at 2.
    audio.PlayEffect(0);
    audio.PlayEffect(-4);
    audio.PlayEffect(99);
    EXPECT_EQ(audio.PlayCount(jump), 2);
    EXPECT_EQ(audio.PlayCount(99), 0);

    audio.PlayMusic(music);
    audio.PlayMusic(music);  // already on: it goes on from where it is
    EXPECT_EQ(audio.CurrentMusic(), music);
    EXPECT_EQ(audio.PlayCount(music), 1);
    audio.StopMusic();
    EXPECT_EQ(audio.CurrentMusic(), 0);

    audio.SetMusicVolume(0.3f);
    audio.SetEffectsVolume(2);
    audio.SetMute(true);
    // Muting leaves the stored volumes as they were set.
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.3f);
    EXPECT_EQ(audio.EffectsVolume(), 1.f);
    EXPECT_TRUE(audio.Muted());
}
