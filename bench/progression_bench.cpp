// The level flow's two costly moments. Opening the level-select menu with 30 normal and 10
// special buttons: ShowMenu, the layout and the first frame's draw list (budget 2 ms). And a
// level's end: from the bar's last control, through the level advance and the scene load, to the
// next level's first frame built into a draw list (noted, not yet budgeted). Text textures come
// from a stand-in renderer, so glyph drawing is not measured.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>
#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasSystem.h"
#include "game/cleaning/SimController.h"
#include "game/progression/BonusBarManager.h"
#include "game/progression/LevelController.h"
#include "game/progression/MenuManager.h"
#include "game/scenes/LevelFlow.h"
#include "game/state/Catalogs.h"
#include "game/state/SaveManager.h"

namespace {

using namespace engine;

struct FixedTextRenderer : TextRenderer {
    TexturePtr Render(const std::string&, int pixelSize, const std::string& utf8, int) override {
        return std::make_shared<Texture>(std::max(1, static_cast<int>(utf8.size()) * pixelSize / 2), pixelSize);
    }
};

void BM_MenuOpen40Buttons(benchmark::State& bench) {
    Engine engine;
    engine.AddService(std::make_unique<FixedTextRenderer>());
    GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    engine.Step(1.0 / 60.0);
    SaveManager::Instance->state.levelUnlocked = 13;  // the menu glides to page 3
    SaveManager::Instance->state.bonusLevUnlocked[0] = true;
    Catalogs catalogs;
    for (int i = 0; i < 30; ++i)
        catalogs.levels.normalLevels.push_back({"Grave " + std::to_string(i + 1), {}, {}, SceneField("Level01", 1)});
    for (int i = 0; i < 10; ++i)
        catalogs.levels.bonusLevels.push_back({"Special " + std::to_string(i + 1), {}, {}, SceneField("Special01", 9)});
    GameObject* controller = GameObject::Create("Canvas");
    MenuManager* menu = gamescenes::BuildMenu(catalogs, controller, nullptr);
    engine.Step(1.0 / 60.0);
    DrawList list;
    for (auto _ : bench) {
        menu->ShowMenu();
        engine.Step(1.0 / 60.0);
        list.Clear();
        CanvasSystem::Get().Draw(list);
        benchmark::DoNotOptimize(list.vertices.data());
        bench.PauseTiming();
        menu->menuGo->SetActive(false);
        engine.Step(1.0 / 60.0);
        bench.ResumeTiming();
    }
    bench.counters["buttons"] = static_cast<double>(menu->normalLevelBtns.size() + menu->spLevelBtns.size());
    bench.counters["triangles"] = static_cast<double>(list.triangleCount());
}
BENCHMARK(BM_MenuOpen40Buttons)->Unit(benchmark::kMicrosecond);

// Level 1 finished and its bar closed: the advance loads level 2's scene, whose first frame is
// built. Each run starts from level 1's finished bar (not measured).
void BM_LevelAdvanceToNextLevelsFirstFrame(benchmark::State& bench) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("gravecare-bench-advance-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    app::RunOptions options;
    options.saveDir = dir.string();
    options.quiet = true;
    options.adsMode = "none";
    app::GameApp game(options);
    if (std::string error = game.Start(app::GameApp::Display::Headless); !error.empty()) {
        bench.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 4; ++i) game.Step();
    for (auto _ : bench) {
        bench.PauseTiming();
        SaveState& s = SaveManager::Instance->state;
        s.playerLevel = s.levelUnlocked = 1;
        s.loadSceneIndex = 0;
        SaveManager::Instance->UpdateState();
        SceneManager::LoadScene("Level01");
        for (int i = 0; i < 3; ++i) game.Step();
        SimController::instance->StartCoroutine(SimController::instance->Finish());
        game.Step();
        LevelController::instance->Finish();
        for (int i = 0; i < 40; ++i) game.Step();
        bench.ResumeTiming();
        BonusBarManager::instance->OnClickClose();
        game.Step();  // the load takes effect at the end of this frame
        game.Step();  // level 2's first frame
        benchmark::DoNotOptimize(RenderSystem::Get().BuildFrame().vertices.data());
        if (SceneManager::GetActiveScene().name != "Level02") bench.SkipWithError("level 2 did not load");
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_LevelAdvanceToNextLevelsFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
