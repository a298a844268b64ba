// Start-up to the first menu frame, and level load from the file to a playable scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

#include "BenchSession.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/window/Gamepads.h"
#include "platform/window/Window.h"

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

// As the game starts in a window (run on an X display: xvfb-run): the session, the window with
// its renderer and fonts, the pads, the audio system, then the first menu frame stepped, drawn
// and presented (the audio device opens after it). Counters (medians): `first_present_ms`, and of it `session_ms`, `window_ms`,
// `pads_ms`, `audio_ms` and `first_frame_ms`.
void BM_StartupToFirstWindowPresent(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs an X display (xvfb-run)");
        return;
    }
    const bool software = state.range(0) != 0;
    std::vector<double> whole, frame, session, opening, pads, audio;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        BenchSession game;
        if (!game.Ok()) {
            state.SkipWithError(game.error.c_str());
            return;
        }
        const auto ts = std::chrono::steady_clock::now();
        WindowOptions options;
        options.title = "maneken-bench";
        options.softwareRenderer = software;
        std::string error;
        Window* window = Window::Open(game.world(), options, &error);
        if (!window) {
            state.SkipWithError(error.c_str());
            return;
        }
        const auto tw = std::chrono::steady_clock::now();
        Gamepads::Open(game.world());
        const auto tp = std::chrono::steady_clock::now();
        AudioSystem::Open(game.world(), AudioOptions{.openDevice = true, .openAfterFirstDraw = true});
        const auto t1 = std::chrono::steady_clock::now();
        session.push_back(Seconds(ts - t0) * 1e3);
        opening.push_back(Seconds(tw - ts) * 1e3);
        pads.push_back(Seconds(tp - tw) * 1e3);
        audio.push_back(Seconds(t1 - tp) * 1e3);
        game.world().Frame(1.0 / 60);
        const auto t2 = window->LastFrameTimes().presentedAt;
        whole.push_back(Seconds(t2 - t0) * 1e3);
        frame.push_back(Seconds(t2 - t1) * 1e3);
        state.SetIterationTime(Seconds(t2 - t0));
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    state.counters["first_present_ms"] = median(whole);
    state.counters["session_ms"] = median(session);
    state.counters["window_ms"] = median(opening);
    state.counters["pads_ms"] = median(pads);
    state.counters["audio_ms"] = median(audio);
    state.counters["first_frame_ms"] = median(frame);
    state.SetLabel(software ? "software renderer" : "default renderer");
}
BENCHMARK(BM_StartupToFirstWindowPresent)->Arg(1)->Arg(0)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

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
