/*
 * Judges the generated effects and the music straight from their sample buffers, without playing
 * them. Each test asks Sounds for a buffer at a fixed rate and measures it: Peak gives the
 * loudness, Crossings stands in for pitch, and plain comparisons cover length, edges and
 * repeatability. Nothing is shared between the tests, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/audio/Sounds.h"

using namespace mk;

namespace {

constexpr int kRate = 48000;

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

// Zero crossings between two fractions of the sound: a rough pitch reading.
int Crossings(const std::vector<float>& s, double from, double to) {
    const auto a = static_cast<std::size_t>(from * static_cast<double>(s.size()));
    const auto b = static_cast<std::size_t>(to * static_cast<double>(s.size()));
    int n = 0;
    // Zero counts as positive, so a run of silence adds no crossings. Starting at a + 1 keeps s[i
    // - 1] in range even when from is 0.
    for (std::size_t i = a + 1; i < b; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

} // namespace

TEST(AudioSounds, EveryEffectIsShortAudibleClickFreeAndTheSameEveryTime) {
    std::vector<std::vector<float>> all;
    for (int i = 0; i < Sounds::kCount; ++i) {
        const Sound sound = static_cast<Sound>(i);
        SCOPED_TRACE(Sounds::Name(sound));
        std::vector<float> s = Sounds::Synthesise(sound, kRate);
        // At 48000 samples a second the bounds are 960 samples (20 ms) and 96000 (2 s). The lower
        // one is an ASSERT because front() and back() below need a sample to read.
        ASSERT_GT(s.size(), static_cast<std::size_t>(kRate / 50));
        EXPECT_LT(s.size(), static_cast<std::size_t>(2 * kRate));
        for (float x : s) ASSERT_TRUE(std::isfinite(x));
        EXPECT_GE(Peak(s), 0.25f);  // the click is soft on purpose
        EXPECT_LE(Peak(s), Sounds::kEffectPeak + 1e-6f);
        // Starting or stopping away from zero clicks.
        EXPECT_LT(std::fabs(s.front()), 0.01f);
        EXPECT_LT(std::fabs(s.back()), 0.01f);
        EXPECT_EQ(s, Sounds::Synthesise(sound, kRate));
        // Compared with each earlier effect, so two sounds with identical samples fail here. The
        // buffer is moved into the list only afterwards, as s is not usable after the move.
        for (const auto& other : all) EXPECT_NE(s, other);
        all.push_back(std::move(s));
    }
    EXPECT_TRUE(Sounds::Synthesise(Sound::Count, kRate).empty());
}

TEST(AudioSounds, ChirpsAndSweepsGoTheirWay) {
    struct Row {
        Sound sound;
        bool rising;
    };
    for (const Row& row : {Row{Sound::Jump, true}, Row{Sound::MiniJump, true}, Row{Sound::Teleport, true},
                           Row{Sound::KnockOut, false}, Row{Sound::Loss, false}}) {
        SCOPED_TRACE(Sounds::Name(row.sound));
        const std::vector<float> s = Sounds::Synthesise(row.sound, kRate);
        // Both windows cover 30% of the sound, so their raw counts compare directly as pitch. The
        // outer edges are left out.
        const int early = Crossings(s, 0.05, 0.35), late = Crossings(s, 0.55, 0.85);
        if (row.rising) EXPECT_GT(late, early);
        else EXPECT_LT(late, early);
    }
    // The mini jump sits above the jump.
    EXPECT_GT(Crossings(Sounds::Synthesise(Sound::MiniJump, kRate), 0, 1) /
                  static_cast<double>(Sounds::Synthesise(Sound::MiniJump, kRate).size()),
              Crossings(Sounds::Synthesise(Sound::Jump, kRate), 0, 1) /
                  static_cast<double>(Sounds::Synthesise(Sound::Jump, kRate).size()));
}

TEST(AudioSounds, TheMusicLoopsWithoutASeamOrAGap) {
    const std::vector<float> music = Sounds::SynthesiseMusic(kRate);
    ASSERT_EQ(music.size(), static_cast<std::size_t>(Sounds::kMusicSeconds * kRate));
    EXPECT_GE(Sounds::kMusicSeconds, 15);
    EXPECT_LE(Sounds::kMusicSeconds, 30);
    EXPECT_NEAR(Peak(music), Sounds::kMusicPeak, 1e-6f);

    // The jump from the last sample back to the first is no wider than steps inside the track.
    float widest = 0;
    // The widest step between neighbouring samples is the yardstick for the seam: a loop point
    // within it stands out no more than the track's own movement.
    for (std::size_t i = 1; i < music.size(); ++i) widest = std::max(widest, std::fabs(music[i] - music[i - 1]));
    EXPECT_LE(std::fabs(music.front() - music.back()), widest);
    // Notes ring over the loop's end into its start: the first samples are not silent.
    float start = 0;
    for (std::size_t i = 0; i < 100; ++i) start = std::max(start, std::fabs(music[i]));
    EXPECT_GT(start, 0.001f);

    // Every half second has sound in it.
    const std::size_t half = kRate / 2;
    // Windows are 24000 samples and do not overlap; a tail shorter than that would be skipped. The
    // value checked is the root mean square, so one loud sample cannot hide a quiet stretch as it
    // could with a peak.
    for (std::size_t at = 0; at + half <= music.size(); at += half) {
        double energy = 0;
        for (std::size_t i = at; i < at + half; ++i) energy += static_cast<double>(music[i]) * music[i];
        EXPECT_GT(std::sqrt(energy / static_cast<double>(half)), 0.02) << "at " << at / static_cast<double>(kRate);
    }

    EXPECT_EQ(music, Sounds::SynthesiseMusic(kRate));
    // Another rate changes the number of samples, not the length in seconds.
    EXPECT_EQ(Sounds::SynthesiseMusic(44100).size(), static_cast<std::size_t>(Sounds::kMusicSeconds * 44100));
}
