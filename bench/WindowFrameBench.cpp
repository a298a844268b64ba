// A race frame as the player sees it: the real window (run the benchmark on an X display, such
// as `xvfb-run -s "-screen 0 1920x1080x24"`), with SDL's software renderer and with the default
// one, each on its own drawing path. Per frame: the time before the present, the whole frame
// (p50, p99) and the heap allocations (every malloc of the process, SDL's included).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "WindowRace.h"

namespace mk::bench {
namespace {

constexpr int kFrames = 600;  // ten seconds of race
constexpr int kWarmUp = 10;   // the first frames fill the text cache and the textures

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// range(0): 0 SDL's software renderer, 1 the default renderer drawing triangles, 2 the default
// renderer showing the raster; range(1): the output height (16:9).
void BM_WindowRaceFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs an X display (xvfb-run)");
        return;
    }
    const int kind = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::vector<double> draw, whole, allocations, bytes;
    std::string renderer;
    bool raster = false;
    for (auto _ : state) {
        WindowOptions options;
        options.title = "maneken-bench";
        options.width = height * 16 / 9;
        options.height = height;
        options.softwareRenderer = kind == 0;
        options.framePath = kind == 1 ? FramePath::Triangles : FramePath::Raster;
        WindowRace race(1, options);
        if (!race.Ok()) {
            state.SkipWithError(race.error.c_str());
            return;
        }
        renderer = race.window->RendererName();
        raster = race.window->DrawsByRaster();
        race.Frames(kWarmUp);
        double total = 0;
        for (const WindowFrameSample& s : race.Frames(kFrames)) {
            draw.push_back(s.drawMs);
            whole.push_back(s.frameMs);
            allocations.push_back(static_cast<double>(s.allocations.calls));
            bytes.push_back(static_cast<double>(s.allocations.bytes));
            total += s.frameMs;
        }
        state.SetIterationTime(total / 1e3);
    }
    state.counters["draw_p50_ms"] = Percentile(draw, 0.5);
    state.counters["frame_p50_ms"] = Percentile(whole, 0.5);
    state.counters["frame_p99_ms"] = Percentile(whole, 0.99);
    state.counters["allocs_p50"] = Percentile(allocations, 0.5);
    state.counters["allocs_max"] = Percentile(allocations, 1.0);
    state.counters["alloc_kb_p50"] = Percentile(bytes, 0.5) / 1024;
    state.SetLabel(renderer + (raster ? " renderer, raster" : " renderer, triangles") + ", level 1, " +
                   std::to_string(height * 16 / 9) + "x" + std::to_string(height) +
                   (AllocationsCounted() ? "" : ", allocations not counted"));
}
BENCHMARK(BM_WindowRaceFrame)
    ->Args({0, 720})->Args({0, 1080})->Args({1, 720})->Args({1, 1080})->Args({2, 720})->Args({2, 1080})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mk::bench
