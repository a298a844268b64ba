// A recorded race runs again to the same race, frame for frame; a changed tap, another level
// file or another physics edition is told apart.
#include <gtest/gtest.h>

#include <string>

#include "assembly/LevelList.h"
#include "assembly/PlayerModels.h"
#include "assembly/RaceWorld.h"
#include "assembly/ReplayRun.h"
#include "level/LevelFile.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "replay/RaceRecorder.h"

using namespace mk;

namespace {

struct QuietLog {
    QuietLog() { Log::SetEchoToStderr(false); }
    ~QuietLog() { Log::SetEchoToStderr(true); }
};

// A race as the simulator runs it, with a recorder, until it is decided (or ten minutes).
Replay Record(const LevelData& level, const char* model, std::uint64_t seed) {
    World world(seed);
    RaceRecorder* recorder = nullptr;
    RaceOptions options;
    options.pilot = *FindPlayerModel(model);
    options.pilotSeed = seed;
    options.driver = [&](GameObject& o) { recorder = o.AddComponent<RaceRecorder>(); };
    BuildRace(world, level, options);
    for (int i = 0; i < 60 * 600 && recorder->Recording(); ++i) world.Frame(Time::kFrameSeconds);
    return recorder->Current();
}

const LevelData& FirstLevel() {
    static const LevelData level = ReadShippedLevels().at(0);
    return level;
}

TEST(ReplayRun, AWonRaceVerifiesAndAMovedTapIsFoundAtItsFrame) {
    QuietLog quiet;
    const Replay won = Record(FirstLevel(), "perfect", 4);
    ASSERT_EQ(won.result, "won");
    ASSERT_GE(won.jumps.size(), 2u);
    ASSERT_EQ(won.laps.front().size(), static_cast<std::size_t>(FirstLevel().settings.laps));
    EXPECT_EQ(won.laps.front().back(), won.endFrame);
    EXPECT_EQ(won.hashes.size(), static_cast<std::size_t>(won.endFrame / Replay::kHashInterval));

    const ReplayCheck same = VerifyReplay(won, FirstLevel());
    EXPECT_TRUE(same.Verified()) << same.line;
    EXPECT_EQ(same.line, "verified (won in " + std::to_string(won.RaceFrames()) + " frames)");

    Replay moved = won;
    moved.jumps.front() += 7;
    const ReplayCheck differs = VerifyReplay(moved, FirstLevel());
    EXPECT_EQ(differs.verdict, ReplayCheck::Verdict::Differs);
    EXPECT_GT(differs.frame, won.jumps.front());
    EXPECT_LE(differs.frame, won.jumps.front() + 7 + Replay::kHashInterval);
    EXPECT_EQ(differs.line, "differs at frame " + std::to_string(differs.frame));
}

TEST(ReplayRun, AnotherLevelFileOrPhysicsEditionCannotBeChecked) {
    QuietLog quiet;
    Replay r;
    r.levelFile = "01-first-steps.tmj";
    r.levelSha256 = FirstLevel().sha256;
    r.physicsEdition = kPhysicsEdition + 1;
    r.gameVersion = "9.9";
    const ReplayCheck edition = VerifyReplay(r, FirstLevel());
    EXPECT_EQ(edition.verdict, ReplayCheck::Verdict::OtherEdition);
    EXPECT_EQ(edition.line, "cannot be checked: recorded with physics edition " + std::to_string(kPhysicsEdition + 1) +
                                " (game 9.9), this game has edition " + std::to_string(kPhysicsEdition));
    r.physicsEdition = kPhysicsEdition;
    r.levelSha256 = std::string(64, '0');
    const ReplayCheck level = VerifyReplay(r, FirstLevel());
    EXPECT_EQ(level.verdict, ReplayCheck::Verdict::OtherLevel);
    EXPECT_EQ(level.line, "cannot be checked: recorded on another version of the level file 01-first-steps.tmj");
}

// Races recorded under one physics edition stay the same races. When this fails, the change
// made the same taps give another race: raise kPhysicsEdition and put the new edition and hash
// here, so old replays are told apart instead of failing as if damaged.
TEST(ReplayRun, TheSameRaceWhileThePhysicsEditionStays) {
    QuietLog quiet;
    const LevelReadResult level = ReadLevelFile(std::string(MANEKEN_TESTS_DIR) + "/fixtures/levels/minimal.tmj");
    ASSERT_TRUE(level.Ok());
    const Replay race = Record(*level.level, "good", 11);
    std::uint64_t all = race.endFrame;
    for (std::uint64_t h : race.hashes) all = all * 0x100000001b3ull ^ h;
    constexpr int kEdition = 1;
    constexpr std::uint64_t kRaceHash = 0x2da157d10ce86223;
    ASSERT_EQ(kPhysicsEdition, kEdition) << "a new edition: record its race hash here";
    EXPECT_EQ(all, kRaceHash) << std::hex << "race hash 0x" << all << " (" << race.result << " after " << std::dec
                              << race.endFrame << " frames)";
}

} // namespace
