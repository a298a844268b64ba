#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mk::synth {

// Building blocks for sounds made in code: mono float samples in [-1, 1]. Everything is plain
// arithmetic on a seed, so the same call gives the same samples on every run.

// White noise in [-1, 1] from a seed (xorshift).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float Next();

private:
    std::uint32_t state_;
};

enum class Wave { Sine, Triangle, Square, Saw };

// Accumulates phase, so the frequency may change every sample without a click. Square and saw
// are band-limited at their edges (polyBLEP): bright, but without the worst aliasing.
class Oscillator {
public:
    float Next(Wave wave, double frequency, double sampleRate, double duty = 0.5);
    void Reset() { phase_ = 0; }

private:
    double phase_ = 0;  // 0..1
};

// One-pole filters; the cutoff may change every sample.
class LowPass {
public:
    float Next(float x, double cutoff, double sampleRate);

private:
    float y_ = 0;
};
class HighPass {
public:
    float Next(float x, double cutoff, double sampleRate);

private:
    LowPass low_;
};

// Gain of a note at `t` seconds: a linear rise over `attack`, then an exponential fall that
// reaches silence at `length` (0 outside). `curve` > 0 sharpens the fall.
float Pluck(double t, double attack, double length, double curve = 4);
// Gain of a held note: rise over `attack`, hold, fall over `release` after `hold` ends.
float Hold(double t, double attack, double hold, double release);

double MidiToHz(double note);
double Lerp(double a, double b, double t);

// Frames of `seconds` at `sampleRate`, at least 1.
std::size_t Frames(double seconds, int sampleRate);

// Scales so the loudest sample is `peak` (silence stays silence).
void Normalise(std::vector<float>& samples, float peak);
// Short linear fades at both ends, so a sound never starts or stops with a click.
void FadeEdges(std::vector<float>& samples, double seconds, int sampleRate);
// Adds `source` × gain into `target` from `at` on; past the end it wraps to the start when
// `wrap` is set (a seamless loop), else it is dropped.
void AddInto(std::vector<float>& target, std::size_t at, const std::vector<float>& source, float gain, bool wrap);

} // namespace mk::synth
