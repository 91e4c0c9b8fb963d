// Costs of painting a 1024 x 1024 grave texture: one drag frame (ray cast, a sphere stroke whose
// brush covers about 2 % of the surface, the counter and the progress bar) with the counter kept
// current, the same frame with a plain pass over the layer instead (the cheapest full count there
// is), and the brushing step's instant completion. Each drag run prints the brush footprint and the
// share of the surface a frame really changes, which is what the counter's cost follows.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/paint/AtlasBox.h"
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/PaintMask.h"
#include "engine/paint/ScreenPainter.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"

using namespace engine;

namespace {

constexpr int kSize = 1024;

struct DragRig {
    Engine engine;
    MeshPtr box = MakeAtlasBox({2.0f, 3.0f, 0.5f}, 8);
    Camera* cam = nullptr;
    ScreenPainter* painter = nullptr;
    SphereBrush* brush = nullptr;
    ChangeCounter* counter = nullptr;
    float start = 0, end = 0;  // the bar's references
    int strokeTexels = 0;
    double changedTotal = 0;
    double frames = 0;

    DragRig() {
        engine.MakeCurrent();
        GameObject* camGo = GameObject::Create("Main Camera");
        cam = camGo->AddComponent<Camera>();
        camGo->transform()->SetPosition({0.0f, 0.0f, -6.0f});
        GameObject* grave = GameObject::Create("grave");
        grave->AddComponent<MeshFilter>()->SetMesh(box);
        painter = grave->AddComponent<ScreenPainter>();
        brush = grave->AddComponent<SphereBrush>();
        painter->brush = brush;
        painter->target = grave;
        Texture stone(kSize, kSize, {120, 120, 125, 255});
        Texture dirt(kSize, kSize, {50, 60, 40, 255});
        painter->surface = std::make_shared<PaintSurface>(box, stone);
        painter->surface->AddLayer("crust", dirt);
        painter->surface->AddLayer("film", dirt);
        painter->surface->AddLayer("stains", dirt);
        counter = grave->AddComponent<ChangeCounter>();
        counter->Watch(*painter->surface, 0, 0, 16);
        start = static_cast<float>(counter->count);
        end = start * 0.02f;
        // A radius whose disc on the front face holds 2 % of all covered texels.
        const auto& entries = painter->surface->map().entries();
        size_t front = std::count_if(entries.begin(), entries.end(),
                                     [](const PositionMap::Entry& e) { return e.position.z < -0.2499f; });
        float density = static_cast<float>(front) / (2.0f * 3.0f);
        brush->radius = std::sqrt(0.02f * static_cast<float>(entries.size()) / (density * 3.14159265f));
    }

    // The full count at its cheapest: one pass over the layer's amounts, in memory order.
    int PlainCount() const {
        int n = 0;
        for (uint8_t amount : painter->surface->layer(0)->allAmounts()) n += counter->Differs(amount);
        return n;
    }

    // One frame of a drag: the finger moves along a loop over the front face, about a seventh of
    // the brush's width per frame, cleaning what is new under it. worstCase lays the dirt back
    // every other frame instead, so each stroke changes all of its 2 % of the surface.
    float Frame(int frame, bool recount, bool worstCase) {
        const float a = static_cast<float>(frame % 64) / 64.0f * 6.2831853f;
        const glm::vec3 world(0.45f * std::cos(a), 0.9f * std::sin(a), -0.25f);
        brush->value = worstCase && frame % 2 ? 255 : 0;
        painter->PaintAt(glm::vec2(cam->WorldToScreenPoint(world)));
        strokeTexels = std::max(strokeTexels, painter->lastStroke.texelsChanged);
        changedTotal += painter->lastStroke.texelsChanged;
        ++frames;
        const int count = recount ? PlainCount() : counter->count;
        return std::clamp((static_cast<float>(count) - start) / (end - start), 0.0f, 1.0f);
    }
};

void DragFrame(benchmark::State& state, bool recount, bool worstCase) {
    static std::unique_ptr<DragRig> rig;  // built once: the position map of 1M texels takes a while
    if (!rig) rig = std::make_unique<DragRig>();
    rig->engine.MakeCurrent();
    rig->strokeTexels = 0;
    rig->changedTotal = rig->frames = 0;
    int frame = 0;
    for (auto _ : state) {
        if (!worstCase && frame % 64 == 0) {  // a fresh coat of dirt for the next loop, untimed
            state.PauseTiming();
            rig->painter->surface->ResetLayer(0);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(rig->Frame(frame++, recount, worstCase));
    }
    const size_t covered = rig->painter->surface->map().coveredCount();
    state.counters["strokeTexels"] = rig->strokeTexels;
    state.counters["strokeShare%"] = 100.0 * rig->strokeTexels / static_cast<double>(covered);
    state.counters["changedPerFrame"] = rig->changedTotal / std::max(1.0, rig->frames);
    state.counters["changedShare%"] = 100.0 * state.counters["changedPerFrame"] / static_cast<double>(covered);
}

void BM_DragFrameCounted(benchmark::State& state) { DragFrame(state, false, false); }
void BM_DragFrameRecount(benchmark::State& state) { DragFrame(state, true, false); }
void BM_DragFrameWorstCaseCounted(benchmark::State& state) { DragFrame(state, false, true); }

}  // namespace

BENCHMARK(BM_DragFrameCounted)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_DragFrameRecount)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_DragFrameWorstCaseCounted)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The brushing step's instant completion on the authored grave (1024 x 1024 texels, the model of
// the content folder): a grid of decal strokes laid out at a fifth of the start-up resolution.
#include "game/cleaning/CleaningRig.h"
#include "game/cleaning/SimController.h"
#include "game/state/SaveManager.h"

namespace {

struct LevelRig {
    Engine engine;
    CleaningRig rig;
    SaveManager* manager = nullptr;
    LevelRig() {
        engine.MakeCurrent();
        manager = GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        engine.Step(1.0 / 60.0);
        SaveManager::Instance->state.playerLevel = 3;
        CleaningLevel level;
        std::string error;
        if (!LoadCleaningLevel(GC_CONTENT_DIR "/levels/level01.json", level, error)) engine::Debug::LogError(error);
        engine.BeginBuild();
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->AddComponent<Camera>();
        camGo->transform()->SetPosition({0.0f, 3.0f, -1.2f});
        rig = BuildCleaningRig(level, GC_CONTENT_DIR);
        engine.EndBuild();
    }
};

// The rig's store object is the live one only while its benchmark runs, so a later benchmark's
// engine starts with no store object left over from this one (its own would remove itself).
struct LiveStoreObject {
    SaveManager* outer = SaveManager::Instance;  // taken before the rig's store object registers itself
    void Use(SaveManager* manager) { SaveManager::Instance = manager; }
    LiveStoreObject() = default;
    ~LiveStoreObject() { SaveManager::Instance = outer; }
    LiveStoreObject(const LiveStoreObject&) = delete;
    LiveStoreObject& operator=(const LiveStoreObject&) = delete;
};

void BM_BrushAutoComplete(benchmark::State& state) {
    LiveStoreObject live;
    static std::unique_ptr<LevelRig> level;
    if (!level) level = std::make_unique<LevelRig>();
    level->engine.MakeCurrent();
    live.Use(level->manager);
    SimController* sim = level->rig.sim;
    int brushed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        level->rig.surface->ResetLayer(1);
        sim->currentStep = 1;
        const int before = sim->changeCounters[1]->count;
        state.ResumeTiming();
        sim->BrushAutoComplete();
        brushed = sim->changeCounters[1]->count - before;
    }
    state.counters["texelsBrushed"] = brushed;
    state.counters["filmArea"] = sim->changeRefs[3] / 0.93f;
    state.counters["covered"] = static_cast<double>(level->rig.surface->map().coveredCount());
    state.counters["gridPoints"] = static_cast<double>(((Screen::width() / 5 + 49) / 50) * ((Screen::height() / 5 + 49) / 50));
}

}  // namespace

BENCHMARK(BM_BrushAutoComplete)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
