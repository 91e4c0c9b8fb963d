// A level scene's cleaning rig for tests: the record, the ad facade, a camera, the rig from a small
// level description, the interface fields the scene assembly would set, and frame helpers.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/fx/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/ScreenPainter.h"
#include "engine/render/Camera.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cleaning/CleaningRig.h"
#include "game/cleaning/Scrape.h"
#include "game/cleaning/SimController.h"
#include "game/progression/LevelController.h"
#include "game/progression/MenuManager.h"
#include "game/services/NorvaManager.h"
#include "game/state/SaveManager.h"

struct CleaningFixture : ::testing::Test {
    engine::Engine engine;
    CleaningRig rig;
    SimController* sim = nullptr;
    engine::Camera* cam = nullptr;
    std::vector<engine::Image*> bars;
    std::vector<engine::Image*> icons;
    engine::Text* percent = nullptr;
    engine::GameObject* settingsGo = nullptr;
    engine::ParticleSystem* stepParticles = nullptr;
    engine::SpritePtr pending = std::make_shared<engine::Sprite>(), current = std::make_shared<engine::Sprite>(),
                      done = std::make_shared<engine::Sprite>();

    static CleaningLevel SmallLevel(int lastStepIndex) {
        CleaningLevel level;
        level.file = "test-level";
        level.lastStepIndex = lastStepIndex;
        level.textureSize = 128;
        level.layers[0] = {"moss", "", {70, 90, 45}, 0.6f, 11, false};
        level.layers[1] = {"grime", "", {95, 85, 70}, 1.0f, 12, true};
        level.layers[2] = {"stains", "", {110, 100, 80}, 0.45f, 13, false};
        level.counters[0] = {0, 24, 0.03f};
        level.counters[1] = {255, 128, 0.93f};
        level.counters[2] = {0, 24, 0.03f};
        level.progressTextStrings = {"Great!", "Spotless!"};
        return level;
    }

    engine::RecordingPlatformServices& platform() {
        return *dynamic_cast<engine::RecordingPlatformServices*>(engine.platform);
    }

    // Builds the level scene for a player at playerLevel; the controller's level start runs at the
    // end of the build, as when a scene loads.
    void Build(int playerLevel, int lastStepIndex, int levelUnlocked = 1, bool vibrationOn = false) {
        engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        Frames(1);  // the store object measures the screen at start-up, as in the first scene
        SaveManager::Instance->state.playerLevel = playerLevel;
        SaveManager::Instance->state.levelUnlocked = levelUnlocked;
        SaveManager::Instance->state.vibrationOn = vibrationOn;
        engine::GameObject::Create("NorvaManager")->AddComponent<NorvaManager>();
        engine.BeginBuild();
        engine::GameObject* camGo = engine::GameObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        cam = camGo->AddComponent<engine::Camera>();
        camGo->transform()->SetPosition({0.0f, 3.2f, -3.0f});
        rig = BuildCleaningRig(SmallLevel(lastStepIndex), "/nonexistent");
        sim = rig.sim;
        engine::GameObject* ui = engine::GameObject::Create("Canvas");
        for (int i = 0; i < 3; ++i) {
            auto* bar = engine::GameObject::Create("progress" + std::to_string(i), ui->transform())->AddComponent<engine::Image>();
            bars.push_back(bar);
        }
        for (int i = 0; i < 5; ++i)
            icons.push_back(engine::GameObject::Create("icon" + std::to_string(i), ui->transform())->AddComponent<engine::Image>());
        percent = engine::GameObject::Create("percentageText", ui->transform())->AddComponent<engine::Text>();
        sim->progressImgs = bars;
        sim->percentageText = percent;
        sim->stepImgs = icons;
        sim->stepImgSprites = {pending, current, done};
        for (int i = 0; i < 6; ++i)
            sim->stepUIGos.push_back(engine::GameObject::Create("panel" + std::to_string(i), ui->transform()));
        for (int i = 3; i < 6; ++i)
            sim->stepGos.push_back(engine::GameObject::Create("decoration" + std::to_string(i), ui->transform()));
        sim->canvasGos = {engine::GameObject::Create("play", ui->transform()), engine::GameObject::Create("finish", ui->transform())};
        sim->progressBarGo = engine::GameObject::Create("progressBarGo", ui->transform());
        sim->finishGo = engine::GameObject::Create("finishGo", ui->transform());
        sim->progressText = engine::GameObject::Create("progressText", ui->transform())->AddComponent<engine::Text>();
        sim->progressTextAnim = sim->progressText->gameObject()->AddComponent<engine::Animator>();
        stepParticles = engine::GameObject::Create("stepCompleteParticles")->AddComponent<engine::ParticleSystem>();
        sim->stepCompleteParticles = stepParticles;
        engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
        auto* menu = engine::GameObject::Create("MenuManager")->AddComponent<MenuManager>();
        settingsGo = engine::GameObject::Create("settingsGo", menu->transform());
        settingsGo->SetActive(false);
        menu->settingsGo = settingsGo;
        engine.EndBuild();
    }

    // Finish screens opened so far: each pays the level's karma to a record that started with none.
    int FinishScreens() const { return LevelController::instance ? LevelController::instance->finishScreens() : 0; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    // Frames until the current cleaning step accepts painting (at most limit seconds).
    // The interstitial between steps holds the scene still while it shows (five seconds), as a
    // phone's full-screen ad does, so the next step may take that much longer to open.
    bool UntilWorkable(double limit = 10.0) {
        for (int i = 0; i < limit * 60 && !sim->canDoTask; ++i) Frames(1);
        return sim->canDoTask;
    }

    glm::vec2 GraveCentreOnScreen() const {
        return glm::vec2(cam->WorldToScreenPoint(rig.dirtyGrave->transform()->position() + glm::vec3(0, 0, -0.2f)));
    }

    std::vector<std::string> Interstitials() const {
        std::vector<std::string> found;
        const std::string key = "ShowInterstitialAd -> location = ";
        for (const auto& line : engine.log.lines) {
            auto at = line.message.find(key);
            if (at == std::string::npos || line.message.find("isShown") == std::string::npos) continue;
            std::string rest = line.message.substr(at + key.size());
            found.push_back(rest.substr(0, rest.find(',')));
        }
        return found;
    }
};
