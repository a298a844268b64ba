#include "common/SimJobs.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace mk {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A page without cross-origin isolation has no threads: the races run one after another.
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

// The races of one run as the workers take and finish them.
struct Board {
    const std::vector<RaceTask>& tasks;
    const SimLimits& limits;
    std::atomic<std::size_t> next{0};  // the next task nobody has taken
    std::atomic<bool> stop{false};     // a worker failed: the others take no more
    std::mutex mutex;
    std::condition_variable finished;
    std::vector<std::optional<RaceResult>> slots;
    std::string error;
    std::size_t working = 0;

    Board(const std::vector<RaceTask>& t, const SimLimits& l) : tasks(t), limits(l), slots(t.size()) {}

    void Fail(std::string what) {
        stop = true;
        const std::lock_guard lock(mutex);
        if (error.empty()) error = std::move(what);
    }

    // A worker takes the next task until none is left, so none idles while another still
    // has a queue of its own.
    void Work() {
        while (!stop) {
            const std::size_t i = next.fetch_add(1);
            if (i >= tasks.size()) break;
            try {
                RaceResult race = SimulateRace(*tasks[i].level, tasks[i].seed, limits, tasks[i].player);
                const std::lock_guard lock(mutex);
                slots[i] = std::move(race);
            } catch (const std::exception& e) {
                Fail(std::string("a race failed: ") + e.what());
            }
            finished.notify_one();
        }
        const std::lock_guard lock(mutex);
        --working;
        finished.notify_one();
    }
};

} // namespace

bool RunRaces(const std::vector<RaceTask>& tasks, int jobs, const SimLimits& limits, std::vector<RaceResult>& results,
              std::string& error, const RaceDone& onDone) {
    results.clear();
    error.clear();
    const std::size_t wanted = kThreads ? static_cast<std::size_t>(std::max(jobs, 1)) : 1;
    const std::size_t workers = std::min(wanted, tasks.size());
    if (workers <= 1) {
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            results.push_back(SimulateRace(*tasks[i].level, tasks[i].seed, limits, tasks[i].player));
            if (onDone) onDone(i, results.back());
        }
        return true;
    }

    Board board(tasks, limits);
    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (std::size_t k = 0; k < workers; ++k) {
        try {
            {
                const std::lock_guard lock(board.mutex);
                ++board.working;
            }
            threads.emplace_back([&board] { board.Work(); });
        } catch (const std::system_error& e) {
            // The workers started still run every task.
            const std::lock_guard lock(board.mutex);
            --board.working;
            if (threads.empty() && board.error.empty()) board.error = std::string("cannot start a race worker: ") + e.what();
            break;
        }
    }
    // The races are handed on in task order, on this thread, as soon as each and all before it
    // have ended.
    std::size_t handed = 0;
    {
        std::unique_lock lock(board.mutex);
        for (;;) {
            board.finished.wait(lock, [&] {
                return board.working == 0 || (handed < tasks.size() && board.slots[handed].has_value());
            });
            while (handed < tasks.size() && board.slots[handed]) {
                results.push_back(std::move(*board.slots[handed]));
                ++handed;
                if (onDone) {
                    lock.unlock();
                    onDone(handed - 1, results.back());
                    lock.lock();
                }
            }
            if (board.working == 0) break;
        }
    }
    for (std::thread& t : threads) t.join();
    error = board.error;
    if (error.empty() && results.size() != tasks.size()) error = "the race workers ended before every race was run";
    return error.empty();
}

} // namespace mk
