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
        void Seed(std::uint64_t seed) {
            engine_.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32)));
            seed_ = seed;
            draws_ = 0;
        }
        std::uint32_t Next() {
            ++draws_;
            return static_cast<std::uint32_t>(engine_()); }
        // Where the generator stands, in two numbers: its seed and the draws made since. A race
        // replayed from the same place draws the same numbers.
        std::uint64_t SeedValue() const { return seed_; }
        std::uint64_t Draws() const { return draws_; }
        void Restore(std::uint64_t seed, std::uint64_t draws) {
            Seed(seed);
            engine_.discard(draws);
            draws_ = draws;
        }
        int Range(int min, int max);
        float Range(float min, float max);

    private:
        std::mt19937 engine_;
        std::uint64_t seed_ = 1;
        std::uint64_t draws_ = 0;
    };
};

} // namespace mk
