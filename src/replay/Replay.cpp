/*
 * Turns a Replay into JSON text and back. ParseReplay checks the raw text for size, NUL bytes and
 * nesting before the JSON parser sees it, then has a Reader walk the document into a fresh Replay.
 * The Reader's order matters, since later checks lean on values read earlier: the opponents for
 * the lap lists, the start and end frames for the jumps, the end frame for the hashes and poses.
 * The first fault found is the one reported, and the caller's Replay is replaced only after the
 * whole document has passed.
 */
#include "replay/Replay.h"

#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"

namespace mk {
namespace {

using nlohmann::json;

// Padded to 16 digits, since ParseHex takes no other length: 255 becomes 00000000000000ff. The
// buffer's 17th place is for the closing NUL.
std::string Hex(std::uint64_t v) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(v));
    return buffer;
}

json RunnerJson(const Replay::Runner& r) { return {{"name", r.name}, {"skin", r.skin}}; }

// Reads what one document holds, every value checked for type and range before it is kept.
class Reader {
public:
    explicit Reader(const json& root) : root_(root) {}
    // Why reading failed; empty as long as nothing has.
    std::string fault;

    // Leaves `out` alone on failure. A number written as 5.0 is refused too, because the parser
    // keeps it as a float.
    bool Int(const json& at, const char* key, std::int64_t min, std::int64_t max, std::int64_t& out) {
        const auto it = at.find(key);
        if (it == at.end() || !it->is_number_integer()) return Fail(std::string("no whole number \"") + key + "\"");
        std::int64_t v = 0;
        if (!Whole(*it, max, v) || v < min) return Fail(std::string("\"") + key + "\" out of range");
        out = v;
        return true;
    }
    // A whole number up to `max` into `out`; false for one above it.
    static bool Whole(const json& v, std::int64_t max, std::int64_t& out) {
        // The parser keeps non-negative whole numbers as unsigned. They are compared as such
        // before the cast, since 18446744073709551615 read as signed would be -1 and pass for a
        // small number.
        if (v.is_number_unsigned()) {
            const std::uint64_t u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(max)) return false;
            out = static_cast<std::int64_t>(u);
            return true;
        }
        out = v.get<std::int64_t>();
        return out <= max;
    }
    bool Real(const json& at, const char* key, double min, double max, double& out) {
        const auto it = at.find(key);
        if (it == at.end() || !it->is_number()) return Fail(std::string("no number \"") + key + "\"");
        const double v = it->get<double>();
        // Put as "not inside" rather than "outside", so that a NaN, which fails every comparison,
        // would be refused as well.
        if (!(v >= min && v <= max)) return Fail(std::string("\"") + key + "\" out of range");
        out = v;
        return true;
    }
    bool Text(const json& at, const char* key, std::string& out) {
        const auto it = at.find(key);
        if (it == at.end() || !it->is_string()) return Fail(std::string("no text \"") + key + "\"");
        const auto& s = it->get_ref<const std::string&>();
        // The limit counts bytes, not characters. It is checked on a reference, before the text is
        // copied.
        if (s.size() > ReplayLimits::kMaxTextBytes) return Fail(std::string("\"") + key + "\" too long");
        out = s;
        return true;
    }
    bool HexNumber(const json& at, const char* key, std::uint64_t& out) {
        std::string s;
        if (!Text(at, key, s)) return false;
        return ParseHex(s, out) || Fail(std::string("\"") + key + "\" is not 16 hex digits");
    }
    // Takes exactly 16 digits, lower case only, as Hex writes them. Four bits each fill the 64
    // exactly, so the shift loses none. On a bad digit `out` is left holding what was read so far,
    // so a caller must not use it after false.
    static bool ParseHex(const std::string& s, std::uint64_t& out) {
        if (s.size() != 16) return false;
        out = 0;
        for (char c : s) {
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0) return false;
            out = out << 4 | static_cast<std::uint64_t>(d);
        }
        return true;
    }
    // An array of at most `limit` frame numbers, each in [min, kMaxFrames], in rising order.
    bool Frames(const json& array, const char* what, std::size_t limit, std::int64_t min, bool strictlyRising,
                std::vector<std::int64_t>& out) {
        if (!array.is_array()) return Fail(std::string("\"") + what + "\" is not a list");
        // Checked before the reserve, so the file cannot ask for more room than `limit` entries.
        if (array.size() > limit) return Fail(std::string("too many ") + what);
        out.clear();
        out.reserve(array.size());
        for (const json& v : array) {
            if (!v.is_number_integer()) return Fail(std::string("\"") + what + "\" holds something other than frames");
            std::int64_t f = 0;
            if (!Whole(v, ReplayLimits::kMaxFrames, f) || f < min) return Fail(std::string("a frame of \"") + what + "\" out of range");
            // Each frame is held against the one kept before it. A pair such as 5, 5 passes for
            // laps, which may repeat a frame, but not for jumps, which are read as strictly
            // rising.
            if (!out.empty() && (f < out.back() || (strictlyRising && f == out.back())))
                return Fail(std::string("\"") + what + "\" out of order");
            out.push_back(f);
        }
        return true;
    }
    // Finds a member and tests its type with the given json test, such as is_object. The pointer
    // returned leads into the document and lasts only as long as that does; null means the fault
    // is already set, so callers just return false.
    const json* Member(const json& at, const char* key, bool (json::*is)() const noexcept) {
        const auto it = at.find(key);
        if (it == at.end() || !((*it).*is)()) {
            Fail(std::string("no \"") + key + "\"");
            return nullptr;
        }
        return &*it;
    }
    bool Runner(const json& at, Replay::Runner& out) {
        if (!at.is_object()) return Fail("a runner is not an object");
        std::int64_t skin = 0;
        if (!Text(at, "name", out.name) || !Int(at, "skin", 0, 1000, skin)) return false;
        // The range check to 1000 above makes this narrowing lossless.
        out.skin = static_cast<std::int32_t>(skin);
        return true;
    }
    // Keeps the first reason and drops later ones, which often only follow from it. The constant
    // false lets a check end with "return Fail(...)".
    bool Fail(std::string why) {
        if (fault.empty()) fault = std::move(why);
        return false;
    }

    // Fills `r` as it goes, so after false it is half read and has to be thrown away, as
    // ParseReplay does. The variable v is reused for each number that needs narrowing.
    bool Read(Replay& r) {
        const json& j = root_;
        std::int64_t v = 0;
        if (!Int(j, "format", 1, 1000000, v)) return false;
        // A later format may mean anything: it is named, not guessed at.
        if (v != 1 && v != kReplayFormat) return Fail("replay format " + std::to_string(v) + ", this game reads " +
                                            std::to_string(kReplayFormat));
        r.format = static_cast<int>(v);
        if (!Text(j, "game", r.gameVersion)) return false;
        if (!Int(j, "physicsEdition", 1, 1000000, v)) return false;
        r.physicsEdition = static_cast<int>(v);
        const json* level = Member(j, "level", &json::is_object);
        if (!level || !Text(*level, "file", r.levelFile) || !Text(*level, "sha256", r.levelSha256) ||
            !Int(*level, "number", 0, 100000, v))
            return false;
        r.levelNumber = static_cast<int>(v);
        if (r.levelFile.empty()) return Fail("no level file name");
        if (!HexNumber(j, "seed", r.seed)) return false;
        // The count is unsigned in the Replay but is read through Int, so the signed maximum is
        // its upper end here.
        if (!Int(j, "draws", 0, INT64_MAX, v)) return false;
        r.draws = static_cast<std::uint64_t>(v);
        const json* clock = Member(j, "clock", &json::is_object);
        if (!clock || !Real(*clock, "time", 0, 1e9, r.gameTime) || !Real(*clock, "frameTime", 0, 10, r.frameTime) ||
            !Real(*clock, "physicsLag", 0, 1, r.physicsLag))
            return false;
        const json* player = Member(j, "player", &json::is_object);
        if (!player || !Runner(*player, r.player)) return false;
        const json* opponents = Member(j, "opponents", &json::is_array);
        if (!opponents) return false;
        // The limit comes before the resize, which would otherwise follow whatever length the file
        // gives.
        if (opponents->size() > ReplayLimits::kMaxOpponents) return Fail("too many opponents");
        r.opponents.resize(opponents->size());
        for (std::size_t i = 0; i < opponents->size(); ++i)
            if (!Runner((*opponents)[i], r.opponents[i])) return false;
        if (!Text(j, "recorded", r.recordedAt)) return false;
        // Here -1 stands for a race that never got its start; the jump check below then allows no
        // jumps.
        if (!Int(j, "start", -1, ReplayLimits::kMaxFrames, r.startFrame)) return false;
        if (!Int(j, "end", 0, ReplayLimits::kMaxFrames, r.endFrame)) return false;
        if (!Text(j, "result", r.result)) return false;
        // These are the four words RaceRecorder passes to Finish; a new one there has to be added
        // here, or its replays will not load.
        if (r.result != "won" && r.result != "lost" && r.result != "skipped" && r.result != "quit")
            return Fail("unknown result \"" + r.result + "\"");
        const json* jumps = Member(j, "jumps", &json::is_array);
        if (!jumps || !Frames(*jumps, "jumps", ReplayLimits::kMaxJumps, 1, true, r.jumps)) return false;
        // Looking at the first and last jump is enough, because Frames has already made sure the
        // list rises.
        if (!r.jumps.empty() && (r.startFrame < 0 || r.jumps.front() < r.startFrame || r.jumps.back() > r.endFrame))
            return Fail("a jump outside the race");
        const json* pauses = Member(j, "pauses", &json::is_array);
        if (!pauses) return false;
        if (pauses->size() > ReplayLimits::kMaxPauses) return Fail("too many pauses");
        for (const json& p : *pauses) {
            if (!p.is_object()) return Fail("a pause is not an object");
            Replay::Pause pause;
            if (!Int(p, "frame", 0, ReplayLimits::kMaxFrames, pause.frame) ||
                !Int(p, "held", 0, INT64_MAX, pause.heldFrames))
                return false;
            r.pauses.push_back(pause);
        }
        const json* laps = Member(j, "laps", &json::is_array);
        if (!laps) return false;
        // One list for the player, who comes first, and one for each opponent: two opponents need
        // three lists, even if some are empty.
        if (laps->size() != r.opponents.size() + 1) return Fail("lap crossings for another number of runners");
        r.laps.resize(laps->size());
        for (std::size_t i = 0; i < laps->size(); ++i)
            if (!Frames((*laps)[i], "laps", ReplayLimits::kMaxLapsPerRunner, 0, false, r.laps[i])) return false;
        const json* hashes = Member(j, "hashes", &json::is_array);
        if (!hashes) return false;
        // Hashes are taken at each full interval but not at frame 0, so an end two and a half
        // intervals in asks for exactly 2.
        if (hashes->size() != static_cast<std::size_t>(r.endFrame / Replay::kHashInterval))
            return Fail("another number of state hashes than the race has frames for");
        r.hashes.reserve(hashes->size());
        for (const json& h : *hashes) {
            std::uint64_t value = 0;
            if (!h.is_string() || !ParseHex(h.get_ref<const std::string&>(), value))
                return Fail("a state hash is not 16 hex digits");
            r.hashes.push_back(value);
        }
        // Format 1 has neither poses nor a daily block, so such a replay is complete here.
        if (r.format < 2) return true;
        if (!Poses(j, r)) return false;
        // Looked up with find rather than Member because the block is optional: without it the
        // replay is simply not a daily one.
        if (const auto daily = j.find("daily"); daily != j.end()) {
            if (!daily->is_object()) return Fail("no \"daily\"");
            if (!Int(*daily, "day", 1, 100000000, v) || !HexNumber(*daily, "seed", r.dailySeed)) return false;
            r.dailyDay = static_cast<int>(v);
        }
        return true;
    }

    // Needs r.endFrame to have been read, as it bounds the number of poses.
    bool Poses(const json& j, Replay& r) {
        const json* poses = Member(j, "poses", &json::is_object);
        if (!poses) return false;
        const json* states = Member(*poses, "states", &json::is_array);
        const json* frames = Member(*poses, "frames", &json::is_array);
        if (!states || !frames) return false;
        if (states->size() > ReplayLimits::kMaxPoseStates) return Fail("too many pose states");
        // Frame 0 has a pose as well, hence the 1 added: an end two and a half intervals in allows
        // up to 3. Fewer are accepted.
        if (frames->size() > ReplayLimits::kMaxPoses ||
            frames->size() > static_cast<std::size_t>(r.endFrame / Replay::kPoseInterval + 1))
            return Fail("more poses than the race has frames for");
        for (const json& s : *states) {
            if (!s.is_string() || s.get_ref<const std::string&>().size() > ReplayLimits::kMaxTextBytes)
                return Fail("a pose state is not a short text");
            r.poseStates.push_back(s.get<std::string>());
        }
        r.poses.reserve(frames->size());
        const std::int64_t stateMax = static_cast<std::int64_t>(r.poseStates.size()) - 1;
        for (const json& f : *frames) {
            if (!f.is_array() || f.size() != 7) return Fail("a pose is not seven numbers");
            std::int64_t n[7];
            // Bounds by column, in the order ReplayToJson writes a pose. Those for position are
            // the ones NotePose clamps to, and 1000000 for the time is its cap of 1000.0 in
            // thousandths.
            const std::int64_t lo[7] = {-ReplayLimits::kMaxPoseMm, -ReplayLimits::kMaxPoseMm, 0, 0, 0, -1000000, -1000000};
            const std::int64_t hi[7] = {ReplayLimits::kMaxPoseMm, ReplayLimits::kMaxPoseMm, 1, stateMax, 1000000, 1000000, 1000000};
            for (std::size_t i = 0; i < 7; ++i) {
                std::int64_t v = 0;
                if (!f[i].is_number_integer() || !Whole(f[i], hi[i], v) || v < lo[i]) return Fail("a pose out of range");
                n[i] = v;
            }
            r.poses.push_back({static_cast<std::int32_t>(n[0]), static_cast<std::int32_t>(n[1]), n[2] == 1,
                               static_cast<std::int32_t>(n[3]), static_cast<std::int32_t>(n[4]), static_cast<std::int32_t>(n[5]),
                               static_cast<std::int32_t>(n[6])});
        }
        return true;
    }

private:
    // Only a reference, so the parsed document must outlive the Reader.
    const json& root_;
};

} // namespace

std::string ReplayToJson(const Replay& r) {
    json opponents = json::array();
    for (const Replay::Runner& o : r.opponents) opponents.push_back(RunnerJson(o));
    json pauses = json::array();
    for (const Replay::Pause& p : r.pauses) pauses.push_back({{"frame", p.frame}, {"held", p.heldFrames}});
    json hashes = json::array();
    for (std::uint64_t h : r.hashes) hashes.push_back(Hex(h));
    json poses = json::array();
    // The order of these seven numbers is the format itself, as they carry no names: Poses reads
    // them back by position, with the direction as 1 or 0.
    for (const Replay::Pose& p : r.poses) poses.push_back({p.xMm, p.yMm, p.right ? 1 : 0, p.state, p.timeMilli, p.climbCenti, p.swingCenti});
    // The keys are those Reader::Read looks up, so a name changed on one side only makes every new
    // replay unreadable.
    json doc = {
        {"format", r.format},
        {"game", r.gameVersion},
        {"physicsEdition", r.physicsEdition},
        {"level", {{"file", r.levelFile}, {"sha256", r.levelSha256}, {"number", r.levelNumber}}},
        {"seed", Hex(r.seed)},
        {"draws", r.draws},
        {"clock", {{"time", r.gameTime}, {"frameTime", r.frameTime}, {"physicsLag", r.physicsLag}}},
        {"player", RunnerJson(r.player)},
        {"opponents", opponents},
        {"recorded", r.recordedAt},
        {"start", r.startFrame},
        {"jumps", r.jumps},
        {"pauses", pauses},
        {"result", r.result},
        {"end", r.endFrame},
        {"laps", r.laps},
        {"hashes", hashes},
    };
    // Written only from format 2 on, matching the point where the Reader stops for format 1.
    if (r.format >= 2) doc["poses"] = {{"states", r.poseStates}, {"frames", poses}};
    // A day of 0 means no daily race, and the Reader accepts days from 1, so the block is left out
    // rather than written empty.
    if (r.format >= 2 && r.dailyDay > 0) doc["daily"] = {{"day", r.dailyDay}, {"seed", Hex(r.dailySeed)}};
    // The replace handler turns bytes that are not valid UTF-8, say in a runner's name, into the
    // replacement character; the default handler would throw.
    return doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

// On failure `out` keeps what it held and `fault` says why; on success `fault` is empty.
bool ParseReplay(const std::string& text, Replay& out, std::string& fault) {
    fault.clear();
    if (text.size() > ReplayLimits::kMaxFileBytes) {
        fault = "larger than " + std::to_string(ReplayLimits::kMaxFileBytes >> 20) + " MiB";
        return false;
    }
    // The parser takes a NUL byte for the end: whatever follows would go unseen.
    if (text.find('\0') != std::string::npos) {
        fault = "holds a NUL byte";
        return false;
    }
    // A replay is four levels deep at most.
    if (NestedDeeperThan(text, 4)) {
        // The deepest value is a single pose: the root object, "poses", its "frames", then the
        // list of seven numbers.
        fault = "nested deeper than a replay is";
        return false;
    }
    // With exceptions switched off by the last argument, bad text comes back as a discarded value,
    // tested next.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        fault = "not JSON";
        return false;
    }
    if (!root.is_object()) {
        fault = "not a JSON object";
        return false;
    }
    // Read into a local first, so that a document failing halfway never reaches the caller.
    Replay replay;
    Reader reader(root);
    if (!reader.Read(replay)) {
        fault = reader.fault;
        return false;
    }
    out = std::move(replay);
    return true;
}

// Every failure to load gives the same short fault, whatever its cause; faults in the content come
// from ParseReplay, which tests the size again because it also takes text that did not come
// through here.
bool ReadReplayFile(const std::string& path, Replay& out, std::string& fault) {
    std::string text;
    if (!ReadWholeFile(path, text, ReplayLimits::kMaxFileBytes)) {
        fault = "cannot be read";
        return false;
    }
    return ParseReplay(text, out, fault);
}

} // namespace mk
