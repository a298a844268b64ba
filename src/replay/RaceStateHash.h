#pragma once
#include <cstdint>
#include <vector>

#include "platform/Random.h"
#include "platform/Ref.h"

namespace mk {

class Movement;

// A hash of what decides the rest of a race: each runner's place, speed, laps, flags and run
// direction (a runner that is gone counts as gone), and how far the game's generator has drawn.
// Two runs of a race agree on it frame for frame as long as they agree at all.
std::uint64_t RaceStateHash(const std::vector<Ref<Movement>>& runners, const Random::Generator& generator);

} // namespace mk
