// The cost of changing level: loading the first level's scene (level file, model, position map,
// pictures, dirt layers, interface) through to its first drawn frame, headless, as the level
// flow does on every level change. Budget: 100 ms.
#include <benchmark/benchmark.h>
#include <filesystem>
#include "app/GameApp.h"

namespace {

void BM_LevelSceneLoad(benchmark::State& state) {
    const std::string saveDir = (std::filesystem::temp_directory_path() / "gc_bench_scene").string();
    std::filesystem::remove_all(saveDir);
    app::RunOptions options;
    options.saveDir = saveDir;
    options.quiet = true;
    app::GameApp game(options);
    if (std::string error = game.Start(app::GameApp::Display::Headless); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int level = game.engine.scenes.IndexOf("Level01");
    for (auto _ : state) {
        game.engine.LoadSceneNow(level);
        game.Step();
    }
    std::filesystem::remove_all(saveDir);
}
BENCHMARK(BM_LevelSceneLoad)->Unit(benchmark::kMillisecond)->Iterations(15)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace
