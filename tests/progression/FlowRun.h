// The level flow in the game's own scenes: a game started on a named record with no drawing, the
// saved level's scene up, and helpers that read what the run's report shows (log lines, events,
// sounds, popups, ad requests, scenes loaded).
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include <nlohmann/json.hpp>
#include "app/GameApp.h"
#include "app/Report.h"
#include "app/ScriptRecord.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/cleaning/SimController.h"
#include "game/state/SaveManager.h"
#include "tests/app/ContentCopy.h"

struct FlowRun : ::testing::Test {
    std::unique_ptr<app::GameApp> game;

    // The game's content with every grave's texture made small: the level flow does not depend on
    // it, and a scene load then takes a fraction of the time. Made once per test process.
    static const std::string& SmallContent() {
        // The flow's cases are told on a season of eight levels and three special levels (the
        // menu's pages, the last level, the bar's special levels coming round): the copy's
        // level catalogue keeps the game's first eight and first three.
        static const std::string dir = ContentCopy(
            "flow-content", [](nlohmann::json& level) { level["grave"]["textureSize"] = 64; },
            [](nlohmann::json& levels) {
                levels["normalLevels"].erase(levels["normalLevels"].begin() + 8, levels["normalLevels"].end());
                levels["bonusLevels"].erase(levels["bonusLevels"].begin() + 3, levels["bonusLevels"].end());
            });
        return dir;
    }
    void TearDown() override {
        game.reset();
        ::unsetenv("GRAVECARE_CONTENT");
    }

    // Starts on the record that `fields` names (as a script's "# record:" line) with the ad network
    // answering `ads`, and runs until the saved level's scene has its first frames.
    // With Display::Headless the pictures are read too, for what the screens show.
    void Start(const std::string& fields, const std::string& ads = "none",
               app::GameApp::Display display = app::GameApp::Display::None) {
        namespace fs = std::filesystem;
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string safe = name;
        for (char& ch : safe)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '-';
        const fs::path dir = fs::temp_directory_path() / ("gravecare-flow-" + safe + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path script = dir / "record.txt";
        std::ofstream(script) << "# record: " << fields << "\n";
        std::string error;
        ASSERT_TRUE(app::SeedRecordFromScript(script.string(), dir.string(), error)) << error;
        app::RunOptions options;
        options.saveDir = dir.string();
        options.quiet = true;
        options.adsMode = ads;
        ::setenv("GRAVECARE_CONTENT", SmallContent().c_str(), 1);
        game.reset();
        game = std::make_unique<app::GameApp>(options);
        ASSERT_EQ(game->Start(display), "");
        Frames(8);
    }

    // The step controller's end of the level: the clean grave, the finish interface, the finish screen.
    void FinishLevel() {
        SimController* sim = SimController::instance;
        ASSERT_TRUE(sim);
        sim->StartCoroutine(sim->Finish());
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->Step();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    SaveState& Record() const { return SaveManager::Instance->state; }
    std::string Scene() const { return engine::SceneManager::GetActiveScene().name; }
    nlohmann::ordered_json Report() const { return app::BuildReport(game->engine); }
    bool Active(const std::string& path) const { return engine::GameObject::Find(path) != nullptr; }

    // Log lines that begin with prefix, in order.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& line : game->engine.log.lines)
            if (line.message.rfind(prefix, 0) == 0) found.push_back(line.message);
        return found;
    }
    // The analytics calls as "call" or "call name", in order; only custom events at location when given.
    std::vector<std::string> Events(const std::string& location = "") const {
        std::vector<std::string> found;
        const nlohmann::ordered_json report = Report();
        for (auto& e : report["events"]) {
            const std::string call = e["call"];
            if (call != "LogCustomEvent") {
                if (location.empty()) found.push_back(call + " " + std::to_string(e["id"].get<int>()));
                continue;
            }
            if (!location.empty() && !(e["params"].contains("location") && e["params"]["location"] == location))
                continue;
            found.push_back(e["name"].get<std::string>());
        }
        return found;
    }
    // The custom event's parameters the last time it was logged (null when never).
    nlohmann::ordered_json LastParams(const std::string& name) const {
        nlohmann::ordered_json found;
        const nlohmann::ordered_json report = Report();
        for (auto& e : report["events"])
            if (e["call"] == "LogCustomEvent" && e["name"] == name) found = e["params"];
        return found;
    }
    std::vector<std::string> List(const char* key) const {
        std::vector<std::string> found;
        const nlohmann::ordered_json report = Report();
        for (auto& item : report[key]) found.push_back(item.is_string() ? item.get<std::string>() : item["location"].get<std::string>());
        return found;
    }
    int Count(const std::vector<std::string>& list, const std::string& item) const {
        return static_cast<int>(std::count(list.begin(), list.end(), item));
    }
};
