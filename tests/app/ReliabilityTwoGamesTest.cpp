// Two games on one data folder, as two real processes: the first holds the folder for its whole
// run; the second says so in one line and plays without writing anything there, so it can never
// overwrite what the first saved. A killed holder leaves no lock behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/GameProcess.h"

namespace mk::test {
namespace {

using nlohmann::json;

// The game as a child whose trace (standard output) is read only as far as the test asks: once
// the test stops reading, the pipe fills and the game stands still, holding the folder.
class HeldGame {
public:
    HeldGame(const std::vector<std::string>& argv) {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return;
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, 2);
            execv(args[0], args.data());
            _exit(127);
        }
        close(out[1]);
        out_ = out[0];
    }
    ~HeldGame() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            Wait();
        }
        if (out_ >= 0) close(out_);
    }
    pid_t Pid() const { return pid_; }

    // Reads the trace until `text` has come; false when the game ended first.
    bool ReadUntil(const std::string& text) {
        char buffer[4096];
        while (seen_.find(text) == std::string::npos) {
            const ssize_t n = read(out_, buffer, sizeof buffer);
            if (n > 0) {
                seen_.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                return false;
            }
        }
        return true;
    }
    void Kill() { kill(pid_, SIGKILL); }
    // Reads what is left and reaps the game; its exit status, -1 when a signal ended it.
    int Wait() {
        std::string rest;
        detail::ReadAll(out_, rest);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool reaped_ = false;
    std::string seen_;
};

std::string BuySkinThenHold() {
    std::string script = "frames 3\nclick btnOpenShop\nframes 2\nclick cellSkin1\nframes 1\nclick btnBuyManeken\n"
                         "frames 2\nclick btnCloseShop\nframes 2\ndump prefs\n";
    // Far more trace than a pipe holds: the game blocks on it while the test does not read.
    for (int i = 0; i < 3000; ++i) script += "dump ui\n";
    return script + "quit\n";
}

TEST(ReliabilityTwoGames, TheSecondGameOnAFolderPlaysWithoutWritingIt) {
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string data = dir / "data";
    fs::create_directories(data);
    WriteText(data + "/prefs.json", json{{"Coins", 5000}, {"CurLevel", 1}, {"NamePlayer", "Ann"}}.dump());

    WriteText(dir / "first.txt", BuySkinThenHold());
    HeldGame first({GameBinary(), "--headless", "--script", dir / "first.txt", "--data-dir", data, "--seed", "1"});
    ASSERT_GT(first.Pid(), 0);
    // The purchase is on disk once its frame has ended, before the dump.
    ASSERT_TRUE(first.ReadUntil("\"Maneken1\":1"));
    const std::string bought = ReadText(data + "/prefs.json");
    ASSERT_EQ(json::parse(bought).value("Maneken1", 0), 1);

    // The second game plays a level, changes its settings and ends, while the first still runs.
    const HeadlessRun second = RunHeadless(dir,
                                           "frames 3\nclick btnOpenSettings\nframes 2\nclick btnToggleMute\n"
                                           "frames 2\nclick btnCloseSettings\nframes 2\nclick btnStartLevel\nwait 2\n"
                                           "click btnStartGame\nwait 3\ndump prefs\nquit\n",
                                           {"--seed", "2"}, {}, data);
    ASSERT_EQ(second.run.status, 0) << Describe(second.run);
    const auto errors = LogTexts(second.trace, "error");
    ASSERT_EQ(errors.size(), 1u) << second.traceText.substr(0, 3000);
    EXPECT_EQ(errors[0], "The data folder " + data + " is in use by another game (process " +
                             std::to_string(first.Pid()) + "); this game plays without saving progress.");
    const std::size_t said = second.run.err.find("in use by another game");
    EXPECT_NE(said, std::string::npos) << second.run.err;
    EXPECT_EQ(said, second.run.err.rfind("in use by another game")) << "one line on standard error too";
    // It played on the progress it found, and kept it in memory only.
    const auto prefs = Dumps(second.trace, "prefs");
    ASSERT_EQ(prefs.size(), 1u);
    EXPECT_EQ(prefs[0].value("NamePlayer", ""), "Ann");
    EXPECT_EQ(ReadText(data + "/prefs.json"), bought);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"analytics.jsonl", "maneken.lock", "prefs.json"}));
    const std::string analytics = ReadText(data + "/analytics.jsonl");
    EXPECT_EQ(analytics.find("StartLevel_"), std::string::npos) << "the second game's events stay out";

    // Killed, the first game leaves no lock: the next game owns the folder and saves.
    first.Kill();
    EXPECT_EQ(first.Wait(), -1);
    const HeadlessRun third =
        RunHeadless(dir, "frames 3\nclick btnStartLevel\nwait 2\nquit\n", {"--seed", "3"}, {}, data);
    ASSERT_EQ(third.run.status, 0) << Describe(third.run);
    EXPECT_TRUE(LogTexts(third.trace, "error").empty()) << third.traceText.substr(0, 3000);
    const json after = json::parse(ReadText(data + "/prefs.json"));
    EXPECT_EQ(after.value("Maneken1", 0), 1) << "the first game's purchase is still there";
    EXPECT_NE(ReadText(data + "/analytics.jsonl").find("StartLevel_1"), std::string::npos);
}

// A lock that cannot be had (a planted link, a lock file the player may not open) is no lock
// held: the game says so and writes nothing, as beside a second game.
TEST(ReliabilityTwoGames, AnUnusableLockFileCountsAsTaken) {
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string data = dir / "data";
    fs::create_directories(data);
    const std::string prefs = json{{"Coins", 5000}, {"CurLevel", 1}, {"NamePlayer", "Ann"}}.dump();
    WriteText(data + "/prefs.json", prefs);
    WriteText(dir / "victim", "keep me");
    fs::create_symlink(dir / "victim", data + "/maneken.lock");

    const HeadlessRun run = RunHeadless(dir,
                                        "frames 3\nclick btnOpenShop\nframes 2\nclick cellSkin1\nframes 1\n"
                                        "click btnBuyManeken\nframes 2\ndump prefs\nquit\n",
                                        {"--seed", "2"}, {}, data);
    ASSERT_EQ(run.run.status, 0) << Describe(run.run);
    const auto errors = LogTexts(run.trace, "error");
    ASSERT_EQ(errors.size(), 1u) << run.traceText.substr(0, 3000);
    EXPECT_EQ(errors[0].rfind("The data folder " + data + " cannot be locked (cannot open " + data + "/maneken.lock", 0),
              0u)
        << errors[0];
    EXPECT_NE(errors[0].find("plays without saving progress"), std::string::npos) << errors[0];
    const auto dumped = Dumps(run.trace, "prefs");
    ASSERT_EQ(dumped.size(), 1u);
    EXPECT_EQ(dumped[0].value("Maneken1", 0), 1) << "the purchase is played, in memory";
    EXPECT_EQ(ReadText(data + "/prefs.json"), prefs);
    EXPECT_EQ(ReadText(dir / "victim"), "keep me");
    EXPECT_FALSE(fs::exists(data + "/analytics.jsonl"));
    EXPECT_FALSE(fs::exists(data + "/settings.json"));
}

} // namespace
} // namespace mk::test
