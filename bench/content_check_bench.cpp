// The content check every start runs before the first scene (files looked for, PNG headers read,
// rules checked; nothing decoded), against the full check of `gravecare check-content` (every
// picture decoded, every model mapped, every font drawn). The start check counts towards the
// cold start's 400 ms; the full one only towards CI.
#include <benchmark/benchmark.h>
#include <memory>
#include "engine/core/Engine.h"
#include "engine/platform/Backend.h"
#include "game/scenes/ContentFiles.h"

namespace {

void BM_ContentCheckAtStart(benchmark::State& bench) {
    for (auto _ : bench) benchmark::DoNotOptimize(gamescenes::CheckContent(gamescenes::CheckDepth::Start));
}
BENCHMARK(BM_ContentCheckAtStart)->Unit(benchmark::kMillisecond);

void BM_ContentCheckFull(benchmark::State& bench) {
    engine::Engine engine;
    auto backend = engine::MakeHeadlessBackend();
    std::string error;
    if (!backend->Init(engine, error)) {
        bench.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : bench) benchmark::DoNotOptimize(gamescenes::CheckContent(gamescenes::CheckDepth::Full));
}
BENCHMARK(BM_ContentCheckFull)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
