// libFuzzer target: arbitrary bytes as a replay file. The reader must never crash, and what it
// accepts must keep every promise a replay's runner relies on.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "replay/Replay.h"

namespace {

// Aborting is what makes libFuzzer treat the input as a failure and save it. Since this does not
// return, each later check may rely on the ones before it.
[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "fuzz_replay: %s\n", what);
    std::abort();
}

// Tells whether the frames go up in order. Equal neighbours, such as 5, 5, fail only when strictly
// is set; an empty or one-element list passes both ways.
bool Rising(const std::vector<std::int64_t>& frames, bool strictly) {
    for (std::size_t i = 1; i < frames.size(); ++i)
        if (frames[i] < frames[i - 1] || (strictly && frames[i] == frames[i - 1])) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    mk::Replay replay;
    std::string fault;
    if (!mk::ParseReplay(text, replay, fault)) {
        if (fault.empty()) Broken("refused a replay without a reason");
        return 0;
    }
    using L = mk::ReplayLimits;
    // The end frame must be known to be non-negative before it is cast to size_t for the hash
    // count below.
    if (replay.endFrame < 0 || replay.endFrame > L::kMaxFrames) Broken("accepted an end past the limits");
    if (replay.jumps.size() > L::kMaxJumps || !Rising(replay.jumps, true)) Broken("accepted jumps out of order");
    // The jumps are known to rise by now, so the first and last bound all of them.
    if (!replay.jumps.empty() && (replay.jumps.front() < replay.startFrame || replay.jumps.back() > replay.endFrame))
        Broken("accepted a jump outside the race");
    if (replay.laps.size() != replay.opponents.size() + 1 || replay.opponents.size() > L::kMaxOpponents)
        Broken("accepted laps for another number of runners");
    for (const auto& laps : replay.laps)
        if (laps.size() > L::kMaxLapsPerRunner || !Rising(laps, false)) Broken("accepted lap crossings out of order");
    // Integer division: only full intervals have a hash, so a race shorter than one interval has
    // none.
    if (replay.hashes.size() != static_cast<std::size_t>(replay.endFrame / mk::Replay::kHashInterval))
        Broken("accepted another number of state hashes");
    if (replay.player.name.size() > L::kMaxTextBytes || replay.levelFile.empty()) Broken("accepted a broken runner or level");
    // Written as a negated range so that a NaN, which fails every comparison, is rejected too.
    if (!(replay.physicsLag >= 0 && replay.physicsLag <= 1 && replay.gameTime >= 0)) Broken("accepted a broken clock");
    // What it accepts it writes out and reads back the same.
    mk::Replay again;
    if (!mk::ParseReplay(mk::ReplayToJson(replay), again, fault) || mk::ReplayToJson(again) != mk::ReplayToJson(replay))
        Broken("an accepted replay does not read back as written");
    return 0;
}
