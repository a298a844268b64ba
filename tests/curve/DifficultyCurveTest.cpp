// The shipped level set raced by every player model: nobody is ever stuck, and the win rates
// follow the difficulty curve from a first level a newcomer wins to a last one that is a
// challenge for a good player.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "assembly/PlayerModels.h"
#include "common/SimApp.h"
#include "common/SimReport.h"
#include "content/scenes/GameScenes.h"
#include "level/LevelFile.h"
#include "platform/Log.h"

namespace mk {
namespace {

// Seeds 1..N per level and model; a seed gives the same race, so the figures are the same
// on every run of a build. The full-size run for docs/levels.md uses 100. Under the
// sanitizers races run several times slower: a few seeds there look for faults in the
// races, the release build checks the curve.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kRaces = 8;
constexpr bool kCheckCurve = false;
#else
constexpr int kRaces = 30;
constexpr bool kCheckCurve = true;
#endif
constexpr double kNoWall = 0.25;

std::vector<LevelChoice> ShippedLevelChoices() {
    std::vector<std::string> files;
    std::string error;
    LevelSource source;
    source.levelsDir = DefaultLevelsDir();
    EXPECT_TRUE(FindLevelFiles(source, files, error)) << error;
    std::vector<LevelChoice> choices;
    for (std::size_t i = 0; i < files.size(); ++i) choices.push_back({static_cast<int>(i) + 1, files[i]});
    return choices;
}

int Cores() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

std::vector<double> RatesOf(const WinRates& rates, const std::string& model) {
    const auto m = static_cast<std::size_t>(std::find(rates.models.begin(), rates.models.end(), model) -
                                            rates.models.begin());
    std::vector<double> out;
    for (const WinRates::Level& level : rates.levels) out.push_back(m < level.rates.size() ? level.rates[m] : -1);
    return out;
}

TEST(DifficultyCurve, EveryModelFinishesEveryLevelAndTheWinRatesFollowTheCurve) {
    Log::SetEchoToStderr(false);
    const SetRaces set = SimulateLevelSet(ShippedLevelChoices(), PlayerModels(), kRaces, 1, Cores());
    Log::SetEchoToStderr(true);
    ASSERT_TRUE(set.error.empty()) << set.error;
    ASSERT_TRUE(set.refused.empty()) << set.refused[0];
    const std::string table = SummaryText(set.levels, set.timing);

    for (const LevelRaces& level : set.levels) {
        ASSERT_EQ(static_cast<int>(level.races.size()), kRaces) << level.file << " " << level.player;
        for (const RaceResult& race : level.races) {
            EXPECT_TRUE(race.Ended()) << RaceText(level, race);
            EXPECT_TRUE(race.errors.empty()) << RaceText(level, race);
        }
    }

    if (!kCheckCurve) return;
    const WinRates rates = WinRatesOf(set.levels);
    const std::vector<double> good = RatesOf(rates, "good");
    const std::vector<double> casual = RatesOf(rates, "casual");
    ASSERT_GE(good.size(), 3u);
    EXPECT_GE(good.front(), 0.85) << "a good player wins the first level\n" << table;
    EXPECT_GE(casual.front(), 0.60) << "a casual player wins the first level\n" << table;
    EXPECT_GE(good.back(), 0.30) << "the last level can be won\n" << table;
    EXPECT_LE(good.back(), 0.70) << "the last level is a challenge\n" << table;

    // Falls: the first third of the set is clearly easier than the last third.
    const std::size_t third = good.size() / 3;
    double first = 0, last = 0;
    for (std::size_t i = 0; i < third; ++i) {
        first += good[i] / static_cast<double>(third);
        last += good[good.size() - 1 - i] / static_cast<double>(third);
    }
    EXPECT_GE(first - last, 0.2) << table;
    // No wall: no level far harder than both of its neighbours.
    for (std::size_t i = 1; i + 1 < good.size(); ++i)
        EXPECT_FALSE(good[i] < good[i - 1] - kNoWall && good[i] < good[i + 1] - kNoWall)
            << rates.levels[i].file << " is a wall\n" << table;
}

} // namespace
} // namespace mk
