// A season of play: every level of the build list, normal and special, loaded one after another
// headless through its first frame and draw list, as a player moving from grave to grave would.
// Reports the peak resident memory of the process afterwards (counter peakRssMB; budget 200 MB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <filesystem>
#include <string>
#include "app/GameApp.h"
#include "engine/render/RenderSystem.h"
#include "game/state/SaveManager.h"

namespace {

void BM_VisitEveryLevel(benchmark::State& state) {
    const std::string saveDir = (std::filesystem::temp_directory_path() / "gc_bench_every_level").string();
    std::filesystem::remove_all(saveDir);
    app::RunOptions options;
    options.saveDir = saveDir;
    options.quiet = true;
    app::GameApp game(options);
    if (std::string error = game.Start(app::GameApp::Display::Headless); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    game.Step();
    // Every grave cleaned: each level's menu rests where it is instead of moving on to the saved one.
    SaveManager::Instance->state.levelUnlocked = 1000;
    SaveManager::Instance->UpdateState();
    std::vector<int> levels;
    for (const std::string& name : game.engine.scenes.buildList)
        if (name.rfind("Level", 0) == 0 || name.rfind("Special", 0) == 0) levels.push_back(game.engine.scenes.IndexOf(name));
    for (auto _ : state) {
        for (int level : levels) {
            game.engine.LoadSceneNow(level);
            game.Step();
            benchmark::DoNotOptimize(engine::RenderSystem::Get().BuildFrame());
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["peakRssMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::filesystem::remove_all(saveDir);
}
BENCHMARK(BM_VisitEveryLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
