// A level scene played headless for the shop's tests: a fresh save directory seeded with a record,
// the game started, frames stepped, and readers for what the player saw and heard.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>
#include "app/GameApp.h"
#include "app/ScriptRecord.h"
#include "engine/store/SqliteStore.h"
#include "game/cleaning/SimController.h"
#include "game/state/SaveHelper.h"
#include "game/state/SaveManager.h"
#include "game/ui/PresentationRecord.h"
#include "publisher/NorvaAnalyticsService.h"
#include "publisher/NorvaCore.h"
#include "publisher/NorvaStandIn.h"
#include "publisher/NorvaTestHooks.h"

struct ShopRun {
    std::string dir;
    app::RunOptions options;
    std::unique_ptr<app::GameApp> game;

    // fields: the record as an example script's first line names it ("playerLevel=3 karmaPts=200").
    explicit ShopRun(const std::string& name, const std::string& fields, const std::string& ads = "ready") {
        namespace fs = std::filesystem;
        dir = (fs::temp_directory_path() / ("gravecare-shop-" + name + "-" + std::to_string(::getpid()))).string();
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir, ec);
        std::string error;
        auto record = app::RecordFromFields(fields, error);
        EXPECT_TRUE(record) << error;
        auto opened = engine::SqliteStore::Open(dir);
        EXPECT_TRUE(opened.store) << opened.error;
        if (record && opened.store) opened.store->SetString("system", SaveHelper::Serialize(*record));
        opened.store.reset();
        options.saveDir = dir;
        options.quiet = true;
        options.adsMode = ads;
        Restart();
    }
    // The game started afresh on the same save directory, as when the player comes back.
    void Restart() {
        game.reset();
        game = std::make_unique<app::GameApp>(options);
        EXPECT_EQ(game->Start(app::GameApp::Display::Headless), "");
    }
    ~ShopRun() {
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) game->Step();
    }
    // Frames until the step is workable (its screen shown).
    bool UntilStep(int step, double limit = 12.0) {
        for (int i = 0; i < limit * 60; ++i) {
            SimController* sim = SimController::instance;
            if (sim && sim->currentStep == step && sim->canDoTask) return true;
            game->Step();
        }
        return false;
    }
    // Opens a cleaning step of a level from player level 3 (the steps before it finished at once),
    // waits out the interstitial and shows the step's screen afresh, counting from then on.
    bool OpenStep(int step) {
        for (int s = 0; s < step; ++s) {
            if (!UntilStep(s)) return false;
            if (s == 0) SimController::instance->ScrapeAutoComplete();
            else SimController::instance->BrushAutoComplete();
        }
        if (!UntilStep(step)) return false;
        for (int i = 0; i < 600 && norva::NorvaStandIn::Get().AdOnScreen(); ++i) game->Step();
        Mark();
        engine::GameObject* root = SimController::instance->stepUIGos[static_cast<size_t>(step)];
        root->SetActive(false);
        root->SetActive(true);
        return true;
    }
    engine::GameObject* Find(const std::string& path) const { return game->engine.FindByPath(path, false); }
    template <class T>
    T* Get(const std::string& path) const {
        engine::GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    static SaveState& Record() { return SaveManager::Instance->state; }
    SaveState Stored() const {
        auto opened = engine::SqliteStore::Open(dir);
        auto text = opened.store ? opened.store->GetString("system") : std::nullopt;
        if (!text) return SaveState{};
        auto state = SaveHelper::Deserialize(*text);
        return state ? *state : SaveState{};
    }
    static void Ads(const std::string& mode) { norva::NorvaTestHooks::SetAdMode(mode); }

    // Marks for counting what happens from now on.
    size_t soundMark = 0, popupMark = 0, eventMark = 0, requestMark = 0;
    void Mark() {
        soundMark = PresentationRecord::Sounds().size();
        popupMark = PresentationRecord::Popups().size();
        eventMark = norva::NorvaAnalyticsService::Calls().size();
        requestMark = norva::NorvaTestHooks::AdRequests().size();
    }
    static std::vector<std::string> Tail(const std::vector<std::string>& all, size_t from) {
        return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
    }
    std::vector<std::string> Sounds() const { return Tail(PresentationRecord::Sounds(), soundMark); }
    std::vector<std::string> Popups() const { return Tail(PresentationRecord::Popups(), popupMark); }
    // Custom events since the mark, each as "name location adReady" (adReady -1 when absent).
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        const auto& calls = norva::NorvaAnalyticsService::Calls();
        for (size_t i = eventMark; i < calls.size(); ++i) {
            if (calls[i].call != "LogCustomEvent") continue;
            std::string line = calls[i].name;
            if (calls[i].params)
                for (const auto& [key, value] : *calls[i].params)
                    if (key == "location" || key == "adReady") {
                        line += ' ';  // appended apart: GCC 12 warns falsely on " " + string at -O2
                        line += Plain(value);
                    }
            out.push_back(line);
        }
        return out;
    }
    static std::string Plain(const norva::AnalyticsValue& v) {
        if (auto* i = std::get_if<int32_t>(&v.value)) return std::to_string(*i);
        if (auto* t = std::get_if<std::string>(&v.value)) return *t;
        return "?";
    }
    static int Count(const std::vector<std::string>& list, const std::string& what) {
        return static_cast<int>(std::count(list.begin(), list.end(), what));
    }
    int RewardedRequests() const {
        const auto& all = norva::NorvaTestHooks::AdRequests();
        int n = 0;
        for (size_t i = requestMark; i < all.size(); ++i) n += all[i].kind == "rewarded";
        return n;
    }
};
