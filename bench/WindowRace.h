#pragma once
// A race shown in a real window, frame by frame as the player sees it: what each frame cost
// before the present, the whole frame, and the heap allocations it made (CountingMalloc).
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "BenchSession.h"
#include "CountingMalloc.h"
#include "platform/window/Window.h"

namespace mk::bench {

struct WindowFrameSample {
    double drawMs = 0;   // drawn and handed to the renderer, before the present
    double frameMs = 0;  // the whole World::Frame, present included
    AllocationCount allocations;
};

struct WindowRace {
    BenchSession game;
    Window* window = nullptr;
    std::string error;

    // A started race on `level`, then the window opened over it (vsync off: frames run free).
    WindowRace(int level, WindowOptions options) {
        if (!game.Ok() || !game.StartRace(level)) {
            error = game.error.empty() ? "cannot start the race" : game.error;
            return;
        }
        options.vsync = false;
        window = Window::Open(game.world(), options, &error);
    }
    bool Ok() const { return window != nullptr; }

    std::vector<WindowFrameSample> Frames(int count) {
        std::vector<WindowFrameSample> samples;
        samples.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const AllocationCount before = AllocationsSoFar();
            const auto t0 = std::chrono::steady_clock::now();
            game.world().Frame(1.0 / 60);
            const auto t1 = std::chrono::steady_clock::now();
            const AllocationCount after = AllocationsSoFar();
            samples.push_back({window->LastFrameTimes().drawSeconds * 1e3,
                               std::chrono::duration<double, std::milli>(t1 - t0).count(),
                               {after.calls - before.calls, after.bytes - before.bytes}});
        }
        return samples;
    }
};

} // namespace mk::bench
