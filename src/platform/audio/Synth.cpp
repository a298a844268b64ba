/*
 * Generates, filters and shapes sound samples, then finishes whole buffers. The noise, oscillator
 * and filter objects carry state from one Next call to the next, so each signal needs its own
 * object and one call per sample. The envelopes depend on time alone, and the buffer functions
 * change their vector in place.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mk::synth {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Smooths the step of a discontinuous wave at phase 0 (polyBLEP).
double Blep(double t, double dt) {
    // t is the phase and dt the phase step per sample; the result is nonzero only within one step
    // of the wrap. For a saw at t = 0 it is -1, which moves the sample from -1 to 0, the middle of
    // the jump.
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

double Wrap01(double x) { return x - std::floor(x); }

} // namespace

float Noise::Next() {
    // These shifts never turn a nonzero state into zero, where the generator would stick; the
    // constructor rules out a zero seed.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(static_cast<double>(state_) / 2147483647.5 - 1.0);
}

float Oscillator::Next(Wave wave, double frequency, double sampleRate, double duty) {
    // Half a cycle per sample is the highest frequency the rate can carry.
    const double dt = sampleRate > 0 ? std::clamp(frequency / sampleRate, 0.0, 0.5) : 0.0;
    const double t = phase_;
    double out = 0;
    switch (wave) {
    case Wave::Sine:
        out = std::sin(kTwoPi * t);
        break;
    case Wave::Triangle:
        out = t < 0.5 ? 4 * t - 1 : 3 - 4 * t;
        break;
    case Wave::Square: {
        const double d = std::clamp(duty, 0.05, 0.95);
        out = t < d ? 1 : -1;
        out += Blep(t, dt);
        // The falling edge sits at d, so the phase is shifted to put it at 0: t = d gives Blep(0).
        // It is subtracted because the wave drops there.
        out -= Blep(Wrap01(t + 1 - d), dt);
        break;
    }
    case Wave::Saw:
        out = 2 * t - 1 - Blep(t, dt);
        break;
    }
    phase_ = Wrap01(phase_ + dt);
    return static_cast<float>(out);
}

float LowPass::Next(float x, double cutoff, double sampleRate) {
    const double c = std::clamp(cutoff, 1.0, sampleRate * 0.45);
    // The share of the gap to the input closed per sample: about 12% for 1000 Hz at 48000 Hz.
    const double a = 1 - std::exp(-kTwoPi * c / sampleRate);
    y_ += static_cast<float>(a * (static_cast<double>(x) - static_cast<double>(y_)));
    return y_;
}

float HighPass::Next(float x, double cutoff, double sampleRate) { return x - low_.Next(x, cutoff, sampleRate); }

float Pluck(double t, double attack, double length, double curve) {
    if (t < 0 || t >= length) return 0;
    if (attack > 0 && t < attack) return static_cast<float>(t / attack);
    const double span = length - attack;
    if (span <= 0) return 0;
    const double u = (t - attack) / span;  // 0..1
    // Exponential fall, bent so that it lands on exactly zero at the end.
    const double e = std::exp(-curve * u);
    const double end = std::exp(-curve);
    // Maps e from the range 1..end onto 1..0. With curve 4, halfway down gives (0.135 - 0.018) /
    // 0.982, about 0.12.
    return static_cast<float>((e - end) / (1 - end));
}

float Hold(double t, double attack, double hold, double release) {
    if (t < 0) return 0;
    if (attack > 0 && t < attack) return static_cast<float>(t / attack);
    // hold counts from the start of the note, attack included: with hold 0.5 and release 0.2 the
    // gain is 0.5 at 0.6 s and 0 from 0.7 s.
    if (t < hold) return 1;
    if (release <= 0 || t >= hold + release) return 0;
    return static_cast<float>(1 - (t - hold) / release);
}

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

std::size_t Frames(double seconds, int sampleRate) {
    const double n = std::round(seconds * sampleRate);
    return n >= 1 ? static_cast<std::size_t>(n) : 1;
}

void Normalise(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0) return;
    const float gain = peak / loudest;
    for (float& s : samples) s *= gain;
}

void FadeEdges(std::vector<float>& samples, double seconds, int sampleRate) {
    // Capped at half the sound so the two fades cannot overlap. A single sample gives n = 0 and is
    // left as it is.
    const std::size_t n = std::min(Frames(seconds, sampleRate), samples.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

void AddInto(std::vector<float>& target, std::size_t at, const std::vector<float>& source, float gain, bool wrap) {
    if (target.empty()) return;
    for (std::size_t i = 0; i < source.size(); ++i) {
        std::size_t j = at + i;
        if (j >= target.size()) {
            if (!wrap) return;
            // The remainder lets a long source go round more than once: 4 samples added at 8 into
            // 10 land on 8, 9, 0 and 1.
            j %= target.size();
        }
        target[j] += source[i] * gain;
    }
}

} // namespace mk::synth
