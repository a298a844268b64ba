// Every race the game plays is kept as a replay, and the simulator runs it again to the same
// race, however the display paced the frames; a changed or damaged replay is named as such.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

using namespace mk;
using namespace mk::test;

namespace {

// The start is given 3 s after the level was asked for, and the four taps fall 2, 3, 4.3 and 4.7 s
// after it, in script time. The last wait leaves the race 30 s more before quit.
const char* const kRace = R"(wait 0.5
click btnStartLevel
wait 3
click btnStartGame
wait 2
tap
wait 1
tap
wait 1.3
tap
wait 0.4
tap
wait 30
quit
)";

// A missing replays folder gives an empty list, not an exception, because the iterator takes an
// error code. The order of a directory listing is unspecified, so the paths are sorted: files[0]
// is then stable and two lists can be compared with ==.
std::vector<std::string> Replays(const std::string& data) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(data + "/replays", ec)) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

// One simulator process checks the whole list, so its single exit status covers the files
// together, and a caller has to read the output lines to tell them apart.
RunResult Verify(const std::vector<std::string>& files) {
    std::vector<std::string> argv = {SimBinary(), "--verify"};
    argv.insert(argv.end(), files.begin(), files.end());
    return RunProcess(argv);
}

TEST(ReplayVerify, ARacePlayedAtAnyDisplayPaceVerifiesAndTheSameTapsGiveTheSameRace) {
    TempDir paced, plain;
    // The four uneven intervals make the frames come at a changing pace. The seed has to be the
    // one given to the probe and to the second race below, or the races could not be compared.
    const HeadlessRun a = RunHeadless(paced, kRace, {"--seed", "5", "--frame-ms", "7,16,33,11"});
    ASSERT_EQ(a.run.status, 0) << Describe(a.run);
    const std::vector<std::string> files = Replays(paced / "data");
    ASSERT_EQ(files.size(), 1u);
    const RunResult verified = Verify(files);
    EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
    // rfind with position 0 can match at the very start and nowhere else, so a result of 0 means
    // that the output begins with this text.
    EXPECT_EQ(verified.out.rfind(files[0] + ": verified (", 0), 0u) << verified.out;
    EXPECT_EQ(std::count(verified.out.begin(), verified.out.end(), '\n'), 1);

    // The paced race's own taps at plain frames: the same race, down to the lap frames.
    const nlohmann::json recorded = nlohmann::json::parse(ReadText(files[0]));
    // Frames count from the level's first, whose place in the script a probe finds; the level
    // has loaded well before the paced run's start was given.
    const std::string preamble = "wait 0.5\nclick btnStartLevel\nwait 2.5\n";
    std::string taps = preamble;
    const HeadlessRun probe = RunHeadless(plain, preamble + "quit\n", {"--seed", "5"});
    ASSERT_EQ(probe.run.status, 0) << Describe(probe.run);
    const std::vector<std::string> probeFiles = Replays(plain / "data");
    ASSERT_EQ(probeFiles.size(), 1u);
    // The recorded end is the index of the last frame, so one more is the number of frames the
    // preamble has run: an end of 149 gives 150.
    long long at = nlohmann::json::parse(ReadText(probeFiles[0]))["end"].get<long long>() + 1;  // frames so far
    fs::remove(probeFiles[0]);
    // Turns an absolute frame of the recording into the relative count a script takes. With at =
    // 150, waitTo(180) writes "frames 30" and moves at to 180. Calls must go in rising frame
    // order, since an earlier frame would give a negative count.
    auto waitTo = [&](long long frame) {
        taps += "frames " + std::to_string(frame - at) + "\n";
        at = frame;
    };
    waitTo(recorded["start"].get<long long>());
    taps += "click btnStartGame\n";
    for (const auto& jump : recorded["jumps"]) {
        waitTo(jump.get<long long>());
        taps += "tap\n";
    }
    // The same plus one as for the probe: the frame numbered end has to run as well before quit.
    waitTo(recorded["end"].get<long long>() + 1);
    taps += "quit\n";
    TempDir again;
    const HeadlessRun b = RunHeadless(again, taps, {"--seed", "5"});
    ASSERT_EQ(b.run.status, 0) << Describe(b.run);
    const std::vector<std::string> replayed = Replays(again / "data");
    ASSERT_EQ(replayed.size(), 1u) << taps << b.run.err;
    const nlohmann::json same = nlohmann::json::parse(ReadText(replayed[0]));
    EXPECT_EQ(same["result"], recorded["result"]);
    EXPECT_EQ(same["laps"], recorded["laps"]);
    EXPECT_EQ(same["jumps"], recorded["jumps"]);
    EXPECT_EQ(same["hashes"], recorded["hashes"]);
}

TEST(ReplayVerify, AMovedTapADamagedFileAndAnotherLevelEachGetOneLine) {
    TempDir dir;
    const HeadlessRun run = RunHeadless(dir, kRace, {"--seed", "8"});
    ASSERT_EQ(run.run.status, 0) << Describe(run.run);
    const std::vector<std::string> files = Replays(dir / "data");
    ASSERT_EQ(files.size(), 1u);
    nlohmann::json replay = nlohmann::json::parse(ReadText(files[0]));
    ASSERT_FALSE(replay["jumps"].empty());
    // One tap comes 7 frames later while the recorded outcome stays as it was, so the run has to
    // part from the record at some frame.
    replay["jumps"][0] = replay["jumps"][0].get<long long>() + 7;
    WriteText(dir / "moved.json", replay.dump());
    // Cut to its first 200 characters, the JSON object is left open and cannot be parsed.
    WriteText(dir / "damaged.json", ReadText(files[0]).substr(0, 200));
    replay = nlohmann::json::parse(ReadText(files[0]));
    // A digest of the right length, 64 hex digits, on an otherwise untouched replay, so that the
    // identity of the level is the one thing that differs.
    replay["level"]["sha256"] = std::string(64, 'f');
    WriteText(dir / "other-level.json", replay.dump());

    const RunResult moved = Verify({dir / "moved.json"});
    EXPECT_EQ(moved.status, 1);
    EXPECT_EQ(moved.out.rfind(dir / "moved.json: differs at frame ", 0), 0u) << moved.out;

    const RunResult all = Verify({files[0], dir / "damaged.json", dir / "other-level.json", dir / "none.json"});
    EXPECT_EQ(all.status, 1);
    // The first line is split off because the text in its brackets is not fixed, while the other
    // three lines are compared whole. The + 1 keeps the newline with the first line; with no
    // newline at all, npos + 1 is 0, the line is empty and the next check fails.
    const std::string firstLine = all.out.substr(0, all.out.find('\n') + 1);
    EXPECT_EQ(firstLine.rfind(files[0] + ": verified (", 0), 0u) << all.out;
    EXPECT_EQ(all.out.substr(firstLine.size()),
              dir / "damaged.json: damaged: not JSON\n" + dir /
                  "other-level.json: cannot be checked: recorded on another version of the level file "
                  "01-first-steps.tmj\n" +
                  dir / "none.json: damaged: cannot be read\n");
}

} // namespace

namespace {

// Watching shows the same race and leaves the player's files as they were.
TEST(ReplayWatch, AReplayPlaysHeadlessToTheSameRaceAndWritesNothing) {
    TempDir dir;
    const HeadlessRun run = RunHeadless(dir, kRace, {"--seed", "5"});
    ASSERT_EQ(run.run.status, 0) << Describe(run.run);
    const std::vector<std::string> files = Replays(dir / "data");
    ASSERT_EQ(files.size(), 1u);
    const std::string prefs = ReadText(dir / "data/prefs.json");
    const RunResult watched = RunProcess({GameBinary(), "--headless", "--replay", files[0], "--data-dir", dir / "data",
                                          "--frame-ms", "7,16,33"});
    ASSERT_EQ(watched.status, 0) << Describe(watched);
    // Starts as false, so a trace without a replay line fails the test too.
    bool verified = false;
    for (const nlohmann::json& line : TraceLines(watched.out))
        if (line.value("kind", "") == "replay") verified = line.value("verified", false);
    EXPECT_TRUE(verified) << watched.out.substr(watched.out.size() > 2000 ? watched.out.size() - 2000 : 0);
    // An unchanged list shows that watching did not record the race a second time.
    EXPECT_EQ(Replays(dir / "data"), files);
    EXPECT_EQ(ReadText(dir / "data/prefs.json"), prefs);

    // An empty object is valid JSON, so the refusal has to come from the check of the fields and
    // not from the parser.
    WriteText(dir / "bad.json", "{}");
    const RunResult refused = RunProcess({GameBinary(), "--headless", "--replay", dir / "bad.json", "--data-dir", dir / "data"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("is damaged: no whole number \"format\""), std::string::npos) << refused.err;
}

} // namespace

// The second race of a session starts from whatever the first left behind in the physics
// world; its replay, run in a fresh one, must still be the same race.
TEST(ReplayVerify, BothRacesOfASessionVerify) {
    // 150 pairs of wait and tap: about 61.5 s of taps at 0.41 s and 64.5 s at 0.43 s. The two
    // intervals differ so that the second race is not given the input of the first.
    auto taps = [](const char* every) {
        std::string text;
        for (int i = 0; i < 150; ++i) text += std::string("wait ") + every + "\ntap\n";
        return text;
    };
    const std::string script = "wait 0.5\nclick btnStartLevel\nwait 3\nclick btnStartGame\n" + taps("0.41") +
                               "wait 3\nclick btnAgain\nwait 3\nclick btnStartGame\n" + taps("0.43") + "wait 3\nquit\n";
    TempDir dir;
    const HeadlessRun run = RunHeadless(dir, script, {"--seed", "3"});
    ASSERT_EQ(run.run.status, 0) << Describe(run.run);
    const std::vector<std::string> files = Replays(dir / "data");
    ASSERT_EQ(files.size(), 2u);
    const RunResult verified = Verify(files);
    EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
    EXPECT_EQ(std::count(verified.out.begin(), verified.out.end(), '\n'), 2);
    for (const std::string& file : files) EXPECT_NE(verified.out.find(file + ": verified ("), std::string::npos) << verified.out;
}
