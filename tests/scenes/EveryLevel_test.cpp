// Every level of the build list, normal and special, as a player reaches it: the record naming it
// starts the game, the first scene hands over to build index 1, whose menu moves on to the level;
// a finger sweeping rows across the grave cleans each step to the finish screen. And each level
// shows a grave of its own: its clean stone differs from the one of the level before it.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "app/ScriptRecord.h"
#include "engine/core/Engine.h"
#include "engine/platform/Backend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/MemoryStore.h"
#include "game/cleaning/SimController.h"
#include "game/progression/LevelController.h"
#include "game/progression/MenuManager.h"
#include "game/scenes/GameScenes.h"
#include "game/state/SaveManager.h"
#include "publisher/NorvaTestHooks.h"
#include "tests/app/ContentCopy.h"

namespace {

// The level scenes of the build list, in its order.
std::vector<std::string> LevelScenes() {
    std::ifstream in(GC_CONTENT_DIR "/build.json");
    const nlohmann::json build = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> levels;
    if (!build.is_object() || !build.contains("scenes")) return levels;
    for (const auto& scene : build["scenes"]) {
        const std::string name = scene.is_string() ? scene.get<std::string>() : "";
        if (name.rfind("Level", 0) == 0 || name.rfind("Special", 0) == 0) levels.push_back(name);
    }
    return levels;
}

// The record of a player who reaches the level: level N at player level N; special level J as the
// bonus bar opens it, after level 2J (player level 2J + 1).
std::string RecordFor(const std::string& scene) {
    const int n = std::stoi(scene.substr(scene.find_first_of("0123456789")));
    if (scene.rfind("Level", 0) == 0)
        return "playerLevel=" + std::to_string(n) + " levelUnlocked=" + std::to_string(n) +
               " loadSceneIndex=" + std::to_string(n - 1);
    const int p = 2 * n + 1;
    return "playerLevel=" + std::to_string(p) + " levelUnlocked=" + std::to_string(p) + " loadSceneIndex=" +
           std::to_string(p - 1) + " isBonusLevel=true selectedBonusLev=" + std::to_string(n - 1);
}

struct LevelRun {
    engine::MemoryStore store;  // outlives the engine
    engine::Engine engine;
    std::unique_ptr<engine::Backend> backend = engine::MakeHeadlessBackend();  // reads the pictures

    // The game's scenes from the build list, started on the record's fields up to the first frames
    // of the scene the menu moves on to.
    void Start(const std::string& fields) {
        std::string error;
        ASSERT_TRUE(backend->Init(engine, error)) << error;
        engine.SetStore(&store);
        ASSERT_EQ(gamescenes::RegisterAll(engine.scenes), "");
        const std::optional<SaveState> record = app::RecordFromFields(fields, error);
        ASSERT_TRUE(record) << error;
        engine.LoadSceneNow(0);
        SaveManager::Instance->state = *record;
        SaveManager::Instance->UpdateState();
        Frames(4);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }
    static std::string Scene() { return engine::SceneManager::GetActiveScene().name; }

    // Rows across the grave from top to bottom, as the example scripts sweep it, moves frames a row.
    void Sweep(int moves) {
        const auto at = [this](float x, float y) {
            return glm::vec2(x * static_cast<float>(engine.screen.renderWidth), y * static_cast<float>(engine.screen.renderHeight));
        };
        engine.input.PushDown(0, at(0.22f, 0.33f));
        Frames(1);
        for (int row = 0; row < 12; ++row) {
            const float y = 0.33f + 0.03f * static_cast<float>(row);
            for (int i = 0; i <= moves; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(moves);
                engine.input.PushMove(0, at(row % 2 == 0 ? 0.22f + 0.56f * t : 0.78f - 0.56f * t, y));
                Frames(1);
            }
        }
        engine.input.PushUp(0, engine.input.position);
        Frames(1);
    }

    // Plays the level to its finish: each cleaning step gets the free tool from its panel (when the
    // level shows one) and sweeps until the step ends; decoration steps are gone on without.
    // The sweeps each cleaning step took, or -1 for a step that was never finished by sweeping.
    std::vector<int> PlayToFinish() {
        std::vector<int> sweeps(3, 0);
        SimController* sim = SimController::instance;
        for (int guard = 0; guard < 60 * 90 && !sim->finishGo->activeSelf(); ++guard) {
            norva::NorvaTestHooks::CloseAd();  // the interstitials between steps
            const int step = sim->currentStep;
            engine::GameObject* panel = sim->stepUIGos[static_cast<size_t>(step)];
            if (step <= 2 && panel->activeSelf()) {
                if (step == 0) sim->OnClickScrape(0);
                if (step == 1) sim->OnClickBrush(0);
                if (step == 2) sim->OnClickWater(0);
            } else if (step <= 2 && sim->canDoTask && !norva::NorvaTestHooks::IsAdShown()) {
                if (sweeps[static_cast<size_t>(step)] == 3) {
                    sweeps[static_cast<size_t>(step)] = -1;  // the bar will not fill: stop here
                    break;
                }
                ++sweeps[static_cast<size_t>(step)];
                Sweep(8);
                for (int wait = 0; wait < 60 * 5 && sim->currentStep == step; ++wait) Frames(1);
                continue;
            } else if (step >= 3 && panel->activeSelf()) {
                sim->NextStep();
            }
            Frames(1);
        }
        return sweeps;
    }
};

// The game's content with every grave's paint surface at 128 texels a side, an eighth of the
// game's: the dirt lies on the same faces and the bars count shares of it, so what a sweep reaches
// is the same, and the clean stone a level shows is its picture with the inscription whatever the
// surface's size. A level then loads in a fraction of the time. Made once per test process.
const std::string& ContentWithSmallSurfaces() {
    static const std::string dir =
        ContentCopy("small-surfaces", [](nlohmann::json& level) { level["grave"]["textureSize"] = 128; });
    return dir;
}

// The game reads that content while the scope lasts.
struct SmallSurfaces {
    SmallSurfaces() { ::setenv("GRAVECARE_CONTENT", ContentWithSmallSurfaces().c_str(), 1); }
    ~SmallSurfaces() { ::unsetenv("GRAVECARE_CONTENT"); }
};

class EveryLevel : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(EveryLevel, IsReachedAndSweptCleanToItsFinish) {
    const std::string scene = GetParam();
    const SmallSurfaces content;
    LevelRun run;
    run.Start(RecordFor(scene));
    ASSERT_EQ(run.Scene(), scene);
    // The first scene hands over to build index 1, whose menu moves on to the saved level.
    std::vector<std::string> loads{"Boot", "Level01"};
    if (scene != "Level01") loads.push_back(scene);
    EXPECT_EQ(run.engine.scenes.loadedHistory, loads);
    ASSERT_TRUE(SimController::instance);
    const int playerLevel = SaveManager::Instance->state.playerLevel;
    const std::vector<int> sweeps = run.PlayToFinish();
    EXPECT_TRUE(SimController::instance->finishGo->activeSelf()) << scene << " did not reach its finish";
    ASSERT_TRUE(LevelController::instance);
    EXPECT_EQ(LevelController::instance->finishScreens(), 1);
    // The first level is washing only and the second scrapes by itself; the rest sweep every step.
    const int firstSwept = playerLevel == 1 ? 2 : playerLevel == 2 ? 1 : 0;
    for (int step = 0; step < 3; ++step) {
        if (step < firstSwept) continue;
        EXPECT_GE(sweeps[static_cast<size_t>(step)], 1) << scene << ": step " << step << " was not swept";
        EXPECT_LE(sweeps[static_cast<size_t>(step)], 2) << scene << ": step " << step << " needed more sweeps";
        EXPECT_NE(sweeps[static_cast<size_t>(step)], -1) << scene << ": step " << step << " never filled its bar";
    }
    for (const auto& line : run.engine.log.lines)
        EXPECT_EQ(line.message.find("CleaningRig"), std::string::npos) << scene << ": " << line.message;
    EXPECT_EQ(run.Scene(), scene) << "the level loads nothing more until it is continued";
}

INSTANTIATE_TEST_SUITE_P(BuildList, EveryLevel, ::testing::ValuesIn(LevelScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The levels one after another in the build list's order, as the menu would open them, ten to a
// case (each case starts at the level before its first): each clean stone (with its inscription)
// differs from the one before, and the menu has a button for every level of the catalogue.
class EveryLevelInTurn : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevelInTurn, ShowsAGraveOfItsOwnAndTheMenuAButtonForEach) {
    const std::vector<std::string> scenes = LevelScenes();
    ASSERT_GE(scenes.size(), 40u);
    const size_t first = static_cast<size_t>(GetParam()) * 10;
    if (first >= scenes.size()) GTEST_SKIP() << "the build list has no level " << first + 1;
    const SmallSurfaces content;
    LevelRun run;
    run.Start("playerLevel=1 levelUnlocked=1");
    ASSERT_EQ(run.Scene(), "Level01");
    const MenuManager* menu = MenuManager::instance;
    ASSERT_TRUE(menu && menu->levelsScriptable);
    EXPECT_EQ(menu->normalLevelBtns.size(), menu->levelsScriptable->normalLevels.size());
    EXPECT_EQ(menu->spLevelBtns.size(), menu->levelsScriptable->bonusLevels.size());
    EXPECT_EQ(menu->normalLevelBtns.size() + menu->spLevelBtns.size(), scenes.size());

    uint64_t previous = 0;
    std::string previousScene;
    for (size_t i = first == 0 ? 0 : first - 1; i < std::min(first + 10, scenes.size()); ++i) {
        const std::string& scene = scenes[i];
        // The record names the level, so its menu stays in it.
        std::string error;
        const std::optional<SaveState> record = app::RecordFromFields(RecordFor(scene), error);
        ASSERT_TRUE(record) << error;
        SaveManager::Instance->state = *record;
        SaveManager::Instance->UpdateState();
        if (scene != run.Scene()) engine::SceneManager::LoadScene(scene);
        run.Frames(3);
        ASSERT_EQ(run.Scene(), scene);
        const engine::MeshRenderer* clean = SimController::instance->graveObjs[1]->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(clean && clean->texture) << scene;
        const engine::Texture& stone = *clean->texture;
        uint64_t hash = 1469598103934665603ull;  // FNV-1a over the texels
        for (int y = 0; y < stone.height; ++y)
            for (int x = 0; x < stone.width; ++x) {
                const engine::Rgba t = stone.At(x, y);
                for (uint8_t byte : {t.r, t.g, t.b, t.a}) hash = (hash ^ byte) * 1099511628211ull;
            }
        if (!previousScene.empty()) {
            EXPECT_NE(hash, previous) << scene << " shows the same grave as " << previousScene;
        }
        previous = hash;
        previousScene = scene;
    }
}

INSTANTIATE_TEST_SUITE_P(TenAtATime, EveryLevelInTurn, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "From" + std::to_string(info.param * 10 + 1);
                         });
