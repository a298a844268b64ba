/*
 * Builds the kept services, the shipped level list and whole races in a World, then checks how
 * they are wired and how the pilot taps. The race tests read the shipped levels, build the first
 * one with BuildRace and step the world frame by frame, reading the pilot's tap count.
 * PlayersLevel::instance is static and outlives each pass's World, so both race tests clear it
 * before the next race is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "assembly/KeptServices.h"
#include "assembly/LevelList.h"
#include "assembly/PlayerPilot.h"
#include "assembly/RaceWorld.h"
#include "content/audio/SoundEffects.h"
#include "core/EventAggregator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "play/race/LevelManager.h"
#include "play/race/NextOutTracker.h"
#include "play/race/PlayersLevel.h"
#include "play/runner/Movement.h"
#include "services/SettingsController.h"

using namespace mk;

namespace {

// Silences the log's stderr echo for one scope. The destructor turns the echo on whatever it was
// before, so an inner guard would end an outer one's silence early.
struct QuietLog {
    QuietLog() { Log::SetEchoToStderr(false); }
    ~QuietLog() { Log::SetEchoToStderr(true); }
};

TEST(KeptServices, TheBusAndTheGamesServicesOnOneKeptObject) {
    World world(1);
    GameObject* kept = AddKeptServices(world);
    EXPECT_EQ(EventAggregator::instance(), kept->GetComponent<EventAggregator>());
    EXPECT_NE(kept->GetComponent<SettingsController>(), nullptr);
    EXPECT_NE(kept->GetComponent<SoundEffects>(), nullptr);
    EXPECT_NE(kept->GetComponent<NextOutTracker>(), nullptr);

    World bare(1);
    GameObject* bus = AddKeptServices(bare, KeptServices::BusOnly);
    EXPECT_NE(bus->GetComponent<EventAggregator>(), nullptr);
    EXPECT_EQ(bus->GetComponent<SoundEffects>(), nullptr);
}

TEST(LevelList, EveryShippedLevelReadsInBuildOrder) {
    std::string error;
    const std::vector<std::string> files = ShippedLevelFiles(&error);
    ASSERT_FALSE(files.empty()) << error;
    EXPECT_TRUE(std::is_sorted(files.begin(), files.end()));
    std::vector<std::string> faults;
    EXPECT_EQ(ReadShippedLevels(&faults).size(), files.size());
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();
}

// The first shipped level, built as the simulator and the benchmarks race it.
TEST(RaceWorld, RunnersStandAtTheStartWithThePlayerNamedAndPiloted) {
    QuietLog quiet;
    const std::vector<LevelData> levels = ReadShippedLevels();
    ASSERT_FALSE(levels.empty());
    for (const bool start : {false, true}) {
        SCOPED_TRACE(start);
        World world(3);
        RaceOptions options;
        options.start = start;
        const RaceWorld race = BuildRace(world, levels.front(), options);
        ASSERT_NE(race.manager, nullptr);
        ASSERT_NE(race.driver, nullptr);
        ASSERT_NE(race.pilot, nullptr);
        EXPECT_EQ(race.driver->GetComponent<PlayerPilot>(), race.pilot);
        EXPECT_EQ(race.roster, PlayersLevel::instance.get());
        Movement* player = race.manager->curMov.get();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->namePlayer, "Player");
        std::set<std::string> names;
        for (const Movement* m : world.FindObjectsOfType<Movement>())
            if (!m->isMenu) {
                names.insert(m->namePlayer);
                // The runner's flag is the reverse of the option: with options.start true, each
                // runner outside the menu must have start false.
                EXPECT_EQ(m->start, !start) << m->namePlayer;
            }
        // A set counts a shared name once, so this needs three different names, not just three
        // runners.
        EXPECT_EQ(names.size(), 3u);
        // The pilot jumps where a bot would, and only once the race is on.
        for (int i = 0; i < 20 * 60 && race.pilot->Taps() == 0; ++i) world.Frame(mk::Time::kFrameSeconds);
        // The loop stops at the first tap. With start false it must run through all 1200 frames
        // without one.
        EXPECT_EQ(race.pilot->Taps() > 0, start);
        PlayersLevel::instance = nullptr;
    }
}

// A player who keeps a beat taps at it whatever the runner does: as many taps in a stretch of
// the race as beats fit in it, give or take the beat's small unevenness.
TEST(RaceWorld, ARhythmPilotTapsAtItsBeat) {
    QuietLog quiet;
    const std::vector<LevelData> levels = ReadShippedLevels();
    ASSERT_FALSE(levels.empty());
    for (const PlayerModel& model : PlayerModels()) {
        if (model.family != "rhythm") continue;
        SCOPED_TRACE(model.name);
        World world(3);
        RaceOptions options;
        options.start = true;
        options.pilot = model;
        options.pilotSeed = 11;
        const RaceWorld race = BuildRace(world, levels.front(), options);
        ASSERT_NE(race.pilot, nullptr);
        constexpr double kSeconds = 12;
        // 720 frames of 1/60 s make up the 12 seconds that the bounds below are worked out from.
        for (int i = 0; i < kSeconds * 60; ++i) world.Frame(1.0 / 60);
        const double beat = model.beatEvery;
        // The bounds allow the beat to be 5% off, plus one tap at either end. For a beat of 0.4 s,
        // 12 / 0.42 is cut to 28, less one gives at least 27 taps; 12 / 0.38 is cut to 31, plus
        // one gives at most 32.
        EXPECT_GE(race.pilot->Taps(), static_cast<int>(kSeconds / (beat * 1.05)) - 1);
        EXPECT_LE(race.pilot->Taps(), static_cast<int>(kSeconds / (beat * 0.95)) + 1);
        PlayersLevel::instance = nullptr;
    }
}

} // namespace
