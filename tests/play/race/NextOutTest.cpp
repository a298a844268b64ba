#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "support/RaceFixture.h"
#include "content/audio/SoundEffects.h"
#include "platform/Time.h"
#include "platform/audio/AudioSystem.h"
#include "play/race/LevelManager.h"
#include "play/race/NextOut.h"
#include "play/race/NextOutTracker.h"

using namespace mk;
using namespace mk::test;

namespace {

constexpr std::optional<std::size_t> kNobody = std::nullopt;

// The race manager's rule applied to a state, as a ranking does: who goes, and the threshold after.
struct Ranked {
    std::optional<std::size_t> out;
    std::int32_t threshold;
};
Ranked Rank(std::vector<RaceStanding>& runners, std::int32_t threshold) {
    const auto out = KnockedOutNow(runners, threshold);
    if (out) {
        runners[*out].active = false;
        --threshold;
    }
    return {out, threshold};
}

// A level scene with the race manager; the tracker and the sounds sit on a kept object, as the
// program places them.
struct LevelGame : Game {
    LevelManager* manager = nullptr;
    NextOutTracker* tracker = nullptr;
    SoundEffects* sounds = nullptr;
    AudioSystem* audio = nullptr;

    LevelGame() {
        audio = &AudioSystem::Open(world, AudioOptions{false, 48000, 1024});
        GameObject* kept = world.CreateObject("Race readouts");
        world.DontDestroyOnLoad(kept);
        tracker = kept->AddComponent<NextOutTracker>();
        sounds = kept->AddComponent<SoundEffects>();
        world.SetSceneList({{"menu", nullptr, nullptr}, {"level", nullptr, [this](World& w, const SceneData*) {
                                GameObject* start = w.CreateObject("StartPose");
                                start->tag = LevelManager::kStartPoseTag;
                                manager = w.CreateObject("LevelManager")->AddComponent<LevelManager>();
                            }}});
        SetRoster({0, "Hero"}, {1, "Bot1"}, {0, "Bot2"});
    }
    void Open() {
        ASSERT_TRUE(world.LoadSceneNow(1));
        // The race manager's first frame places the runners; theirs follows.
        Frames(2);
    }
    Movement& Runner(std::size_t i) const { return *manager->movementsBot.at(i); }
    std::vector<RaceStanding> Standings() const {
        std::vector<RaceStanding> out;
        for (const auto& r : manager->movementsBot) out.push_back({r->laps, !r->win && !r->loose});
        return out;
    }
    int Count(Sound s) const { return audio->PlayCount(sounds->IdOf(s)); }
};

// Laps 3, threshold 2; the runners in the race manager's order are leader, second, third.
struct Crossing {
    std::size_t crosser;
    std::array<std::int32_t, 3> laps;  // after the crossing
    std::optional<std::size_t> knockedOut;
    std::int32_t threshold;  // after the ranking
    std::optional<std::size_t> nextOut;
};
const Crossing kWorkedExample[] = {
    {0, {2, 3, 3}, kNobody, 2, 2},
    {1, {2, 2, 3}, kNobody, 2, 2},
    {2, {2, 2, 2}, kNobody, 2, 2},  // all tied: the last in race order
    {0, {1, 2, 2}, kNobody, 2, 2},
    {1, {1, 1, 2}, 2, 1, 1},
    {0, {0, 1, 2}, 1, 0, kNobody},  // and the leader has finished
};

} // namespace

TEST(NextOut, TheWorkedExampleStepByStepAgreesWithTheKnockOutRule) {
    std::vector<RaceStanding> runners(3, RaceStanding{3, true});
    std::int32_t threshold = 2;
    EXPECT_EQ(NextOut(runners, threshold), 2u) << "from the start the last place is warned";
    int step = 0;
    for (const Crossing& c : kWorkedExample) {
        SCOPED_TRACE(++step);
        runners[c.crosser].laps -= 1;
        for (std::size_t i = 0; i < 3; ++i) ASSERT_EQ(runners[i].laps, c.laps[i]);
        // Whenever the rule takes someone, it is the one the warning was over in this state.
        const auto warned = NextOut(runners, threshold);
        const Ranked ranked = Rank(runners, threshold);
        EXPECT_EQ(ranked.out, c.knockedOut);
        if (ranked.out) {
            EXPECT_EQ(ranked.out, warned);
        }
        threshold = ranked.threshold;
        EXPECT_EQ(threshold, c.threshold);
        // A runner's last crossing marks it the winner right after the ranking.
        if (runners[c.crosser].laps <= 0) runners[c.crosser].active = false;
        EXPECT_EQ(NextOut(runners, threshold), c.nextOut);
    }
}

TEST(NextOut, TiesTheInactiveAndTheThresholdsEdges) {
    struct Row {
        const char* what;
        std::vector<RaceStanding> runners;
        std::int32_t threshold;
        std::optional<std::size_t> nextOut, knockedOut;
    };
    const Row rows[] = {
        {"nobody", {}, 2, kNobody, kNobody},
        {"all out", {{3, false}, {3, false}}, 2, kNobody, kNobody},
        {"last place below the threshold", {{1, true}, {1, true}, {0, true}}, 2, kNobody, kNobody},
        {"a tie at the back: the later one", {{3, true}, {1, true}, {3, true}}, 2, 2, kNobody},
        {"a tie at the back: the one less far along", {{3, true, 7.5f}, {1, true}, {3, true, 12}}, 2, 0, kNobody},
        {"run back past the line: behind it", {{2, true, -1}, {2, true, 0}}, 2, 0, kNobody},
        {"far along but a lap more to go", {{3, true, 90}, {2, true, 1}}, 3, 0, 0},
        {"the one behind is out already", {{1, true}, {2, true}, {3, false}}, 2, 1, 1},
        {"a lone runner at the threshold", {{2, true}}, 2, 0, 0},
        {"lowest threshold", {{INT32_MIN, true}, {5, true}}, INT32_MIN, 1, kNobody},
        {"highest threshold", {{INT32_MAX, true}, {INT32_MAX - 1, true}}, INT32_MAX, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(NextOut(row.runners, row.threshold), row.nextOut);
        EXPECT_EQ(KnockedOutNow(row.runners, row.threshold), row.knockedOut);
    }
}

// The real race manager knocks out exactly whom the rule names, and the tracker shows the warning
// and the banner's name from what the scene holds.
TEST(NextOutTracker, FollowsTheRaceManagerThroughTheWorkedExample) {
    LevelGame g;
    g.Open();
    LevelManager& m = *g.manager;
    ASSERT_EQ(m.movementsBot.size(), 3u);
    ASSERT_EQ(m.laps, 3);
    ASSERT_EQ(m.maxLapsPlayer, 2);
    NextOutTracker& t = *g.tracker;
    EXPECT_FALSE(t.nextOut) << "nobody is warned before the start";
    EventAggregator::TriggerEvent("StartGame");
    g.Frames(1);
    EXPECT_EQ(t.nextOut.get(), &g.Runner(2));
    EXPECT_TRUE(t.IsNextOut(g.Runner(2)));
    EXPECT_EQ(t.knockedOutTime, -1);
    EXPECT_EQ(t.knockedOutName, "");

    int step = 0, knockOuts = 0;
    for (const Crossing& c : kWorkedExample) {
        SCOPED_TRACE(++step);
        std::vector<RaceStanding> predicted = g.Standings();
        predicted[c.crosser].laps -= 1;
        const auto expectedOut = KnockedOutNow(predicted, m.maxLapsPlayer);
        const std::vector<RaceStanding> before = g.Standings();

        g.Runner(c.crosser).SkipFinish();
        g.Frames(1);

        std::optional<std::size_t> out;
        for (std::size_t i = 0; i < 3; ++i) {
            const Movement& r = g.Runner(i);
            if (before[i].active && r.loose && !r.win) out = i;
            EXPECT_EQ(r.laps, c.laps[i]) << i;
        }
        EXPECT_EQ(out, expectedOut);
        EXPECT_EQ(out, c.knockedOut);
        EXPECT_EQ(m.maxLapsPlayer, c.threshold);
        if (c.nextOut) {
            EXPECT_EQ(t.nextOut.get(), &g.Runner(*c.nextOut));
        } else {
            EXPECT_FALSE(t.nextOut);
        }
        if (out) {
            ++knockOuts;
            EXPECT_EQ(t.knockedOutName, g.Runner(*out).namePlayer);
            EXPECT_EQ(t.knockedOutTime, Time::Get().time);
        }
        EXPECT_EQ(t.knockOuts, knockOuts);
    }
    EXPECT_TRUE(g.Runner(0).win);
    EXPECT_EQ(t.knockedOutName, "Bot1");

    // A knocked-out bot fades from view; nothing is counted twice.
    g.Seconds(4);
    EXPECT_EQ(t.knockOuts, 2);
    EXPECT_FALSE(t.nextOut);

    // The next race starts with no banner and the warning back on the last place.
    const double previous = t.knockedOutTime;
    ASSERT_GT(previous, 0);
    g.Open();
    EXPECT_EQ(t.knockedOutName, "");
    EXPECT_EQ(t.knockedOutTime, -1);
    EXPECT_EQ(t.knockOuts, 2);
    EventAggregator::TriggerEvent("StartGame");
    g.Frames(1);
    EXPECT_EQ(t.nextOut.get(), &g.Runner(2));
}

TEST(NextOutTracker, TheRaceSoundsItsLapsKnockOutsAndTheWin) {
    LevelGame g;
    g.Open();
    EventAggregator::TriggerEvent("StartGame");
    for (const Crossing& c : kWorkedExample) {
        g.Runner(c.crosser).SkipFinish();
        g.Frames(1);
    }
    EXPECT_EQ(g.Count(Sound::Start), 1);
    // The player's first two crossings ring; its last one is the win's.
    EXPECT_EQ(g.Count(Sound::Lap), 2);
    EXPECT_EQ(g.Count(Sound::KnockOut), 2);
    EXPECT_EQ(g.Count(Sound::Win), 1);
    EXPECT_EQ(g.Count(Sound::Loss), 0);

    // A bot's last lap after the win: the race is decided, so it counts nothing and is silent.
    g.Runner(2).laps = 1;
    g.Runner(2).loose = false;
    g.Runner(2).SkipFinish();
    g.Frames(1);
    EXPECT_EQ(g.Count(Sound::Loss), 0);
    EXPECT_EQ(g.Count(Sound::KnockOut), 2);
}

TEST(NextOutTracker, WithoutARaceManagerItWarnsNobody) {
    Game g;
    auto* tracker = g.world.CreateObject("tracker")->AddComponent<NextOutTracker>();
    g.Frames(2);
    tracker->Refresh();
    EXPECT_FALSE(tracker->nextOut);
    EXPECT_EQ(tracker->knockOuts, 0);
    EXPECT_EQ(tracker->knockedOutTime, -1);
}
