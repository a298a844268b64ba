/*
 * Computes the game's sound effects as mono float samples instead of loading them. Each effect has
 * a function that describes its pitch, waveform and envelope over time; Render samples that
 * description, and longer effects add several rendered notes into one buffer. Synthesise picks the
 * function, then brings the result to its peak level and fades its edges, so the functions
 * themselves needn't care about absolute loudness. Oscillators, filters and noise carry state from
 * one sample to the next, so each rendered piece starts with fresh ones.
 */
#include "content/audio/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

#include "platform/audio/Synth.h"

namespace mk {

using synth::Wave;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// In seconds: about 96 samples at 48000 Hz.
constexpr double kEdgeFade = 0.002;

// Samples of `seconds` from `voice(t)`.
std::vector<float> Render(double seconds, int rate, const std::function<float(double)>& voice) {
    std::vector<float> out(synth::Frames(seconds, rate));
    // The voice is called once per sample and in time order. The voices rely on that, because each
    // call also advances the oscillators and filters they hold by reference.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = voice(static_cast<double>(i) / rate);
    return out;
}

// A note at a fixed pitch, struck at `start`, as one sample of a square-and-triangle blend.
struct Note {
    // Seconds and hertz. In Notes the release comes on top of the length, so a note sounds for
    // length + release.
    double start, length, hz;
};

// The caller has to choose a total that covers the latest start + length + release. WallJump's
// second note ends at 0.07 + 0.08 + 0.03 = 0.18 s, inside its 0.19.
std::vector<float> Notes(const std::vector<Note>& notes, double duty, double squareShare, double release,
                         double total, int rate) {
    std::vector<float> out(synth::Frames(total, rate), 0.f);
    for (const Note& n : notes) {
        synth::Oscillator square, triangle;
        std::vector<float> one = Render(n.length + release, rate, [&](double t) {
            // The two weights add up to 1, so squareShare changes the timbre from soft triangle
            // towards hard square.
            const double tone = squareShare * square.Next(Wave::Square, n.hz, rate, duty) +
                                (1 - squareShare) * triangle.Next(Wave::Triangle, n.hz, rate);
            return static_cast<float>(tone * synth::Hold(t, 0.004, n.length, release));
        });
        synth::AddInto(out, synth::Frames(n.start, rate), one, 1, false);
    }
    return out;
}

std::vector<float> Jump(int rate) {
    const double length = 0.16;
    synth::Oscillator square, triangle;
    synth::LowPass soften;
    return Render(length, rate, [&](double t) {
        // The exponent below 1 makes the pitch rise fastest at the start: halfway through it is
        // already near 591 Hz, where a straight line would give 540.
        const double hz = synth::Lerp(320, 760, std::pow(t / length, 0.7));
        const float tone = 0.4f * square.Next(Wave::Square, hz, rate) + 0.6f * triangle.Next(Wave::Triangle, hz, rate);
        return soften.Next(tone, 5000, rate) * synth::Pluck(t, 0.004, length, 3);
    });
}

std::vector<float> MiniJump(int rate) {
    const double length = 0.09;
    synth::Oscillator square, triangle;
    return Render(length, rate, [&](double t) {
        const double hz = synth::Lerp(600, 1150, t / length);
        const float tone =
            0.35f * square.Next(Wave::Square, hz, rate, 0.25) + 0.65f * triangle.Next(Wave::Triangle, hz, rate);
        return tone * synth::Pluck(t, 0.003, length, 3);
    });
}

std::vector<float> WallJump(int rate) {
    // A quick step up a fifth, C5 to G5. The first note's release runs to 0.09 s and so overlaps
    // the second, which starts at 0.07.
    return Notes({{0, 0.06, synth::MidiToHz(72)}, {0.07, 0.08, synth::MidiToHz(79)}}, 0.5, 0.45, 0.03, 0.19, rate);
}

std::vector<float> Spring(int rate) {
    const double length = 0.5;
    synth::Oscillator body, edge;
    return Render(length, rate, [&](double t) {
        // Stretches up, then wobbles around its rest pitch while the wobble dies away.
        const double glide = t < 0.12 ? synth::Lerp(160, 420, t / 0.12) : synth::Lerp(420, 330, std::min(1.0, (t - 0.12) / 0.1));
        // Sways the pitch by up to 12 percent 16 times a second; after a quarter of a second the
        // decay has cut that to about 4 percent.
        const double wobble = 1 + 0.12 * std::sin(kTwoPi * 16 * t) * std::exp(-4 * t);
        const double hz = glide * wobble;
        const float tone = 0.75f * body.Next(Wave::Sine, hz, rate) + 0.25f * edge.Next(Wave::Triangle, hz, rate);
        return tone * synth::Pluck(t, 0.005, length, 3.5);
    });
}

std::vector<float> Splash(int rate) {
    const double length = 0.5;
    // The fixed seed gives the same splash each time it is synthesised.
    synth::Noise noise(0x5A1A5Au);
    synth::LowPass water;
    std::vector<float> out = Render(length, rate, [&](double t) {
        // The cutoff falls tenfold over the sound, from 5000 Hz through about 1580 halfway to 500,
        // so the burst turns from bright to dull.
        const double cutoff = 5000 * std::pow(0.1, t / length);
        return water.Next(noise.Next(), cutoff, rate) * synth::Pluck(t, 0.01, length, 5);
    });
    // A few drops after the burst, at seeded places.
    synth::Noise places(0xD20Bu);
    for (int drop = 0; drop < 5; ++drop) {
        // 0.5 + 0.5 * x turns a value from -1..1 into 0..1, which places drops from 0.05 to 0.35
        // s. The latest ends by 0.39, within the half second. Time and pitch take turns drawing
        // from one generator, so swapping these lines changes the sound.
        const double at = 0.05 + 0.3 * (0.5 + 0.5 * places.Next());
        const double from = 900 + 900 * (0.5 + 0.5 * places.Next());
        synth::Oscillator blip;
        std::vector<float> one = Render(0.04, rate, [&](double t) {
            return blip.Next(Wave::Sine, from * (1 + 6 * t), rate) * synth::Pluck(t, 0.002, 0.04, 4);
        });
        synth::AddInto(out, synth::Frames(at, rate), one, 0.12f, false);
    }
    return out;
}

std::vector<float> Teleport(int rate) {
    const double length = 0.55;
    synth::Oscillator low, high;
    return Render(length, rate, [&](double t) {
        // Multiplies by 8 over the length, three octaves from 220 to 1760 Hz, with the same time
        // spent on each octave.
        const double hz = 220 * std::pow(8.0, t / length);
        // Swings the loudness between 0.2 and 1, 28 times a second.
        const double shimmer = 0.6 + 0.4 * std::sin(kTwoPi * 28 * t);
        const double tone = 0.6 * low.Next(Wave::Sine, hz, rate) + 0.4 * high.Next(Wave::Triangle, hz * 1.5, rate);
        // 0.4 and 0.15 add up to the length, so the release ends with the buffer.
        return static_cast<float>(tone * shimmer * synth::Hold(t, 0.02, 0.4, 0.15));
    });
}

std::vector<float> Lap(int rate) {
    const double length = 0.7;
    const double hz = synth::MidiToHz(88);  // E6
    synth::Oscillator a, b, c;
    return Render(length, rate, [&](double t) {
        // Upper partials fade first, as on a struck bell.
        const double tone = a.Next(Wave::Sine, hz, rate) * synth::Pluck(t, 0.002, length, 5) +
                            0.5 * b.Next(Wave::Sine, 2 * hz, rate) * synth::Pluck(t, 0.002, length * 0.6, 6) +
                            0.25 * c.Next(Wave::Sine, 3 * hz, rate) * synth::Pluck(t, 0.002, length * 0.35, 6);
        return static_cast<float>(tone);
    });
}

std::vector<float> KnockOut(int rate) {
    const double length = 0.65;
    synth::Oscillator saw, square;
    synth::LowPass dull;
    return Render(length, rate, [&](double t) {
        // Falls by equal ratios from 320 to 70 Hz, passing about 150 halfway; the square runs an
        // octave lower for weight.
        const double hz = 320 * std::pow(70.0 / 320, t / length);
        const float buzz = 0.7f * saw.Next(Wave::Saw, hz, rate) + 0.3f * square.Next(Wave::Square, hz * 0.5, rate);
        return dull.Next(buzz, 2500, rate) * synth::Hold(t, 0.005, 0.5, 0.15);
    });
}

std::vector<float> Win(int rate) {
    std::vector<Note> notes;
    const int arpeggio[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) notes.push_back({0.09 * i, 0.1, synth::MidiToHz(arpeggio[i])});
    // The chord comes at 4 * 0.09 s, on the beat where a fifth arpeggio note would fall.
    notes.push_back({0.36, 0.45, synth::MidiToHz(84)});
    notes.push_back({0.36, 0.45, synth::MidiToHz(88)});
    return Notes(notes, 0.5, 0.5, 0.25, 1.1, rate);
}

// Mixes its notes itself instead of calling Notes, which holds a fixed pitch, because the last
// note has to bend.
std::vector<float> Loss(int rate) {
    const double starts[] = {0, 0.28, 0.56, 0.84};
    const int line[] = {67, 66, 65, 64};  // G4 F#4 F4 E4
    // The last note ends at 0.84 + 0.45 + 0.12 = 1.41 s, so 1.5 s holds the whole line.
    std::vector<float> out(synth::Frames(1.5, rate), 0.f);
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        // The earlier notes last 0.24 + 0.12 s but start 0.28 apart, so each fades under the next
        // for 0.08 s.
        const double hold = last ? 0.45 : 0.24;
        const double hz = synth::MidiToHz(line[i]);
        synth::Oscillator square, triangle;
        std::vector<float> one = Render(hold + 0.12, rate, [&](double t) {
            // The last note sags and wavers.
            const double f = last ? hz * (1 - 0.03 * t) * (1 + 0.012 * std::sin(kTwoPi * 5 * t)) : hz;
            const double tone = 0.3 * square.Next(Wave::Square, f, rate) + 0.7 * triangle.Next(Wave::Triangle, f, rate);
            return static_cast<float>(tone * synth::Hold(t, 0.01, hold, 0.12));
        });
        synth::AddInto(out, synth::Frames(starts[i], rate), one, 1, false);
    }
    return out;
}

std::vector<float> Coin(int rate) {
    std::vector<float> out(synth::Frames(0.36, rate), 0.f);
    const Note notes[] = {{0, 0.07, synth::MidiToHz(83)}, {0.07, 0.28, synth::MidiToHz(88)}};  // B5 E6
    for (const Note& n : notes) {
        synth::Oscillator square;
        // No release is added here: the pluck already dies away within the note's length, and the
        // second note starts just where the first ends.
        std::vector<float> one = Render(n.length, rate, [&](double t) {
            return square.Next(Wave::Square, n.hz, rate, 0.25) * synth::Pluck(t, 0.002, n.length, 3);
        });
        synth::AddInto(out, synth::Frames(n.start, rate), one, 1, false);
    }
    return out;
}

std::vector<float> Button(int rate) {
    const double length = 0.035;
    synth::Oscillator tick;
    synth::Noise noise(0xC11Cu);
    synth::HighPass crisp;
    return Render(length, rate, [&](double t) {
        const float body = tick.Next(Wave::Sine, 1200, rate) * synth::Pluck(t, 0.001, length, 6);
        // The noise has no attack and lasts only the first 10 ms, which gives the click its sharp
        // front over the longer sine.
        const float edge = crisp.Next(noise.Next(), 3000, rate) * synth::Pluck(t, 0, 0.01, 6);
        return body + 0.3f * edge;
    });
}

std::vector<float> Start(int rate) {
    return Notes({{0, 0.15, synth::MidiToHz(81)}}, 0.5, 0.4, 0.05, 0.21, rate);  // A5
}

// The peak that Normalise scales the finished effect to; a new sound gets the common one unless it
// has a case here.
float PeakOf(Sound sound) {
    switch (sound) {
    case Sound::Button: return 0.35f;
    case Sound::Splash: return 0.55f;
    default: return Sounds::kEffectPeak;
    }
}

} // namespace

std::vector<float> Sounds::Synthesise(Sound sound, int sampleRate) {
    // A rate of zero or less would break the divisions by it, so such a request is rendered at
    // 48000 Hz.
    const int rate = sampleRate > 0 ? sampleRate : 48000;
    std::vector<float> out;
    // There is no default case, so compilers that check enum switches can point out a Sound
    // without a voice.
    switch (sound) {
    case Sound::Jump: out = Jump(rate); break;
    case Sound::MiniJump: out = MiniJump(rate); break;
    case Sound::WallJump: out = WallJump(rate); break;
    case Sound::Spring: out = Spring(rate); break;
    case Sound::Splash: out = Splash(rate); break;
    case Sound::Teleport: out = Teleport(rate); break;
    case Sound::Lap: out = Lap(rate); break;
    case Sound::KnockOut: out = KnockOut(rate); break;
    case Sound::Win: out = Win(rate); break;
    case Sound::Loss: out = Loss(rate); break;
    case Sound::Coin: out = Coin(rate); break;
    case Sound::Button: out = Button(rate); break;
    case Sound::Start: out = Start(rate); break;
    case Sound::Count: return {};
    }
    // Scaling comes before the fade: the fade can then only lower samples at the ends, and the
    // peak set here is not exceeded.
    synth::Normalise(out, PeakOf(sound));
    synth::FadeEdges(out, kEdgeFade, rate);
    return out;
}

// Returns string literals, which the caller must not free; Count and values outside the enum give
// "?".
const char* Sounds::Name(Sound sound) {
    switch (sound) {
    case Sound::Jump: return "jump";
    case Sound::MiniJump: return "mini jump";
    case Sound::WallJump: return "wall jump";
    case Sound::Spring: return "spring";
    case Sound::Splash: return "splash";
    case Sound::Teleport: return "teleport";
    case Sound::Lap: return "lap";
    case Sound::KnockOut: return "knock-out";
    case Sound::Win: return "win";
    case Sound::Loss: return "loss";
    case Sound::Coin: return "coin";
    case Sound::Button: return "button";
    case Sound::Start: return "start";
    case Sound::Count: break;
    }
    return "?";
}

} // namespace mk
