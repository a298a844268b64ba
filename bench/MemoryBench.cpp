// Peak resident memory of the game during a race: `maneken --headless` plays into a race on
// each level, draws frames with the software renderer along the way (screenshots at 1280x720)
// and quits; the child's peak resident set comes from the kernel (wait4's ru_maxrss).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "BenchSession.h"

extern char** environ;

namespace mk::bench {
namespace {

void BM_PeakMemoryDuringRace(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    DataFolder folder;
    const std::string data = folder.Path() + "/data";
    const std::string script = folder.Path() + "/race.txt";
    std::ofstream(script) << "frames 3\nclick btnStartLevel\nwait 2\nclick btnStartGame\nwait 5\n"
                             "screenshot " << folder.Path() << "/a.png\nwait 20\n"
                             "screenshot " << folder.Path() << "/b.png\nwait 40\n"
                             "screenshot " << folder.Path() << "/c.png\nquit\n";
    const std::string binary = GameBinary();
    double peakMiB = 0;
    for (auto _ : state) {
        std::filesystem::create_directories(data);
        std::ofstream(data + "/prefs.json") << "{\"CurLevel\": " << level << "}\n";
        std::vector<std::string> args = {binary, "--headless", "--script", script, "--trace", "/dev/null",
                                         "--data-dir", data, "--seed", "1"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        QuietOutput quiet;
        pid_t pid = 0;
        int status = 0;
        rusage usage{};
        if (posix_spawn(&pid, binary.c_str(), &quiet.actions, nullptr, argv.data(), environ) != 0 ||
            wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the race script did not run (is maneken built?)");
            return;
        }
        peakMiB = std::max(peakMiB, static_cast<double>(usage.ru_maxrss) / 1024.0);  // ru_maxrss is in KiB
    }
    state.counters["peak_MiB"] = peakMiB;
}
BENCHMARK(BM_PeakMemoryDuringRace)->DenseRange(1, 12)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mk::bench
