#include "core/Progress.h"

#include <algorithm>
#include <limits>

#include "core/PrefKeys.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"

namespace mk {

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

namespace Progress {

const std::string& ReadNamePlayer(std::string& cache) {
    if (!cache.empty()) return cache;
    // An entry of another kind (a number put there by hand) reads as no name at all.
    if (PlayerPrefs::HasString(PrefKeys::kNamePlayer)) {
        cache = PlayerPrefs::GetString(PrefKeys::kNamePlayer);
    } else {
        cache = "Player " + std::to_string(Random::Range(3500, 10000));
        PlayerPrefs::SetString(PrefKeys::kNamePlayer, cache);
    }
    return cache;
}

void WriteNamePlayer(std::string& cache, const std::string& value) {
    PlayerPrefs::SetString(PrefKeys::kNamePlayer, value);
    cache = value;
}

int ReadCurLevel() {
    // Level 1 is the first level; a hand-edited 0 or below would start the menu as a level.
    return std::max(1, PlayerPrefs::GetInt(PrefKeys::kCurLevel, PrefKeys::kDefaultCurLevel));
}

void WriteCurLevel(int value) {
    PlayerPrefs::SetInt(PrefKeys::kCurLevel, value);
    PlayerPrefs::Save();
}

int ReadCoins() { return PlayerPrefs::GetInt(PrefKeys::kCoins, PrefKeys::kDefaultCoins); }
void WriteCoins(int value) { PlayerPrefs::SetInt(PrefKeys::kCoins, value); }

bool IsSkinOwned(int id) { return id == 0 || PlayerPrefs::GetInt(PrefKeys::ManekenOwned(id)) == 1; }
bool IsAnimOwned(int id) { return id == 0 || PlayerPrefs::GetInt(PrefKeys::AnimOwned(id)) == 1; }
int ActiveSkin() { return PlayerPrefs::GetInt(PrefKeys::kActiveManeken, 0); }
int ActiveAnim() { return PlayerPrefs::GetInt(PrefKeys::kActiveAnim, 0); }

} // namespace Progress
} // namespace mk
