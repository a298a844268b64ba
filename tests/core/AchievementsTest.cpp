/*
 * Checks the achievements table and the progress measured against it. Parsing gives either entries
 * or an error text, and progress is then worked out from what LevelRecords and PlayerPrefs hold in
 * the save. MarkReached returns the entries newly reached and stores a mark for them, so its
 * result depends on the calls made before it. Tests that touch the save create a World first.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Achievements.h"
#include "core/LevelRecords.h"
#include "core/PrefKeys.h"
#include "platform/PreferenceStore.h"
#include "platform/World.h"

using namespace mk;

namespace {

TEST(Achievements, TheShippedTableReads) {
    const Achievements::Table table = Achievements::ReadFile(MANEKEN_SOURCE_DIR "/data/achievements.json");
    EXPECT_EQ(table.error, "");
    EXPECT_GE(table.entries.size(), 4u);
}

TEST(Achievements, ABrokenTableSaysWhatIsWrongAndGivesNothing) {
    // Each pair is a JSON text and a fragment its error must contain. Entries are numbered from 1
    // in messages, so the lone 3 is achievement 1. In the last case the first entry is valid, yet
    // the repeated id still empties the whole table.
    const std::pair<const char*, const char*> cases[] = {
        {"{", "not JSON"},
        {"[]", "no \"achievements\" list"},
        {R"({"achievements": [3]})", "achievement 1: not an object"},
        {R"({"achievements": [{"id": "a", "title": "T", "measure": "stars", "goal": 1}]})", "no text \"text\""},
        {R"({"achievements": [{"id": "a b", "title": "T", "text": "x", "measure": "stars", "goal": 1}]})", "is not 1 to 40"},
        {R"({"achievements": [{"id": "a", "title": "T", "text": "x", "measure": "jumps", "goal": 1}]})", "unknown measure \"jumps\""},
        {R"({"achievements": [{"id": "a", "title": "T", "text": "x", "measure": "stars", "goal": 0}]})", "\"goal\""},
        {R"({"achievements": [{"id": "a", "title": "T", "text": "x", "measure": "stars", "goal": "all"}]})", "\"goal\""},
        {R"({"achievements": [{"id": "a", "title": "T", "text": "x", "measure": "stars", "goal": 1},
                              {"id": "a", "title": "U", "text": "y", "measure": "stars", "goal": 2}]})", "used twice"},
    };
    for (auto [json, message] : cases) {
        const Achievements::Table t = Achievements::Parse(json, "table.json");
        EXPECT_TRUE(t.entries.empty()) << json;
        EXPECT_NE(t.error.find(message), std::string::npos) << json << " -> " << t.error;
        // A reverse search limited to position 0 can match only at the start, so this requires the
        // error to open with the source name.
        EXPECT_EQ(t.error.rfind("table.json", 0), 0u) << t.error;
    }
    EXPECT_NE(Achievements::ReadFile("/nonexistent/achievements.json").error.find("cannot be read"), std::string::npos);
}

TEST(Achievements, ProgressIsReadOffTheSavesAndAReachedOneStays) {
    World world{42};
    const Achievements::Table table = Achievements::Parse(R"({"achievements": [
        {"id": "won-2", "title": "T", "text": "x", "measure": "levels-won", "goal": 2},
        {"id": "every", "title": "T", "text": "x", "measure": "levels-won", "goal": "all"},
        {"id": "stars-4", "title": "T", "text": "x", "measure": "stars", "goal": 4},
        {"id": "daily-1", "title": "T", "text": "x", "measure": "daily-races", "goal": 1}]})", "t");
    ASSERT_EQ(table.error, "");
    // A win without a par in a race where the player was last at some point earns one star, the
    // one for winning.
    LevelRecords::Add(1, {.won = true, .seconds = 10, .everLast = true});
    EXPECT_EQ(Achievements::ProgressOf(table.entries[0], 3).count, 1);
    // With 3 levels the counts stand at 1 of 2, 1 of 3, 1 of 4 and 0 of 1, so nothing is reached.
    EXPECT_TRUE(Achievements::MarkReached(table, 3).empty());

    // Here everLast keeps its default of false, so this win earns two stars and brings the total
    // to 3, still short of 4.
    LevelRecords::Add(2, {.won = true, .seconds = 10});
    const auto reached = Achievements::MarkReached(table, 3);
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_EQ(reached[0]->id, "won-2");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Achievement("won-2")), 1);
    EXPECT_TRUE(Achievements::MarkReached(table, 3).empty()) << "reached once";

    // The goal "all" takes the level count passed in, here 3.
    const Achievements::Progress every = Achievements::ProgressOf(table.entries[1], 3);
    EXPECT_EQ(every.count, 2);
    EXPECT_EQ(every.goal, 3);
    EXPECT_EQ(Achievements::ProgressOf(table.entries[2], 3).count, 3) << "one star, then two";
    // The goal is 2 while only one level is asked about, so it is the stored mark that keeps this
    // reached.
    EXPECT_TRUE(Achievements::ProgressOf(table.entries[0], 1).reached) << "capped at the goal, kept when levels change";
}

TEST(Achievements, AHandEditedNegativeCountIsNone) {
    World world{42};
    const Achievements::Table table = Achievements::Parse(R"({"achievements": [
        {"id": "a", "title": "T", "text": "x", "measure": "replays", "goal": 5},
        {"id": "b", "title": "T", "text": "x", "measure": "daily-races", "goal": 5},
        {"id": "c", "title": "T", "text": "x", "measure": "daily-streak", "goal": 5}]})", "t");
    ASSERT_EQ(table.error, "");
    // These measures come from plain counters, where a stored -7 must not turn into negative
    // progress.
    for (const char* key : {PrefKeys::kReplays, PrefKeys::kDailyRaces, PrefKeys::kDailyBestStreak})
        PlayerPrefs::SetInt(key, -7);
    for (const Achievements::Entry& e : table.entries) EXPECT_EQ(Achievements::ProgressOf(e, 3).count, 0) << e.id;
}

} // namespace
