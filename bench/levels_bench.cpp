// A season of play: every level of the build list, normal and special, loaded one after another
// headless through its first frame and draw list, as a player moving from grave to grave would.
// Reports the peak resident memory of the process afterwards (counter peakRssMB; budget 200 MB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <memory>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/platform/Backend.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/MemoryStore.h"
#include "game/scenes/GameScenes.h"
#include "game/state/SaveManager.h"

namespace {

void BM_VisitEveryLevel(benchmark::State& state) {
    engine::MemoryStore store;  // outlives the engine
    engine::Engine engine;
    std::unique_ptr<engine::Backend> backend = engine::MakeHeadlessBackend();
    std::string error;
    if (!backend->Init(engine, error) || !(error = gamescenes::RegisterAll(engine.scenes)).empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine.SetStore(&store);
    engine.LoadSceneNow(0);
    // Every grave cleaned: each level's menu rests where it is instead of moving on to the saved one.
    SaveManager::Instance->state.levelUnlocked = 1000;
    SaveManager::Instance->UpdateState();
    std::vector<int> levels;
    for (const std::string& name : engine.scenes.buildList)
        if (name.rfind("Level", 0) == 0 || name.rfind("Special", 0) == 0) levels.push_back(engine.scenes.IndexOf(name));
    for (auto _ : state) {
        for (int level : levels) {
            engine.LoadSceneNow(level);
            engine.Step(1.0 / 60.0);
            benchmark::DoNotOptimize(engine::RenderSystem::Get().BuildFrame());
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["peakRssMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_VisitEveryLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
