// The game-side cost of one frame of washing the first level with the finger (each repetition a
// fresh game, 240 frames of sweeps, all before the stone is clean): the engine's frame
// (logic, painting) and the draw list, the share the window loop times as lastFrameGameSeconds.
// The browser build reports the same figure for its drag frames (its browser test prints the
// median), so the two can be set side by side. The headless backend gives the same services
// (pictures, text) as a window; no frame is presented.
// Two fingers: a steady wash (a few pixels a frame, each frame one brush stroke) and a fast swipe
// (300 pixels a frame at the game's rendering resolution, so the stroke is painted along its way
// at up to the painter's cap of points). Each prints the share of the grave's texels a frame
// changes and the brush radius on screen.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <unistd.h>
#include "app/GameApp.h"
#include "engine/paint/ScreenPainter.h"
#include "engine/render/RenderSystem.h"
#include "game/cleaning/Scrape.h"

namespace {

// The finger's place at frame i, in rendering pixels of a w x h screen.
using Finger = std::function<glm::vec2(int i, float w, float h)>;

void DragFrames(benchmark::State& state, const Finger& finger) {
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
    double changed = 0, frames = 0, radiusPx = 0, covered = 0;
    int i = 0;
    for (auto _ : state) {
        input.PushMove(0, finger(i, w, h));
        game.Step(app::GameApp::kFrame);
        benchmark::DoNotOptimize(&engine::RenderSystem::Get().BuildFrame());
        // The live tool's painter (the step's tool shows once the level is ready for it).
        if (const Scrape* tool = Scrape::instance; tool && tool->screenPainter && tool->screenPainter->surface) {
            const engine::ScreenPainter& painter = *tool->screenPainter;
            changed += painter.lastStroke.texelsChanged;
            radiusPx = std::max(radiusPx, static_cast<double>(painter.RadiusOnScreen()));
            covered = static_cast<double>(painter.surface->map().coveredCount());
        }
        ++frames;
        ++i;
    }
    state.counters["changedShare%"] = 100.0 * changed / std::max(1.0, frames) / std::max(1.0, covered);
    state.counters["radiusPx"] = radiusPx;
    state.counters["renderWidth"] = w;
    std::filesystem::remove_all(dir);
}

// Back and forth over the upper stone, a little lower each sweep, as a finger washes.
void BM_LevelDragFrame(benchmark::State& state) {
    DragFrames(state, [](int i, float w, float h) {
        const float t = static_cast<float>(i % 48) / 47.0f;
        const float x = (i / 48) % 2 == 0 ? 0.22f + 0.56f * t : 0.78f - 0.56f * t;
        const float y = 0.33f + 0.03f * static_cast<float>((i / 48) % 12);
        return glm::vec2(x * w, y * h);
    });
}
BENCHMARK(BM_LevelDragFrame)->Unit(benchmark::kMicrosecond)->Iterations(240)->Repetitions(5)->ReportAggregatesOnly(true);

// Side to side across the stone's middle in one move a frame, 300 pixels each, a little lower
// every two frames, as an impatient finger flicks.
void BM_LevelDragFrameFastSwipe(benchmark::State& state) {
    DragFrames(state, [](int i, float w, float h) {
        const float x = w * 0.5f + (i % 2 == 0 ? 150.0f : -150.0f);
        const float y = h * (0.30f + 0.01f * static_cast<float>((i / 2) % 30));
        return glm::vec2(x, y);
    });
}
BENCHMARK(BM_LevelDragFrameFastSwipe)->Unit(benchmark::kMicrosecond)->Iterations(240)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
