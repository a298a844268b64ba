// Start-up to the first menu frame, and level load from the file to a playable scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

#include "BenchSession.h"
#include "platform/render/Screenshot.h"

extern char** environ;

namespace mk::bench {
namespace {

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// In the process: the session (data folder, preference file, scene list, menu scene built),
// the renderer with its fonts, and the first menu frame stepped and drawn at 1280x720.
void BM_StartupToFirstMenuFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        BenchSession game;
        OffscreenRenderer renderer(kScreenshotWidth, kScreenshotHeight);
        if (!game.Ok() || !renderer.Ok()) {
            state.SkipWithError(game.Ok() ? renderer.Error().c_str() : game.error.c_str());
            return;
        }
        game.world().Frame(mk::Time::kFrameSeconds);
        renderer.Render(game.world());
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - t0));
    }
}
BENCHMARK(BM_StartupToFirstMenuFrame)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true)
    ->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole program: `maneken --headless` from exec to its exit after the first menu frame
// (loader, libraries, fonts found, session, one frame, write-out at exit).
void BM_ProcessStartToFirstMenuFrameAndExit(benchmark::State& state) {
    DataFolder folder;
    const std::string script = folder.Path() + "/first-frame.txt";
    std::ofstream(script) << "frames 1\nquit\n";
    const std::string binary = GameBinary();
    for (auto _ : state) {
        const std::string data = folder.Path() + "/data";
        std::vector<std::string> args = {binary, "--headless", "--script", script, "--trace", "/dev/null",
                                         "--data-dir", data, "--seed", "1"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const auto t0 = std::chrono::steady_clock::now();
        QuietOutput quiet;
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, binary.c_str(), &quiet.actions, nullptr, argv.data(), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("maneken --headless did not run (is it built?)");
            return;
        }
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - t0));
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }
}
BENCHMARK(BM_ProcessStartToFirstMenuFrameAndExit)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true)
    ->UseManualTime()->Unit(benchmark::kMillisecond);

// From the menu: the level file read and checked, the menu torn down, the level scene built and
// its first frame stepped (runners placed, start prompt up), as LoadScene does it.
void BM_LevelLoad(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    BenchSession game;
    if (!game.Ok() || level >= game.world().SceneCount()) {
        state.SkipWithError(game.Ok() ? "no such level" : game.error.c_str());
        return;
    }
    World& world = game.world();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool loaded = world.LoadSceneNow(level);
        world.Frame(mk::Time::kFrameSeconds);
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - t0));
        if (!loaded) {
            state.SkipWithError("level refused");
            return;
        }
        state.PauseTiming();
        world.LoadSceneNow(0);
        world.Frame(mk::Time::kFrameSeconds);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelLoad)->DenseRange(1, 12)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true)
    ->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mk::bench
