// The first level scene as the game builds it, for a player at a chosen level, played up to one of
// its decoration steps: the cleaning steps are ended by the controller, interstitials closed, and
// the finger is pushed at world points as the player's would be.
#pragma once
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/store/MemoryStore.h"
#include "game/progression/LevelController.h"
#include "game/cleaning/SimController.h"
#include "game/scenes/LevelScene.h"
#include "game/services/NorvaManager.h"
#include "game/state/SaveManager.h"
#include "game/ui/PresentationRecord.h"
#include "publisher/NorvaAnalyticsService.h"
#include "publisher/NorvaCore.h"
#include "publisher/NorvaTestHooks.h"

struct DecorationRun : ::testing::Test {
    engine::MemoryStore store;  // outlives the engine
    engine::Engine engine;
    SimController* sim = nullptr;

    // Level 5 and 6 run flower step 3 then candle step 4; from 7 step 3 is flowers and the last is
    // candles or the special item (step 5).
    void Build(int playerLevel, int karma = 0, const std::function<void(SaveState&)>& edit = {}) {
        engine.SetStore(&store);
        engine.screen.renderWidth = 1080;
        engine.screen.renderHeight = 1920;
        engine.scenes.SetBuildList({"Boot", "Level01"});
        engine.scenes.Register("Boot", [] {
            engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
            engine::GameObject::Create("NorvaManager")->AddComponent<NorvaManager>();
        });
        engine.scenes.Register("Level01", [] { gamescenes::BuildLevelScene("levels/level01.json"); });
        engine.LoadSceneNow(0);
        Frames(1);
        SaveState& s = SaveManager::Instance->state;
        s.playerLevel = s.levelUnlocked = playerLevel;
        s.karmaPts = karma;
        if (edit) edit(s);
        SaveManager::Instance->UpdateState();
        engine.LoadSceneNow(1);
        Frames(1);
        sim = SimController::instance;
        ASSERT_NE(sim, nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    // Plays on until step's controls are open and no interstitial covers them, ending each earlier
    // step once it is open.
    void OpenStep(int step) {
        for (int guard = 0; guard < 60 * 30; ++guard) {
            norva::NorvaTestHooks::CloseAd();  // the interstitials between steps
            if (sim->currentStep == step && sim->stepUIGos[static_cast<size_t>(step)]->activeSelf() &&
                !norva::NorvaTestHooks::IsAdShown()) {
                Frames(2);  // the closed ad's overlay goes at the next frame
                return;
            }
            const bool open = sim->currentStep <= 2 ? sim->canDoTask : sim->stepUIGos[static_cast<size_t>(sim->currentStep)]->activeSelf();
            if (sim->currentStep < step && open) sim->NextStep();
            Frames(1);
        }
        FAIL() << "step " << step << " never opened; the level is at step " << sim->currentStep;
    }

    glm::vec2 OnScreen(glm::vec3 world) const { return glm::vec2(engine::Camera::main()->WorldToScreenPoint(world)); }
    void Down(glm::vec2 at) {
        engine.input.PushDown(0, at);
        Frames(1);
    }
    void Move(glm::vec2 to) {
        engine.input.PushMove(0, to);
        Frames(1);
    }
    void Up() {
        engine.input.PushUp(0, engine.input.position);
        Frames(1);
    }

    int FinishScreens() const { return LevelController::instance ? LevelController::instance->finishScreens() : 0; }

    // The custom events of the run so far: their names, in order.
    static std::vector<std::string> CustomEvents(const std::string& location) {
        std::vector<std::string> names;
        for (const auto& call : norva::NorvaAnalyticsService::Calls()) {
            if (call.call != "LogCustomEvent" || !call.params) continue;
            for (const auto& [key, value] : *call.params)
                if (auto* text = std::get_if<std::string>(&value.value); key == "location" && text && *text == location)
                    names.push_back(call.name);
        }
        return names;
    }
    // A whole-number parameter of the last custom event named name (-1000 when there is none).
    static int LastParam(const std::string& name, const std::string& key) {
        int found = -1000;
        for (const auto& call : norva::NorvaAnalyticsService::Calls())
            if (call.name == name && call.params)
                for (const auto& [k, value] : *call.params)
                    if (auto* n = std::get_if<int32_t>(&value.value); k == key && n) found = *n;
        return found;
    }
};
