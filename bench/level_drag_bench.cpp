// The game-side cost of one frame of washing the first level with the finger (each repetition a
// fresh game, 240 frames of sweeps, all before the stone is clean): the engine's frame
// (logic, painting) and the draw list, the share the window loop times as lastFrameGameSeconds.
// The browser build reports the same figure for its drag frames (its browser test prints the
// median), so the two can be set side by side. The headless backend gives the same services
// (pictures, text) as a window; no frame is presented.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>
#include "app/GameApp.h"
#include "engine/render/RenderSystem.h"

namespace {

void BM_LevelDragFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("gravecare-bench-drag-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    app::RunOptions options;
    options.saveDir = dir.string();
    options.quiet = true;
    app::GameApp game(options);
    if (std::string error = game.Start(app::GameApp::Display::Headless); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::string error;
    auto script = app::ParseScript("wait 3\npress 0.22 0.33\n", "bench", error);
    if (!script || !game.RunScript(*script).empty()) {
        state.SkipWithError("the level did not open for washing");
        return;
    }
    auto& input = game.engine.input;
    const float w = static_cast<float>(game.engine.screen.renderWidth), h = static_cast<float>(game.engine.screen.renderHeight);
    int i = 0;
    for (auto _ : state) {
        // Back and forth over the upper stone, a little lower each sweep, as a finger washes.
        const float t = static_cast<float>(i % 48) / 47.0f;
        const float x = (i / 48) % 2 == 0 ? 0.22f + 0.56f * t : 0.78f - 0.56f * t;
        const float y = 0.33f + 0.03f * static_cast<float>((i / 48) % 12);
        input.PushMove(0, {x * w, y * h});
        game.Step(app::GameApp::kFrame);
        benchmark::DoNotOptimize(&engine::RenderSystem::Get().BuildFrame());
        ++i;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelDragFrame)->Unit(benchmark::kMicrosecond)->Iterations(240)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
