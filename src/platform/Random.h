#pragma once
#include <cstdint>
#include <random>

namespace mk {

// The one shared generator of the current World, seeded from --seed (or the clock).
// Ranges are computed by the game itself so every platform draws the same numbers.
class Random {
public:
    // Half-open [min, max); returns min when max <= min.
    static int Range(int min, int max);
    // Closed [min, max].
    static float Range(float min, float max);
    static void InitState(std::uint64_t seed);

    // The generator behind the static functions.
    class Generator {
    public:
        explicit Generator(std::uint64_t seed = 1) { Seed(seed); }
        void Seed(std::uint64_t seed) { engine_.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32))); }
        std::uint32_t Next() { return static_cast<std::uint32_t>(engine_()); }
        int Range(int min, int max);
        float Range(float min, float max);

    private:
        std::mt19937 engine_;
    };
};

} // namespace mk
