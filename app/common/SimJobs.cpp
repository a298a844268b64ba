/*
 * Runs a list of races, either one after another in this process or shared out among forked worker
 * processes. Each worker takes a fixed share of the tasks, writes each finished race to its own
 * pipe as one line of JSON and exits. The parent polls the pipes, cuts the bytes into lines and
 * stores each race in the slot of its task number. Slots are handed to the callback in task order
 * as soon as no gap precedes them. Once the pipes have ended, the workers are reaped and the
 * leading filled slots become the results.
 */
#include "common/SimJobs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace mk {

namespace {

// A race as a worker sends it: every field, doubles at full precision, so the parent's copy
// equals the race the worker ran.
nlohmann::json Wire(std::size_t task, const RaceResult& race) {
    // `FromWire` reads these same keys with `at`, so a field added to a race must be added on both
    // sides. An optional time travels as null when unset, which keeps it distinct from a time of
    // 0.
    nlohmann::json runners = nlohmann::json::array();
    for (const RunnerResult& r : race.runners) {
        runners.push_back({{"name", r.name},
                           {"player", r.player},
                           {"lapTimes", r.lapTimes},
                           {"finished", r.finished},
                           {"knockedOutAt", r.knockedOutAt ? nlohmann::json(*r.knockedOutAt) : nlohmann::json()},
                           {"stuckAt", r.stuckAt ? nlohmann::json(*r.stuckAt) : nlohmann::json()},
                           {"lapsLeft", r.lapsLeft},
                           {"x", r.position.x},
                           {"y", r.position.y}});
    }
    return {{"task", task},
            {"seed", race.seed},
            {"player", race.player},
            {"outcome", static_cast<int>(race.outcome)},
            {"winner", race.winner},
            {"gameSeconds", race.gameSeconds},
            {"wallSeconds", race.wallSeconds},
            {"runners", std::move(runners)},
            {"errors", race.errors},
            {"announcedOutcomes", race.announcedOutcomes},
            {"knockOuts", race.knockOuts},
            {"knockOutsForeseen", race.knockOutsForeseen}};
}

std::optional<double> OptionalSeconds(const nlohmann::json& j) {
    if (j.is_null()) return std::nullopt;
    return j.get<double>();
}

// Throws a JSON exception when a key is missing or has the wrong type; the caller catches it and
// leaves the slot empty.
RaceResult FromWire(const nlohmann::json& j) {
    RaceResult race;
    race.seed = j.at("seed").get<std::uint64_t>();
    race.player = j.at("player").get<std::string>();
    race.outcome = static_cast<RaceOutcome>(j.at("outcome").get<int>());
    race.winner = j.at("winner").get<std::string>();
    race.gameSeconds = j.at("gameSeconds").get<double>();
    race.wallSeconds = j.at("wallSeconds").get<double>();
    race.errors = j.at("errors").get<std::vector<std::string>>();
    race.announcedOutcomes = j.at("announcedOutcomes").get<int>();
    race.knockOuts = j.at("knockOuts").get<int>();
    race.knockOutsForeseen = j.at("knockOutsForeseen").get<int>();
    for (const nlohmann::json& r : j.at("runners")) {
        RunnerResult runner;
        runner.name = r.at("name").get<std::string>();
        runner.player = r.at("player").get<bool>();
        runner.lapTimes = r.at("lapTimes").get<std::vector<double>>();
        runner.finished = r.at("finished").get<bool>();
        runner.knockedOutAt = OptionalSeconds(r.at("knockedOutAt"));
        runner.stuckAt = OptionalSeconds(r.at("stuckAt"));
        runner.lapsLeft = r.at("lapsLeft").get<int>();
        runner.position = {r.at("x").get<float>(), r.at("y").get<float>()};
        race.runners.push_back(std::move(runner));
    }
    return race;
}

// A pipe may take only part of the text in one call, so `done` moves on by what was accepted and
// the rest is offered again. An interrupted call is repeated; another error, or a write that takes
// nothing, gives false.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A worker: races tasks first, first + step, ... and sends each as one line.
[[noreturn]] void Work(const std::vector<RaceTask>& tasks, std::size_t first, std::size_t step,
                       const SimLimits& limits, int fd) {
    // With 5 tasks and a step of 2, worker 0 races tasks 0, 2 and 4 and worker 1 races 1 and 3, so
    // the shares never overlap and need no coordination.
    for (std::size_t i = first; i < tasks.size(); i += step) {
        const RaceResult race = SimulateRace(*tasks[i].level, tasks[i].seed, limits, tasks[i].player);
        // Names may hold any bytes; the parent gets them back as they were.
        const std::string line =
            Wire(i, race).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        // A non-zero status is how the parent learns of the failed write. `_exit` also skips the
        // exit handlers and stream flushing inherited from the parent.
        if (!WriteAll(fd, line)) ::_exit(3);
    }
    ::close(fd);
    ::_exit(0);
}

// Hands on the finished races in task order.
struct InOrder {
    std::vector<std::optional<RaceResult>>& slots;
    const RaceDone& onDone;
    std::size_t next = 0;

    // If task 1 ends before task 0, nothing is handed on until slot 0 fills; then one call passes
    // on 0 and 1. `next` moves on even without a callback, so a race is never passed on twice.
    void Flush() {
        while (next < slots.size() && slots[next]) {
            if (onDone) onDone(next, *slots[next]);
            ++next;
        }
    }
};

bool RunInWorkers(const std::vector<RaceTask>& tasks, std::size_t jobs, const SimLimits& limits,
                  std::vector<std::optional<RaceResult>>& slots, std::string& error, const RaceDone& onDone) {
    // Output still buffered would be written again by every worker.
    std::fflush(nullptr);
    // `fd` is the read end of the worker's pipe, or -1 once it has been closed; `pending` holds
    // bytes received after the last complete line.
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
        std::string pending;
    };
    std::vector<Worker> workers;
    for (std::size_t k = 0; k < jobs; ++k) {
        int fds[2];
        if (::pipe(fds) != 0) {
            error = std::string("cannot start a race worker: ") + std::strerror(errno);
            break;
        }
        // The child gets a copy of the parent's memory, so the level pointers in `tasks` stay
        // valid there and only results have to be sent. The parent closes its write end before the
        // next fork; otherwise a later worker would hold it open and delay the end-of-file the
        // read loop waits for.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            // These read ends of earlier workers came along with the fork. Left open, they would
            // keep a pipe alive after the parent had closed it, and its worker could block on a
            // full pipe.
            for (const Worker& w : workers) ::close(w.fd);
            Work(tasks, k, jobs, limits, fds[1]);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            error = std::string("cannot start a race worker: ") + std::strerror(errno);
            break;
        }
        // The index `k` given to the worker equals its place in this list, because the loop stops
        // at the first failed start.
        workers.push_back({pid, fds[0], {}});
    }
    // Workers not started leave their share of the tasks undone; the ones started still end.
    InOrder order{slots, onDone};
    // Counts pipes that have not yet reached their end; the poll set is rebuilt from them on each
    // round.
    std::size_t open = workers.size();
    char buffer[65536];
    while (open > 0) {
        std::vector<pollfd> polls;
        std::vector<Worker*> polled;
        for (Worker& w : workers)
            if (w.fd >= 0) {
                polls.push_back({w.fd, POLLIN, 0});
                polled.push_back(&w);
            }
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            error = std::string("waiting for the race workers: ") + std::strerror(errno);
            break;
        }
        for (std::size_t p = 0; p < polls.size(); ++p) {
            if (polls[p].revents == 0) continue;
            Worker& w = *polled[p];
            // A worker's exit also wakes the poll. Data still in the pipe is read first, and only
            // then does `read` return 0 and close this end.
            const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ::close(w.fd);
                w.fd = -1;
                --open;
                continue;
            }
            w.pending.append(buffer, static_cast<std::size_t>(n));
            std::size_t end;
            // Reads do not line up with races: one may bring two lines and half of a third, and
            // the half waits in `pending`. The JSON is written without indentation and escapes
            // line breaks within strings, so a raw newline can only end a race.
            while ((end = w.pending.find('\n')) != std::string::npos) {
                const nlohmann::json line = nlohmann::json::parse(w.pending.substr(0, end), nullptr, false);
                w.pending.erase(0, end + 1);
                // Text that does not parse gives a discarded value instead of an exception. It
                // gets the task number `tasks.size()`, one past the last, and so is rejected by
                // the range check below.
                const std::size_t task = line.is_object() ? line.value("task", tasks.size()) : tasks.size();
                if (task >= tasks.size()) {
                    if (error.empty()) error = "a race worker sent a line that is no race";
                    continue;
                }
                try {
                    slots[task] = FromWire(line);
                } catch (const nlohmann::json::exception& e) {
                    // Only the first error is kept; reading goes on so the other races still
                    // arrive.
                    if (error.empty()) error = std::string("a race worker sent a broken race: ") + e.what();
                }
            }
            order.Flush();
        }
    }
    for (Worker& w : workers) {
        // Still open only when polling failed. Closing it before the wait keeps a worker from
        // blocking on a full pipe that nobody reads.
        if (w.fd >= 0) ::close(w.fd);
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (error.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            error = WIFSIGNALED(status) ? "a race worker was stopped by signal " + std::to_string(WTERMSIG(status))
                                        : "a race worker failed";
        }
    }
    return error.empty();
}

} // namespace

bool RunRaces(const std::vector<RaceTask>& tasks, int jobs, const SimLimits& limits, std::vector<RaceResult>& results,
              std::string& error, const RaceDone& onDone) {
    results.clear();
    error.clear();
    std::vector<std::optional<RaceResult>> slots(tasks.size());
    // 8 jobs for 3 tasks give 3 workers, and a count below 1 is taken as 1. No tasks give 0, which
    // takes the in-process path and succeeds with no results.
    const std::size_t workers = std::min<std::size_t>(jobs < 1 ? 1 : static_cast<std::size_t>(jobs), tasks.size());
    if (workers <= 1) {
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            results.push_back(SimulateRace(*tasks[i].level, tasks[i].seed, limits, tasks[i].player));
            if (onDone) onDone(i, results.back());
        }
        return true;
    }
    RunInWorkers(tasks, workers, limits, slots, error, onDone);
    // Stops at the first gap, so with slots 0, 1 and 3 filled only races 0 and 1 are kept, and an
    // index in `results` is still a task number.
    for (std::size_t i = 0; i < slots.size() && slots[i]; ++i) results.push_back(std::move(*slots[i]));
    if (error.empty() && results.size() != tasks.size()) error = "the race workers ended before every race was run";
    return error.empty();
}

} // namespace mk
