#include <benchmark/benchmark.h>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace {

class Spinner : public mk::Component {
public:
    void Update() override { angle += 1; }
    float angle = 0;
};

// Frames per second of the bare engine with a few hundred behaviours.
void BM_EmptyFrames(benchmark::State& state) {
    mk::World world;
    for (int i = 0; i < state.range(0); ++i) world.CreateObject("o")->AddComponent<Spinner>();
    for (auto _ : state) world.Frame(mk::Time::kFrameSeconds);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmptyFrames)->Arg(10)->Arg(300);

} // namespace
