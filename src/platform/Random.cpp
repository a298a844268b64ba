/*
 * Draws integers and floats within a range from the 32-bit output of a Mersenne Twister; the
 * static functions use the generator of the current World.
 */
#include "platform/Random.h"

#include <cmath>

#include "platform/World.h"

namespace mk {

int Random::Generator::Range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps the draw uniform for spans that do not divide 2^32.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    // For a span of 10 the limit is 4294967290, so the six highest values are drawn again and each
    // remainder is equally likely.
    std::uint64_t r;
    do {
        r = Next();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::Generator::Range(float min, float max) {
    // A bound that is not finite gives min if that is finite, else 0, without using up a draw.
    if (!std::isfinite(min) || !std::isfinite(max)) return std::isfinite(min) ? min : 0.f;
    const double u = static_cast<double>(Next()) / 4294967295.0;  // closed [0, 1]
    return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

int Random::Range(int min, int max) { return World::Get().RandomGenerator().Range(min, max); }
float Random::Range(float min, float max) { return World::Get().RandomGenerator().Range(min, max); }
void Random::InitState(std::uint64_t seed) { World::Get().RandomGenerator().Seed(seed); }

} // namespace mk
