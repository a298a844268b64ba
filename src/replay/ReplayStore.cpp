/*
 * Stores finished races as JSON files in one folder and finds the best of them again. Each save
 * writes a new file and then trims the folder. Trimming and both lookups read the folder afresh
 * through List, so nothing in memory can go stale. File names begin with the recording time, and
 * List sorts by path, which lets the later steps treat position as age. The last function hooks a
 * recorder up so that each finished race ends in a save.
 */
#include "replay/ReplayStore.h"
#include "replay/RaceGhost.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "platform/AtomicFile.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/WebStorage.h"
#include "platform/World.h"
#include "replay/RaceRecorder.h"

namespace mk {
namespace {

namespace fs = std::filesystem;

// "2027-01-03T14:05:00Z" -> "20270103-140500"
std::string Stamp(const std::string& recordedAt) {
    std::string out;
    for (char c : recordedAt)
        if (c >= '0' && c <= '9') out.push_back(c);
    // A full date and time leaves 14 digits. Anything else, such as a bare "2027-01-03" with 8,
    // gets zeros of the same width, which sort ahead of real stamps.
    if (out.size() != 14) return "00000000-000000";
    return out.substr(0, 8) + "-" + out.substr(8);
}

// A file name keeps to letters, digits, dots and dashes whatever the level file is called.
std::string Safe(const std::string& text) {
    std::string out;
    for (char c : fs::path(text).stem().string())
        out.push_back((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ? c : '_');
    // "levels/Level 3.json" gives "Level_3". Two level files may end up with the same text, which
    // is harmless: lookups compare levelFile inside the replay.
    return out.substr(0, 60);
}

bool Better(const ReplayStore::Entry& a, const ReplayStore::Entry& b) {
    // Strictly fewer frames: on a tie the entry found first stays, and callers walk the list
    // oldest first.
    return a.replay.RaceFrames() < b.replay.RaceFrames();
}

} // namespace

std::vector<ReplayStore::Entry> ReplayStore::List() const {
    std::vector<Entry> out;
    std::error_code ec;
    std::vector<std::string> paths;
    // A folder that cannot be opened sets `ec` and yields no entries, so the list is empty.
    for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
        const fs::path& p = e.path();
        if (p.extension() == ".json" && e.is_regular_file(ec)) paths.push_back(p.string());
    }
    // Directory order is unspecified; Trim and the tie rule need this sort.
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        Entry entry{path, {}};
        std::string fault;
        if (ReadReplayFile(path, entry.replay, fault)) out.push_back(std::move(entry));
    }
    return out;
}

std::string ReplayStore::Save(const Replay& replay, std::string* error) {
    const std::string base = folder_ + "/" + Stamp(replay.recordedAt) + "-" + Safe(replay.levelFile) + "-" + replay.result;
    std::string path = base + ".json";
    std::error_code ec;
    // Two races of one level with the same second and result would share a name, so the second
    // gets "-2", the next "-3".
    for (int n = 2; fs::exists(path, ec) && n < 1000; ++n) path = base + "-" + std::to_string(n) + ".json";
    // A failed write returns before the trim, so no old replay is given up for it.
    if (!WriteFileAtomically(path, ReplayToJson(replay), error)) return {};
    Trim();
    return path;
}

void ReplayStore::Trim() const {
    const std::vector<Entry> entries = List();
    std::set<std::string> keep;
    // Points into `entries`, which stays unchanged until the end of this method.
    std::map<std::string, const Entry*> best;
    for (const Entry& e : entries) {
        if (!e.replay.Won()) continue;
        // A new key starts as a null pointer; the reference lets the next line fill the map in
        // place.
        const Entry*& b = best[e.replay.levelFile];
        if (!b || Better(e, *b)) b = &e;
        // A daily race's best stays for that day's ghost, whatever the level's best is.
        if (e.replay.dailyDay > 0) {
            const Entry*& d = best[e.replay.levelFile + "#" + std::to_string(e.replay.dailyDay)];
            if (!d || Better(e, *d)) d = &e;
        }
    }
    for (const auto& [level, e] : best) keep.insert(e->path);
    // The sizes are unsigned, so the subtraction is guarded. With 34 entries the loop starts at 4
    // and keeps the last 30; with 30 or fewer it keeps them all.
    for (std::size_t i = entries.size() > kKeepRecent ? entries.size() - kKeepRecent : 0; i < entries.size(); ++i)
        keep.insert(entries[i].path);
    bool removed = false;
    for (const Entry& e : entries) {
        if (keep.count(e.path)) continue;
        std::error_code ec;
        // The removal stands left of || so that it still runs once `removed` is true.
        removed = fs::remove(e.path, ec) || removed;
        if (ec) Log::Error("cannot remove the old replay " + e.path + ": " + ec.message());
    }
    // In a browser the folder is a copy of IndexedDB: what went must go there too.
    if (removed) PersistWrites();
}

template <class Fits>
std::optional<std::string> ReplayStore::BestWhere(Fits fits, Replay* out) const {
    std::vector<Entry> entries = List();
    const Entry* best = nullptr;
    for (const Entry& e : entries)
        if (e.replay.Won() && fits(e.replay) && (!best || Better(e, *best))) best = &e;
    if (!best) return std::nullopt;
    // A copy, because `entries` dies on return. When no run fits, `out` is left untouched.
    if (out) *out = best->replay;
    return best->path;
}

std::optional<std::string> ReplayStore::BestWon(const std::string& levelFile, Replay* out) const {
    return BestWhere([&](const Replay& r) { return r.levelFile == levelFile; }, out);
}

std::optional<std::string> ReplayStore::BestDaily(int day, const std::string& levelFile, std::uint64_t seed,
                                                  Replay* out) const {
    return BestWhere([&](const Replay& r) { return r.dailyDay == day && r.dailySeed == seed && r.levelFile == levelFile; },
                     out);
}

RaceRecorder* AddReplayRecording(World& world, const std::string& folder) {
    // Each replay has a name of its own, so no later write sweeps a killed writer's copy away.
    RemoveLeftoverTemporaries(folder);
    GameObject* o = world.CreateObject("ReplayRecorder");
    auto* recorder = o->AddComponent<RaceRecorder>();
    o->AddComponent<RaceGhost>()->folder = folder;
    world.DontDestroyOnLoad(o);
    // The folder is captured by value since the callback outlives this call.
    recorder->onFinished = [folder](Replay&& replay) {
        std::string error;
        // A replay that cannot be written costs the player nothing else: logged, and play goes on.
        if (ReplayStore(folder).Save(replay, &error).empty()) Log::Error("cannot keep the replay: " + error);
    };
    return recorder;
}

} // namespace mk
