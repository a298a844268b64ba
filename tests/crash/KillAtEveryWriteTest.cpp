// The game killed at every system call of its write path. One uninterrupted play-through (a
// setting changed; a level won and its reward tripled by video; a level lost and skipped by
// video; a skin bought) runs under strace, which records every call that touches the data
// folder and what each atomic write put in place. Then the same session runs again once per
// such call, killed with SIGKILL as it makes that call (strace's fault injection). After each
// kill every file (each replay included) parses and holds a state the uninterrupted run
// committed, the analytics log is a whole-line prefix of the uninterrupted one, and a restart
// takes the folder's lock and clears what the killed writer left.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "content/maneken/Skins.h"
#include "replay/Replay.h"
#include "replay/ReplayStore.h"
#include "support/GameProcess.h"

namespace mk::test {
namespace {

using nlohmann::json;

// Every file the game keeps in its data folder. A new saved file joins this list, so that its
// writes are killed and checked like the others.
const std::vector<std::string> kAtomicFiles = {"prefs.json", "settings.json"};
const std::vector<std::string> kOtherFiles = {"analytics.jsonl", "maneken.lock"};
const std::vector<std::string> kWriteCalls = {"openat", "write", "pwrite64", "fsync", "close",
                                              "rename", "unlink", "ftruncate"};
const std::string kStrace = "/usr/bin/strace";
const std::string kReplays = ReplayStore::kFolderName;

std::string SessionScript() {
    return "wait 1\nclick btnOpenSettings\nframes 2\nclick btnToggleMute\nframes 2\nclick btnCloseSettings\nframes 2\n" +
           ReadText(MANEKEN_TESTS_DIR "/scenarios/playthrough.txt");
}

// A pid no process has: a killed writer's, for the leftover the start must clear.
pid_t DeadPid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

struct Folder {
    TempDir dir;
    std::string data = dir / "data";
    std::string leftover;

    explicit Folder(pid_t dead) {
        fs::create_directories(data);
        leftover = "prefs.json.tmp-" + std::to_string(dead);
        WriteText(data + "/" + leftover, "{\"Coins\": 9");
    }
};

// A replay is named "YYYYMMDD-HHMMSS-<tail>" after the second its race ended, so its name is
// not known before the run. The session's tails (learned from an untraced run) at every second
// the run may end a race in, and at the name the store takes when a second already has one.
std::vector<std::string> ReplayNames(const std::vector<std::string>& tails, std::time_t from, int seconds) {
    std::vector<std::string> names;
    for (std::time_t t = from; t <= from + seconds; ++t) {
        std::tm utc{};
        gmtime_r(&t, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S-", &utc);
        for (const std::string& tail : tails) {
            names.push_back(kReplays + "/" + stamp + tail);
            names.push_back(kReplays + "/" + stamp + tail.substr(0, tail.size() - 5) + "-2.json");
        }
    }
    return names;
}

std::vector<std::string> GameArguments(const Folder& f) {
    WriteText(f.dir / "script.txt", SessionScript());
    return {GameBinary(), "--headless", "--script", f.dir / "script.txt", "--data-dir", f.data, "--seed", "7",
            "--levels", MANEKEN_TESTS_DIR "/fixtures/playthrough"};
}

// The game under strace. `-D` makes the game keep the pid of the shell that execs strace, so
// the names of its temporary files can be given to `-P` before it starts; only calls on these
// paths (`files` and their temporaries, relative to the data folder) are traced, counted and
// killed.
RunResult RunTraced(const Folder& f, const std::vector<std::string>& replays, const std::string& inject,
                    const std::string& log) {
    std::string calls;
    for (const std::string& c : kWriteCalls) calls += (calls.empty() ? "" : ",") + c;
    std::vector<std::string> files = kAtomicFiles;
    files.insert(files.end(), replays.begin(), replays.end());
    const std::vector<std::string> game = GameArguments(f);
    // The paths go in as arguments, turned into -P pairs by the shell that knows the pid: there
    // are too many for one command text.
    std::vector<std::string> argv = {
        "/bin/sh", "-c",
        "d=$1; l=$2; n=$3; m=$4; shift 4\n"
        "while [ $n -gt 0 ]; do set -- \"$@\" -P \"$d/$1\" -P \"$d/$1.tmp-$$\"; shift; n=$((n-1)); done\n"
        "while [ $m -gt 0 ]; do set -- \"$@\" \"$1\"; shift; m=$((m-1)); done\n"
        // The leak checker of a sanitizer build cannot work under ptrace.
        "export ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"\n"
        "exec " + kStrace + " -D -f -qq -xx -s 4194304 -yy -o \"$l\" -e trace=" + calls + " " + inject +
            " -P \"$d\" -P \"$d/" + f.leftover + "\" -P \"$d/" + kReplays + "\"",
        "sh", f.data, log, std::to_string(files.size()), std::to_string(game.size())};
    for (const std::string& file : kOtherFiles) argv[2] += " -P \"$d/" + file + "\"";
    argv[2] += " \"$@\"";
    argv.insert(argv.end(), files.begin(), files.end());
    argv.insert(argv.end(), game.begin(), game.end());
    return RunProcess(argv);
}

// strace -xx writes every byte of a text or a path as \xHH.
std::string Unhex(std::string_view quoted) {
    std::string out;
    for (std::size_t i = 0; i + 4 <= quoted.size(); i += 4)
        out.push_back(static_cast<char>(std::stoi(std::string(quoted.substr(i + 2, 2)), nullptr, 16)));
    return out;
}

// What the uninterrupted run did, read off its strace log.
struct Baseline {
    std::map<std::string, int> calls;                   // per system call: how many touched the folder
    std::map<std::string, std::vector<json>> commits;  // per atomic file: each state renamed into place
    std::vector<json> replays;                          // each replay written, without its wall-clock time
};

json WithoutClock(json replay) {
    if (replay.is_object()) replay.erase("recorded");
    return replay;
}

Baseline ReadLog(const std::string& text, const std::string& data) {
    Baseline b;
    std::map<std::string, std::string> written;  // temporary file -> bytes written so far
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // "<pid>  <call>(<arguments>) = <result>"
        const auto name = line.find_first_not_of(' ', line.find(' ')), paren = line.find('(');
        if (name == std::string::npos || paren == std::string::npos || paren < name) continue;
        const std::string call = line.substr(name, paren - name);
        ++b.calls[call];
        if (call == "write") {
            const auto open = line.find('<'), close = line.find('>'), quote = line.find(", \"");
            const auto end = line.find('"', quote + 3);
            if (open == std::string::npos || close == std::string::npos || quote == std::string::npos) continue;
            written[Unhex(std::string_view(line).substr(open + 1, close - open - 1))] +=
                Unhex(std::string_view(line).substr(quote + 3, end - quote - 3));
        } else if (call == "rename" && line.ends_with(" = 0")) {
            const auto a = line.find('"') + 1, b2 = line.find('"', a), c = line.find('"', b2 + 1) + 1,
                       d = line.find('"', c);
            const std::string from = Unhex(std::string_view(line).substr(a, b2 - a)),
                              to = Unhex(std::string_view(line).substr(c, d - c));
            const std::string file = to.substr(data.size() + 1);
            if (file.starts_with(kReplays + "/")) b.replays.push_back(WithoutClock(json::parse(written[from])));
            else b.commits[file].push_back(json::parse(written[from]));
            written.erase(from);
        }
    }
    return b;
}

std::vector<std::string> EventNames(const std::string& analytics) {
    std::vector<std::string> names;
    for (const json& line : TraceLines(analytics)) names.push_back(line.value("name", ""));
    return names;
}

struct Uninterrupted {
    bool ran = false;
    pid_t dead = 0;
    std::vector<std::string> tails;  // the session's replay names after their stamp
    int seconds = 0;                 // how long a run may take to its last replay
    Baseline log;
    std::vector<std::string> events;  // the analytics log's event names
};

const Uninterrupted& TheUninterruptedRun() {
    static const Uninterrupted run = [] {
        Uninterrupted u;
        if (access(kStrace.c_str(), X_OK) != 0) return u;
        u.dead = DeadPid();
        {
            Folder plain(u.dead);
            const std::time_t began = std::time(nullptr);
            const RunResult r = RunProcess(GameArguments(plain));
            EXPECT_EQ(r.status, 0) << Describe(r);
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(plain.data + "/" + kReplays, ec))
                u.tails.push_back(entry.path().filename().string().substr(16));
            // Room for a machine many times slower than this run was.
            u.seconds = std::max(30, 5 * static_cast<int>(std::time(nullptr) - began));
        }
        EXPECT_FALSE(u.tails.empty()) << "the session wrote no replay";
        Folder f(u.dead);
        const RunResult r = RunTraced(f, ReplayNames(u.tails, std::time(nullptr) - 1, u.seconds), "", f.dir / "strace.log");
        EXPECT_EQ(r.status, 0) << Describe(r);
        u.log = ReadLog(ReadText(f.dir / "strace.log"), f.data);
        u.events = EventNames(ReadText(f.data + "/analytics.jsonl"));
        u.ran = r.status == 0;
        return u;
    }();
    return run;
}

#define NEEDS_STRACE(run) \
    if (!(run).ran) GTEST_SKIP() << "needs " << kStrace << " (scripts/setup.sh installs it)"

// The uninterrupted run commits whole happenings only: the level never goes out without the
// coins of its win, nor a skin without its price.
TEST(KillAtEveryWriteSession, CommitsWholeHappeningsOnly) {
    const Uninterrupted& run = TheUninterruptedRun();
    NEEDS_STRACE(run);
    int price = 0;
    for (const SkinInfo& s : Skins::All())
        if (s.id == 1) price = s.price;
    ASSERT_GT(price, 0);
    // (level, coins) after the win, the tripled reward, the skip and the purchase.
    const std::vector<std::pair<int, int>> expected = {{2, 100}, {2, 200}, {3, 200}, {3, 200 - price}};
    std::vector<std::pair<int, int>> seen;
    for (const json& state : run.log.commits.at("prefs.json")) {
        const std::pair<int, int> now{state.value("CurLevel", 1), state.value("Coins", 50)};
        if (now != std::pair{1, 50} && (seen.empty() || seen.back() != now)) seen.push_back(now);
        EXPECT_EQ(state.value("Maneken1", 0) == 1, now == expected.back()) << "the skin apart from its price: "
                                                                           << state.dump();
    }
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(run.log.commits.count("settings.json"));
    EXPECT_EQ(run.log.replays.size(), run.tails.size()) << "replays written outside the traced names";
}

class KillAtEveryWrite : public ::testing::TestWithParam<std::string> {};

TEST_P(KillAtEveryWrite, EveryFileStaysWholeAndARestartTakesTheLock) {
    const Uninterrupted& run = TheUninterruptedRun();
    NEEDS_STRACE(run);
    const std::string call = GetParam();
    const int points = run.log.calls.count(call) ? run.log.calls.at(call) : 0;
    EXPECT_GT(points, 0) << "the session makes no " << call << " in the data folder; it makes " << json(run.log.calls);
    for (int n = 1; n <= points; ++n) {
        SCOPED_TRACE(call + " #" + std::to_string(n) + " of " + std::to_string(points));
        Folder f(run.dead);
        const std::vector<std::string> replays = ReplayNames(run.tails, std::time(nullptr) - 1, run.seconds);
        const RunResult killed =
            RunTraced(f, replays, "-e inject=" + call + ":signal=SIGKILL:when=" + std::to_string(n), "/dev/null");
        ASSERT_EQ(killed.signal, SIGKILL) << Describe(killed);

        for (const std::string& file : kAtomicFiles) {
            const std::string path = f.data + "/" + file;
            if (!fs::exists(path)) continue;
            const json state = json::parse(ReadText(path), nullptr, false);
            ASSERT_FALSE(state.is_discarded()) << file << " does not parse:\n" << ReadText(path);
            const std::vector<json> none;
            const auto& commits = run.log.commits.count(file) ? run.log.commits.at(file) : none;
            EXPECT_NE(std::find(commits.begin(), commits.end(), state), commits.end())
                << file << " holds a state the uninterrupted run never committed:\n" << state.dump();
        }
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(f.data + "/" + kReplays, ec)) {
            const std::string name = kReplays + "/" + entry.path().filename().string();
            if (name.find(".tmp-") != std::string::npos) continue;  // the restart's to clear
            EXPECT_NE(std::find(replays.begin(), replays.end(), name), replays.end())
                << name << " was not traced: the run took longer than " << run.seconds << " s";
            Replay replay;
            std::string fault;
            // A file the reader refuses would stay in the folder for good.
            ASSERT_TRUE(ReadReplayFile(entry.path().string(), replay, fault)) << name << ": " << fault;
            const json state = WithoutClock(json::parse(ReadText(entry.path().string()), nullptr, false));
            EXPECT_NE(std::find(run.log.replays.begin(), run.log.replays.end(), state), run.log.replays.end())
                << name << " holds a replay the uninterrupted run never wrote";
        }
        const std::vector<std::string> events = EventNames(ReadText(f.data + "/analytics.jsonl"));
        const std::string analytics = ReadText(f.data + "/analytics.jsonl");
        EXPECT_TRUE(analytics.empty() || analytics.back() == '\n') << "a torn analytics line";
        ASSERT_LE(events.size(), run.events.size());
        EXPECT_TRUE(std::equal(events.begin(), events.end(), run.events.begin())) << analytics;

        WriteText(f.dir / "quit.txt", "frames 2\nquit\n");
        const RunResult restart = RunProcess({GameBinary(), "--headless", "--script", f.dir / "quit.txt", "--data-dir",
                                              f.data, "--trace", f.dir / "restart.jsonl"});
        ASSERT_EQ(restart.status, 0) << Describe(restart);
        for (const std::string& line : LogTexts(TraceLines(ReadText(f.dir / "restart.jsonl")), "error"))
            ADD_FAILURE() << "the restart says: " << line;
        for (const auto& entry : fs::recursive_directory_iterator(f.data)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name << " outlived the restart";
            EXPECT_EQ(name.find(".bad-"), std::string::npos) << name << " was moved aside";
        }
        if (HasFailure()) return;
    }
    RecordProperty("killPoints", points);
}

INSTANTIATE_TEST_SUITE_P(Calls, KillAtEveryWrite, ::testing::ValuesIn(kWriteCalls),
                         [](const auto& call) { return call.param; });

} // namespace
} // namespace mk::test
