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
// on every run of a build and the rules below hold for exactly these races. The models the
// curve is drawn for race 100 seeds (the races docs/levels.md reports); the others race fewer,
// enough to show they are never stuck. Under the sanitizers races run several times slower: a
// few seeds there look for faults in the races, the release build checks the curve.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kCurveRaces = 8;
constexpr int kOtherRaces = 8;
constexpr bool kCheckCurve = false;
#else
constexpr int kCurveRaces = 100;
constexpr int kOtherRaces = 30;
constexpr bool kCheckCurve = true;
#endif
// A par is the next tenth of a second above the median winning time (par_times.py), so that a
// good player's median run, which many of its runs match to the hundredth, is under par. No
// looser tolerance: good's winning times cluster so tightly that half a second either way
// would hand the star to nearly every win or to almost none.
constexpr double kParStep = 0.1;
constexpr double kFloatSlack = 1e-4;  // the par is read as a float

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

bool DrawsTheCurve(const PlayerModel& model) {
    return model.name == "casual" || model.name == "good" || model.family == "rhythm";
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void ExpectEveryRaceEnds(const SetRaces& set, int races) {
    ASSERT_TRUE(set.error.empty()) << set.error;
    ASSERT_TRUE(set.refused.empty()) << set.refused[0];
    for (const LevelRaces& level : set.levels) {
        ASSERT_EQ(static_cast<int>(level.races.size()), races) << level.file << " " << level.player;
        for (const RaceResult& race : level.races) {
            EXPECT_TRUE(race.Ended()) << RaceText(level, race);
            EXPECT_TRUE(race.errors.empty()) << RaceText(level, race);
        }
    }
}

SetRaces Race(const std::vector<PlayerModel>& models, int races) {
    Log::SetEchoToStderr(false);
    SetRaces set = SimulateLevelSet(ShippedLevelChoices(), models, races, 1, Cores());
    Log::SetEchoToStderr(true);
    return set;
}

TEST(DifficultyCurve, EveryModelFinishesEveryLevelAndTheWinRatesFollowTheCurve) {
    std::vector<PlayerModel> curveModels, otherModels;
    for (const PlayerModel& model : PlayerModels()) (DrawsTheCurve(model) ? curveModels : otherModels).push_back(model);
    const SetRaces set = Race(curveModels, kCurveRaces);
    const SetRaces others = Race(otherModels, kOtherRaces);
    ExpectEveryRaceEnds(set, kCurveRaces);
    ExpectEveryRaceEnds(others, kOtherRaces);
    if (!kCheckCurve || HasFatalFailure()) return;

    const WinRates rates = WinRatesOf(set.levels);
    const std::string table = SummaryText(set.levels, set.timing);
    const std::vector<double> good = RatesOf(rates, "good");
    const std::vector<double> casual = RatesOf(rates, "casual");
    ASSERT_GE(good.size(), 3u);
    EXPECT_GE(good.front(), 0.90) << "a good player wins the first level\n" << table;
    EXPECT_GE(good.back(), 0.30) << "the last level can be won\n" << table;
    EXPECT_LE(good.back(), 0.60) << "the last level is a challenge\n" << table;
    // A slope, not walls: a casual player wins a fair share everywhere and never finds a
    // level far harder than the one before.
    for (std::size_t i = 0; i < casual.size(); ++i) {
        EXPECT_GE(casual[i], 0.25) << rates.levels[i].file << ": a casual player wins too seldom\n" << table;
        if (i > 0) {
            EXPECT_LE(casual[i - 1] - casual[i], 0.20 + 1e-9)
                << rates.levels[i].file << " is a wall for a casual player\n" << table;
        }
    }
    // A player who keeps a steady beat finds one that wins on every level.
    for (std::size_t i = 0; i < rates.levels.size(); ++i) {
        double best = 0;
        for (std::size_t m = 0; m < rates.models.size(); ++m)
            if (FindPlayerModel(rates.models[m])->family == "rhythm") best = std::max(best, rates.levels[i].rates[m]);
        EXPECT_GT(best, 0.0) << rates.levels[i].file << ": no steady beat wins it\n" << table;
    }
}

// The third star's par is the median winning time of a good player: what the level tools
// wrote into each shipped level is what these races give.
TEST(DifficultyCurve, EveryShippedLevelCarriesTheParAGoodPlayerSets) {
    if (!kCheckCurve) GTEST_SKIP() << "the par is checked in the release build";
    const SetRaces set = Race({*FindPlayerModel("good")}, kCurveRaces);
    ASSERT_TRUE(set.error.empty()) << set.error;
    for (const LevelRaces& level : set.levels) {
        std::vector<double> wins;
        for (const RaceResult& race : level.races)
            if (race.outcome == RaceOutcome::PlayerWon) wins.push_back(race.gameSeconds);
        const LevelReadResult read = ReadLevelFile(DefaultLevelsDir() + "/" + level.file);
        ASSERT_TRUE(read.Ok()) << level.file;
        const double par = read.level->settings.parSeconds;
        if (wins.empty()) {
            EXPECT_EQ(par, 0) << level.file << ": a level a good player never wins has no par";
            continue;
        }
        const double median = Median(wins);
        EXPECT_TRUE(par > median - kFloatSlack && par <= median + kParStep + kFloatSlack)
            << level.file << ": par " << par << " for a median win of " << median
            << " s; run tools/levels/par_times.py, then make_levels.py";
    }
}

} // namespace
} // namespace mk
