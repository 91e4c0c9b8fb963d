// The cost of changing level: loading the first level's scene (level file, model, position map,
// pictures, dirt layers, interface) through its first frame and that frame's draw list, headless,
// as the level flow does on every level change. Each load decodes the grave's pictures again,
// since a scene change lets go of what the scene before held. Budget: 100 ms.
#include <benchmark/benchmark.h>
#include <filesystem>
#include "app/GameApp.h"
#include "engine/render/RenderSystem.h"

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
        benchmark::DoNotOptimize(engine::RenderSystem::Get().BuildFrame());
    }
    std::filesystem::remove_all(saveDir);
}
BENCHMARK(BM_LevelSceneLoad)->Unit(benchmark::kMillisecond)->Iterations(15)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace
