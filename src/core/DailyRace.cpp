/*
 * Derives the daily race's level and seed from the day number, and keeps its best time, streak and
 * pay in PlayerPrefs. Add is the one writer: it counts the race, then for a win updates the best,
 * and pays through WinPay if Paid finds the day unpaid. The streak is stored beside the day it was
 * last paid, so StreakOn judges it against the day asked for.
 */
#include "core/DailyRace.h"

#include <algorithm>
#include <numeric>

#include "core/LevelRecords.h"
#include "core/PrefKeys.h"
#include "core/Progress.h"
#include "platform/PreferenceStore.h"

namespace mk::DailyRace {

namespace {

// Each step can be undone (both multipliers are odd), so two days never mix to the same value.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A step through the levels that meets each of them before repeating one.
long long StrideFor(int levels) {
    // With 10 levels, 5 shares a factor, so 7 is used: days 20000 and 20001 give levels 1 and 8.
    // The remainder test matters for a single level, which falls through to 1.
    for (int stride : {5, 7, 11, 13, 17, 19, 23})
        if (std::gcd(stride, levels) == 1 && stride % levels != 0) return stride;
    return 1;
}

} // namespace

Pick PickFor(int day, int levelCount) {
    Pick pick;
    pick.day = day;
    const int levels = std::max(1, levelCount);
    const long long at = (static_cast<long long>(day) * StrideFor(levels)) % levels;
    pick.level = 1 + static_cast<int>(at < 0 ? at + levels : at);
    // The low bit keeps the seed from being 0, which RaceChoice takes as no seed.
    pick.seed = Mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(day))) | 1;
    return pick;
}

int StreakOn(int today) {
    const int paid = PlayerPrefs::GetInt(PrefKeys::kDailyPaidDay, 0);
    if (!PlayerPrefs::HasKey(PrefKeys::kDailyPaidDay) || (paid != today && paid != today - 1)) return 0;
    return std::max(0, PlayerPrefs::GetInt(PrefKeys::kDailyStreak, 0));
}

namespace {

bool Paid(int day) {
    return PlayerPrefs::HasKey(PrefKeys::kDailyPaidDay) && day <= PlayerPrefs::GetInt(PrefKeys::kDailyPaidDay);
}

} // namespace

int WinPay(int day) {
    if (Paid(day)) return 0;
    const int daysBefore = std::min(StreakOn(day), kStreakCap);
    // Three paid days before this one give 30 + 30 = 60; from seven on it is 100.
    return kCoins + std::min(kStreakCap, kStreakStep * daysBefore);
}

int BestOn(int day) {
    if (!PlayerPrefs::HasKey(PrefKeys::kDailyDay) || PlayerPrefs::GetInt(PrefKeys::kDailyDay) != day) return 0;
    return LevelRecords::StoredMs(PrefKeys::kDailyBestMs);
}

Result Add(int day, bool won, int ms) {
    Result r;
    PlayerPrefs::SetInt(PrefKeys::kDailyRaces, SaturatingAdd(PlayerPrefs::GetInt(PrefKeys::kDailyRaces, 0), 1));
    r.bestMs = BestOn(day);
    r.streak = StreakOn(day);
    if (!won) return r;

    if (ms > 0 && (r.bestMs == 0 || ms < r.bestMs)) {
        PlayerPrefs::SetInt(PrefKeys::kDailyDay, day);
        PlayerPrefs::SetInt(PrefKeys::kDailyBestMs, ms);
        r.bestMs = ms;
        r.newBest = true;
    }
    if (Paid(day)) return r;

    // WinPay and StreakOn must run before the paid day is stored: after that Paid(day) holds and
    // the pay is 0.
    r.coins = WinPay(day);
    r.streak = SaturatingAdd(StreakOn(day), 1);
    PlayerPrefs::SetInt(PrefKeys::kDailyPaidDay, day);
    PlayerPrefs::SetInt(PrefKeys::kDailyStreak, r.streak);
    if (r.streak > PlayerPrefs::GetInt(PrefKeys::kDailyBestStreak, 0))
        PlayerPrefs::SetInt(PrefKeys::kDailyBestStreak, r.streak);
    return r;
}

} // namespace mk::DailyRace
