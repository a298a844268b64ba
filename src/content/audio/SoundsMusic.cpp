/*
 * Renders the looping music into one mono buffer. SynthesiseMusic sizes the mix first, then walks
 * the bars and adds lead, bass and drum sounds at their step positions, and finally scales the sum
 * to kMusicPeak. Each voice function returns a finished buffer with its own envelope, so Track
 * only has to decide where a sound lands and how loud it is against the others. The mix must keep
 * its length once adding starts, since start positions and ringing tails wrap around it.
 */
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "content/audio/Sounds.h"
#include "platform/audio/Synth.h"

namespace mk {

using synth::Wave;

namespace {

// 120 beats a minute, four beats a bar, sixteen steps a bar.
constexpr double kStepSeconds = 0.125;
constexpr int kStepsPerBar = 16;
// 8 bars of 16 steps at 0.125 s make 16 s, which must equal kMusicSeconds: a longer song would
// wrap onto its own start, a shorter one would leave a silent gap. kMelody and kBassRoot need one
// entry per bar.
constexpr int kBars = 8;

// Within each bar of kMelody the lengths add up to 16 steps, and each tone starts where the one
// before it ends.
struct Tone {
    int step;    // from the start of the bar
    int length;  // in steps
    int midi;
};

// A cheerful lead over C, Am, F, G, C, Am, Dm, G; the last bar climbs back to the first note.
const std::vector<Tone> kMelody[kBars] = {
    {{0, 2, 64}, {2, 2, 67}, {4, 4, 72}, {8, 2, 67}, {10, 2, 64}, {12, 4, 67}},
    {{0, 2, 69}, {2, 2, 72}, {4, 4, 76}, {8, 2, 72}, {10, 2, 69}, {12, 4, 71}},
    {{0, 2, 69}, {2, 2, 65}, {4, 2, 69}, {6, 2, 72}, {8, 4, 69}, {12, 4, 67}},
    {{0, 2, 67}, {2, 2, 71}, {4, 4, 74}, {8, 2, 71}, {10, 2, 67}, {12, 4, 62}},
    {{0, 3, 72}, {3, 1, 71}, {4, 2, 72}, {6, 2, 76}, {8, 4, 67}, {12, 4, 64}},
    {{0, 2, 64}, {2, 2, 69}, {4, 2, 72}, {6, 2, 76}, {8, 4, 74}, {12, 4, 72}},
    {{0, 2, 74}, {2, 2, 69}, {4, 2, 65}, {6, 2, 69}, {8, 2, 74}, {10, 2, 77}, {12, 4, 76}},
    {{0, 4, 74}, {4, 2, 71}, {6, 2, 67}, {8, 2, 65}, {10, 2, 62}, {12, 2, 59}, {14, 2, 62}},
};
const int kBassRoot[kBars] = {48, 45, 41, 43, 48, 45, 50, 43};  // C3 A2 F2 G2 C3 A2 D3 G2

// Needs a mix that is not empty, because At takes a remainder by its size, and the same rate the
// mix was sized with.
struct Track {
    std::vector<float> mix;
    int rate;

    // Bar 1, step 4 is step 20 of the loop: 2.5 s, or frame 120000 at 48000 Hz.
    std::size_t At(int bar, int step) const {
        return synth::Frames((bar * kStepsPerBar + step) * kStepSeconds, rate) % mix.size();
    }
    // Tails past the end of the loop ring on at its start.
    void Add(int bar, int step, const std::vector<float>& sound, float gain) {
        synth::AddInto(mix, At(bar, step), sound, gain, true);
    }
};

// The release is added after the note's length, so a two-step note takes 0.25 + 0.06 = 0.31 s and
// its fade overlaps the next note.
std::vector<float> Lead(double hz, double seconds, int rate) {
    synth::Oscillator square, triangle;
    const double release = 0.06;
    std::vector<float> out(synth::Frames(seconds + release, rate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Vibrato sets in at 0.15 s, so a one-step note of 0.125 s meets it only in its release.
        const double t = static_cast<double>(i) / rate;
        // A touch of late vibrato keeps held notes alive.
        const double f = hz * (1 + (t > 0.15 ? 0.006 * std::sin(2 * std::numbers::pi * 5.5 * t) : 0));
        // The two weights add up to 1, so blending the waves doesn't raise the level.
        const double tone = 0.45 * square.Next(Wave::Square, f, rate, 0.25) + 0.55 * triangle.Next(Wave::Triangle, f, rate);
        // Struck a little louder, then settling.
        const double shape = synth::Hold(t, 0.005, seconds, release) * (0.7 + 0.3 * std::exp(-12 * t));
        // The decaying factor in shape starts at 1 and has sunk to about 0.71 after 0.25 s.
        out[i] = static_cast<float>(tone * shape);
    }
    return out;
}

// Unlike Lead, the fade lies inside the given length: a 0.25 s note is held to 0.22 s and is gone
// by its end, so neighbouring eighths don't blur. The length must exceed the 0.03 s fade.
std::vector<float> Bass(double hz, double seconds, int rate) {
    synth::Oscillator triangle;
    std::vector<float> out(synth::Frames(seconds, rate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        out[i] = triangle.Next(Wave::Triangle, hz, rate) * synth::Hold(t, 0.004, seconds - 0.03, 0.03);
    }
    return out;
}

// The pitch drops from 140 Hz at the strike to about 54 Hz after 0.1 s, which gives the thud.
std::vector<float> Kick(int rate) {
    synth::Oscillator sine;
    std::vector<float> out(synth::Frames(0.18, rate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        out[i] = sine.Next(Wave::Sine, 50 + 90 * std::exp(-30 * t), rate) * synth::Pluck(t, 0.002, 0.18, 4);
    }
    return out;
}

// Filtered noise for the rattle over a short 190 Hz body that dies at 0.06 s, well before the
// hiss. The fixed seed keeps the result the same on every run.
std::vector<float> Snare(int rate) {
    synth::Noise noise(0x5AA4Eu);
    synth::HighPass crisp;
    synth::Oscillator body;
    std::vector<float> out(synth::Frames(0.14, rate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float hiss = crisp.Next(noise.Next(), 1500, rate) * synth::Pluck(t, 0.001, 0.14, 5);
        const float thump = body.Next(Wave::Sine, 190, rate) * synth::Pluck(t, 0.001, 0.06, 4);
        out[i] = 0.7f * hiss + 0.5f * thump;
    }
    return out;
}

// Only the noise above roughly 7000 Hz is kept, and 0.04 s is short enough to read as a tick.
std::vector<float> Hat(int rate) {
    synth::Noise noise(0x4A7u);
    synth::HighPass thin;
    std::vector<float> out(synth::Frames(0.04, rate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        out[i] = thin.Next(noise.Next(), 7000, rate) * synth::Pluck(t, 0.0005, 0.04, 6);
    }
    return out;
}

} // namespace

std::vector<float> Sounds::SynthesiseMusic(int sampleRate) {
    // The rate is a divisor in every voice and sizes the mix, so zero or less is replaced before
    // use.
    const int rate = sampleRate > 0 ? sampleRate : 48000;
    Track track{std::vector<float>(synth::Frames(kMusicSeconds, rate), 0.f), rate};

    // Drum hits don't vary, so they are rendered once and added many times.
    const std::vector<float> kick = Kick(rate), snare = Snare(rate), hat = Hat(rate);
    for (int bar = 0; bar < kBars; ++bar) {
        for (const Tone& tone : kMelody[bar])
            track.Add(bar, tone.step, Lead(synth::MidiToHz(tone.midi), tone.length * kStepSeconds, rate), 0.32f);

        // Eighth notes: root on the beat, octave or fifth between.
        const int pattern[8] = {0, 12, 7, 12, 0, 12, 7, 12};
        // In a bar with root 48 the notes are 48, 60, 55, 60, played twice; each lasts two steps.
        for (int eighth = 0; eighth < 8; ++eighth)
            track.Add(bar, eighth * 2, Bass(synth::MidiToHz(kBassRoot[bar] + pattern[eighth]), 2 * kStepSeconds, rate),
                      0.3f);

        // Four steps make a beat: kicks fall on the first and third beats, snares on the second
        // and fourth, hats halfway between beats.
        track.Add(bar, 0, kick, 0.5f);
        track.Add(bar, 8, kick, 0.5f);
        track.Add(bar, 4, snare, 0.16f);
        track.Add(bar, 12, snare, 0.16f);
        for (int offBeat = 2; offBeat < kStepsPerBar; offBeat += 4) track.Add(bar, offBeat, hat, 0.06f);
    }
    // Must come last: the peak is known only when every voice and wrapped tail has been summed.
    synth::Normalise(track.mix, kMusicPeak);
    return track.mix;
}

} // namespace mk
