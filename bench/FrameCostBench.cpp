// The cost of one race frame at 1280x720 drawn by SDL's software renderer: the whole frame
// (game logic, animation, drawing), beside a bare SDL frame of the same size (clear and
// present on a software surface). Median over a stretch of race, in milliseconds.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchSession.h"
#include "platform/render/Screenshot.h"

namespace mk::bench {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kFrames = 600;  // ten seconds of race

// Takes its vector by value, so sorting leaves the caller's samples in frame order. An even count
// yields the upper of the two middle values: 600 samples give index 300, the 301st smallest. No
// samples give 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <class F>
double Milliseconds(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Returns an empty vector if the surface or its renderer cannot be created; the median then
// becomes 0 and the caller reports a ratio of 0 instead of dividing by it.
std::vector<double> BareSdlFrames(int count) {
    std::vector<double> times;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        if (surface) SDL_FreeSurface(surface);
        return times;
    }
    for (int i = 0; i < count; ++i)
        times.push_back(Milliseconds([&] {
            // Red follows the frame number and wraps at 256, so consecutive frames clear to
            // different colours.
            SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(i), 120, 200, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        }));
    // The renderer draws into the surface, so it has to go first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return times;
}

void BM_RaceFrameSoftware1280x720(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    std::vector<double> whole, logic;
    // Each iteration builds a new session and renderer outside the timed frames, while the samples
    // pool across iterations: 3 runs of 600 frames give medians over 1800.
    for (auto _ : state) {
        BenchSession game;
        OffscreenRenderer renderer(kWidth, kHeight);
        if (!game.Ok() || !game.StartRace(level) || !renderer.Ok()) {
            state.SkipWithError(!renderer.Ok() ? renderer.Error().c_str() : game.error.c_str());
            return;
        }
        World& world = game.world();
        double total = 0;
        for (int i = 0; i < kFrames; ++i) {
            double logicMs = 0;
            // The timers nest, so the whole-frame figure includes the logic time measured inside
            // it.
            const double ms = Milliseconds([&] {
                logicMs = Milliseconds([&] { world.Frame(mk::Time::kFrameSeconds); });
                renderer.Render(world);
            });
            whole.push_back(ms);
            logic.push_back(logicMs);
            total += ms;
        }
        // The total is in milliseconds but the library expects seconds: 600 frames of 5 ms sum to
        // 3000 and are reported as 3.
        state.SetIterationTime(total / 1e3);
    }
    const std::vector<double> bare = BareSdlFrames(kFrames);
    const double frame = Median(whole), sdl = Median(bare);
    state.counters["frame_ms"] = frame;
    state.counters["logic_ms"] = Median(logic);
    state.counters["bare_sdl_ms"] = sdl;
    state.counters["ratio"] = sdl > 0 ? frame / sdl : 0;
    state.SetLabel("medians per frame, level " + std::to_string(level));
}
BENCHMARK(BM_RaceFrameSoftware1280x720)
    ->Arg(1)->Arg(12)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mk::bench
