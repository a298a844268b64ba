#pragma once
#include <algorithm>
// The headless game and the simulator as child processes, for the end-to-end reliability tests:
// a fresh data folder, a script file, the run with its exit status, trace and messages.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "TextFile.h"

namespace mk::test {

namespace fs = std::filesystem;

inline std::string GameBinary() { return MANEKEN_BINARY_DIR "/maneken"; }
inline std::string SimBinary() { return MANEKEN_BINARY_DIR "/maneken-sim"; }

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "maneken-e2e-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Each complete line of a trace that parses as JSON; a torn last line is left out.
inline std::vector<nlohmann::json> TraceLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        auto parsed = nlohmann::json::parse(line, nullptr, false);
        if (!parsed.is_discarded()) lines.push_back(std::move(parsed));
    }
    return lines;
}

// The `data` of every dump of `what`, in order.
inline std::vector<nlohmann::json> Dumps(const std::vector<nlohmann::json>& trace, const std::string& what) {
    std::vector<nlohmann::json> out;
    for (const auto& line : trace)
        if (line.value("kind", "") == "dump" && line.value("what", "") == what && line.contains("data"))
            out.push_back(line["data"]);
    return out;
}

inline std::vector<std::string> LogTexts(const std::vector<nlohmann::json>& trace, const std::string& level) {
    std::vector<std::string> out;
    for (const auto& line : trace)
        if (line.value("kind", "") == "log" && line.value("level", "") == level) out.push_back(line.value("text", ""));
    return out;
}

struct RunResult {
    int status = -1;       // exit status; -1 when killed by a signal or not started
    int signal = 0;        // the signal that ended it, if any
    bool timedOut = false;
    std::string out, err;
};

struct RunOptions {
    std::optional<rlim_t> fileSizeLimit;  // RLIMIT_FSIZE (ulimit -f): file writes past it fail as on a full disk
    // Only a guard against a hang: far above the time of any run, also on a slow or busy machine.
    std::chrono::milliseconds timeout{300000};
    std::string workingDir;  // empty: the test's own
    // The child's locale (LC_ALL), so the game speaks the same language on every machine.
    std::string locale = "C";
    // More variables for the child, NAME=VALUE.
    std::vector<std::string> env;
    // Runs on its own thread while the child runs, given a pidfd of the child (-1 if none could be
    // had): readable once the child has ended, and for KillByPidfd. It must return when the child
    // ends; the child is reaped only after that.
    std::function<void(int pidfd)> beside;
};

namespace detail {
inline void ReadAll(int fd, std::string& into) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return;
        }
    }
}
} // namespace detail

// A pidfd names one process for good, so signalling it can never hit a reused pid. The system
// calls themselves: Debian 12's glibc declares its wrappers without C linkage.
inline int OpenPidfd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }
inline bool KillByPidfd(int pidfd) { return syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0) == 0; }

// Runs `argv` (argv[0] a path) to its end, standard output and error collected.
inline RunResult RunProcess(const std::vector<std::string>& argv, const RunOptions& options = {}) {
    RunResult result;
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) return result;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return result;
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The environment without the locale's own variables, then the one asked for.
    std::vector<std::string> envText;
    for (char** e = environ; e && *e; ++e) {
        const std::string_view entry(*e);
        const bool locale = entry.rfind("LANGUAGE=", 0) == 0 || entry.rfind("LANG=", 0) == 0 ||
                            entry.rfind("LC_ALL=", 0) == 0 || entry.rfind("LC_MESSAGES=", 0) == 0;
        const bool overridden = std::any_of(options.env.begin(), options.env.end(), [&](const std::string& set) {
            return entry.substr(0, entry.find('=') + 1) == std::string_view(set).substr(0, set.find('=') + 1);
        });
        if (!locale && !overridden) envText.emplace_back(entry);
    }
    envText.push_back("LC_ALL=" + options.locale);
    envText.insert(envText.end(), options.env.begin(), options.env.end());
    std::vector<char*> env;
    for (const std::string& e : envText) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        if (options.fileSizeLimit) {
            // The game itself must keep SIGXFSZ from ending it.
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (!options.workingDir.empty() && chdir(options.workingDir.c_str()) != 0) _exit(127);
        execve(args[0], args.data(), env.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    if (pid < 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        return result;
    }
    // A watchdog, so a hanging game fails the test instead of stalling the suite. The child is
    // only reaped after the watchdog has stopped, so it can never signal a reused pid.
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!ended.wait_for(lock, options.timeout, [&] { return done; })) {
            result.timedOut = true;
            kill(pid, SIGKILL);
        }
    });
    const int pidfd = options.beside ? OpenPidfd(pid) : -1;
    std::thread beside;
    if (options.beside) beside = std::thread([&] { options.beside(pidfd); });
    std::thread errReader([&] { detail::ReadAll(errPipe[0], result.err); });
    detail::ReadAll(outPipe[0], result.out);
    errReader.join();
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    ended.notify_all();
    watchdog.join();
    if (beside.joinable()) beside.join();
    if (pidfd >= 0) close(pidfd);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    close(outPipe[0]);
    close(errPipe[0]);
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

// The headless game with a script written to `dir`/script.txt and its trace kept in
// `dir`/trace.jsonl; the data folder is `dir`/data unless given.
struct HeadlessRun {
    RunResult run;
    std::string traceText;
    std::vector<nlohmann::json> trace;
};

inline HeadlessRun RunHeadless(const TempDir& dir, const std::string& script, std::vector<std::string> extra = {},
                               const RunOptions& options = {}, const std::string& dataDir = "") {
    WriteText(dir / "script.txt", script);
    std::vector<std::string> argv = {GameBinary(),   "--headless",         "--script",
                                     dir / "script.txt", "--trace",        dir / "trace.jsonl",
                                     "--data-dir",   dataDir.empty() ? dir / "data" : dataDir};
    argv.insert(argv.end(), extra.begin(), extra.end());
    HeadlessRun r;
    r.run = RunProcess(argv, options);
    r.traceText = ReadText(dir / "trace.jsonl");
    r.trace = TraceLines(r.traceText);
    return r;
}

inline std::string Describe(const RunResult& r) {
    std::string s = "exit " + std::to_string(r.status);
    if (r.signal) s += ", signal " + std::to_string(r.signal);
    if (r.timedOut) s += ", timed out";
    return s + "\nstderr:\n" + r.err.substr(0, 4000);
}

} // namespace mk::test
