/*
 * Reads a table of achievements from JSON, checks it strictly, and measures the player's saved
 * progress against it. Parse yields either a full table or one holding just an error. ProgressOf
 * recounts from the preference store and level records on each call, keeping no tally of its own.
 * MarkReached builds on it and stores a flag per id, which ProgressOf reads back so that a reached
 * achievement stays reached.
 */
#include "core/Achievements.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/LevelRecords.h"
#include "core/PrefKeys.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/ShareDir.h"

namespace mk::Achievements {

namespace {

// Serves both as the highest goal the file may ask for and as the cap on a count summed over
// levels.
constexpr int kMaxGoal = 1000000;

struct MeasureName {
    const char* name;
    Measure measure;
};
// The spellings the file's "measure" field accepts; a new Measure needs a row here and a case in
// Count.
constexpr MeasureName kMeasures[] = {
    {"levels-won", Measure::LevelsWon},   {"stars", Measure::Stars},
    {"three-star-levels", Measure::ThreeStarLevels}, {"races-won", Measure::RacesWon},
    {"replays", Measure::Replays},        {"daily-races", Measure::DailyRaces},
    {"daily-streak", Measure::DailyStreak},
};

bool GoodId(const std::string& id) {
    if (id.empty() || id.size() > 40) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// Starts from a fresh table, so entries parsed before the fault are dropped.
Table Fault(const std::string& where, const std::string& what) {
    Table t;
    t.error = where + ": " + what;
    return t;
}

// Three measures are single stored numbers and return at once; the others are added up over the
// records of levels 1 to levelCount.
int Count(Measure measure, int levelCount) {
    long long sum = 0;
    // A hand-edited count below zero is none.
    switch (measure) {
        case Measure::Replays: return std::max(0, PlayerPrefs::GetInt(PrefKeys::kReplays, 0));
        case Measure::DailyRaces: return std::max(0, PlayerPrefs::GetInt(PrefKeys::kDailyRaces, 0));
        case Measure::DailyStreak: return std::max(0, PlayerPrefs::GetInt(PrefKeys::kDailyBestStreak, 0));
        default: break;
    }
    for (int level = 1; level <= levelCount; ++level) {
        const LevelRecords::Record r = LevelRecords::Read(level);
        switch (measure) {
            case Measure::LevelsWon: sum += r.won ? 1 : 0; break;
            case Measure::Stars: sum += LevelRecords::StarCount(r.stars); break;
            case Measure::ThreeStarLevels: sum += r.stars == LevelRecords::kAllStars ? 1 : 0; break;
            case Measure::RacesWon: sum += r.wins; break;
            default: break;
        }
    }
    // Summed as long long and capped before the cast, so large win counts cannot overflow the int.
    return static_cast<int>(std::min<long long>(sum, kMaxGoal));
}

} // namespace

Table Parse(const std::string& text, const std::string& name) {
    // The false turns exceptions off: malformed text comes back as a discarded value, tested next.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return Fault(name, "not JSON");
    if (!doc.is_object() || !doc.contains("achievements") || !doc["achievements"].is_array())
        return Fault(name, "no \"achievements\" list");
    Table table;
    for (std::size_t i = 0; i < doc["achievements"].size(); ++i) {
        const nlohmann::json& item = doc["achievements"][i];
        const std::string where = name + ": achievement " + std::to_string(i + 1);
        if (!item.is_object()) return Fault(where, "not an object");
        Entry e;
        for (const char* field : {"id", "title", "text", "measure"})
            if (!item.contains(field) || !item[field].is_string()) return Fault(where, std::string("no text \"") + field + "\"");
        e.id = item["id"].get<std::string>();
        e.title = item["title"].get<std::string>();
        e.text = item["text"].get<std::string>();
        if (!GoodId(e.id)) return Fault(where, "the id \"" + e.id + "\" is not 1 to 40 letters, digits, '-' or '_'");
        // The id forms the store key, so two entries sharing one would also share their reached
        // flag.
        for (const Entry& seen : table.entries)
            if (seen.id == e.id) return Fault(where, "the id \"" + e.id + "\" is used twice");
        const std::string measure = item["measure"].get<std::string>();
        const auto found = std::find_if(std::begin(kMeasures), std::end(kMeasures),
                                        [&](const MeasureName& m) { return measure == m.name; });
        if (found == std::end(kMeasures)) return Fault(where, "unknown measure \"" + measure + "\"");
        e.measure = found->measure;
        // A missing goal becomes null, which fits neither branch below and ends in the fault.
        const nlohmann::json goal = item.value("goal", nlohmann::json());
        // "all" means one per level, so it is taken only for measures that add at most 1 per
        // level. The entry's goal then stays 1, and ProgressOf uses the level count instead.
        if (goal.is_string() && goal.get<std::string>() == "all" &&
            (e.measure == Measure::LevelsWon || e.measure == Measure::ThreeStarLevels)) {
            e.allLevels = true;
        } else if (goal.is_number_integer() && goal.get<long long>() >= 1 && goal.get<long long>() <= kMaxGoal) {
            e.goal = goal.get<int>();
        } else {
            return Fault(where, "\"goal\" is not a whole number from 1 to 1000000 (or \"all\" for levels)");
        }
        table.entries.push_back(std::move(e));
    }
    return table;
}

Table ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fault(path, "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

const Table& Shipped() {
    // Built on the first call and kept for the run, so a fault is logged once and later edits to
    // the file go unseen.
    static const Table table = [] {
        std::string error;
        const std::string share = ResolveShareDir(&error);
        Table t = share.empty() ? Fault("achievements.json", error) : ReadFile(share + "/achievements.json");
        if (!t.error.empty()) Log::Error("achievements: " + t.error);
        return t;
    }();
    return table;
}

Progress ProgressOf(const Entry& entry, int levelCount) {
    Progress p;
    // At least 1, because with no levels a goal of 0 would count as reached at once.
    p.goal = entry.allLevels ? std::max(1, levelCount) : entry.goal;
    p.count = std::min(p.goal, Count(entry.measure, levelCount));
    // Once reached it stays, whatever the count says later (a level set that grew).
    p.reached = p.count >= p.goal || PlayerPrefs::GetInt(PrefKeys::Achievement(entry.id)) == 1;
    return p;
}

// The pointers returned point into the table's entries, so the table must outlive them and stay
// unchanged meanwhile.
std::vector<const Entry*> MarkReached(const Table& table, int levelCount) {
    std::vector<const Entry*> reached;
    for (const Entry& e : table.entries) {
        // Entries already flagged are passed over, so each is reported once: a second call
        // straight after returns an empty list.
        if (PlayerPrefs::GetInt(PrefKeys::Achievement(e.id)) == 1) continue;
        if (!ProgressOf(e, levelCount).reached) continue;
        PlayerPrefs::SetInt(PrefKeys::Achievement(e.id), 1);
        reached.push_back(&e);
    }
    return reached;
}

} // namespace mk::Achievements
