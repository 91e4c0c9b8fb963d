// The cost of changing level: loading the first level's scene (level file, model, position map,
// pictures, dirt layers, interface) through its first frame and that frame's draw list, headless,
// as the level flow does on every level change. Each load decodes the grave's pictures again,
// since a scene change lets go of what the scene before held. Budget: 100 ms.
// And a visit of every level and special level of the build list one after another, each to its
// first frame drawn by the software backend (levels_bench.cpp visits without drawing): the
// slowest load and the process's peak resident memory (budget 200 MB) over the visit.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include "app/GameApp.h"
#include "app/RunnerTimings.h"
#include "engine/render/RenderSystem.h"
#include "game/state/SaveManager.h"

namespace {

struct BenchGame {
    std::string saveDir;
    std::unique_ptr<app::GameApp> game;
    std::string error;
    explicit BenchGame(const char* name) : saveDir((std::filesystem::temp_directory_path() / name).string()) {
        std::filesystem::remove_all(saveDir);
        app::RunOptions options;
        options.saveDir = saveDir;
        options.quiet = true;
        game = std::make_unique<app::GameApp>(options);
        error = game->Start(app::GameApp::Display::Headless);
    }
    ~BenchGame() {
        game.reset();
        std::filesystem::remove_all(saveDir);
    }
};

void BM_LevelSceneLoad(benchmark::State& state) {
    BenchGame bench("gc_bench_scene");
    if (!bench.error.empty()) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    app::GameApp& game = *bench.game;
    // The level of the argument: the first (dirt from mask pictures) or a later one (an engraved
    // stone, dirt drawn from its seed).
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", static_cast<int>(state.range(0)));
    const int level = game.engine.scenes.IndexOf(name);
    for (auto _ : state) {
        game.engine.LoadSceneNow(level);
        game.Step();
        benchmark::DoNotOptimize(engine::RenderSystem::Get().BuildFrame());
    }
}
BENCHMARK(BM_LevelSceneLoad)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(15)->Repetitions(3)->ReportAggregatesOnly();

void BM_VisitEveryLevelDrawn(benchmark::State& state) {
    BenchGame bench("gc_bench_visit");
    if (!bench.error.empty()) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    app::GameApp& game = *bench.game;
    // Every grave cleaned: each level's menu rests where it is instead of moving on to the saved one.
    SaveManager::Instance->state.levelUnlocked = 1000;
    SaveManager::Instance->UpdateState();
    std::vector<int> levels;
    const auto& list = game.engine.scenes.buildList;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].rfind("Level", 0) == 0 || list[i].rfind("Special", 0) == 0) levels.push_back(static_cast<int>(i));
    double slowest = 0.0, median = 0.0;
    for (auto _ : state) {
        app::RunnerTimings timings(std::chrono::steady_clock::now());
        game.timings = &timings;
        for (int level : levels) {
            game.engine.RequestSceneLoad(level);
            game.Step();  // ends in the load
            game.Step();  // the level's first frame, drawn
        }
        game.timings = nullptr;
        const auto summary = timings.Summary();
        slowest = std::max(slowest, summary["slowestSceneLoadMs"].get<double>());
        median = summary["medianSceneLoadMs"].get<double>();
    }
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["slowestLoadMs"] = slowest;
    state.counters["medianLoadMs"] = median;
    state.counters["peakResidentMiB"] = app::RunnerTimings::PeakResidentMiB();
}
BENCHMARK(BM_VisitEveryLevelDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
