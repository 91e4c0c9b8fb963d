// Plays one of the repository's example scripts the way a person would: the record its first line
// names is seeded with the store tool into a fresh save directory, then the script runs headless and
// the run's report comes back. Screenshot lines are skipped (they are for people).
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include "app/GameApp.h"
#include "app/Report.h"
#include "app/Script.h"
#include "app/ScriptRecord.h"

// scriptPath is relative to the source folder ("scripts/examples/clean-level-1.txt"); name keeps the
// save directory apart from other tests'. On a stop, *failure says why (runner message or set-up).
// saveDir, when given, receives the save directory, left in place for a look at the store.
inline nlohmann::ordered_json RunExample(const std::string& scriptPath, const std::string& name, std::string* failure,
                                         const std::string& ads = "ready", std::string* saveDir = nullptr) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("gravecare-example-" + name + "-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    std::string error;
    if (saveDir) *saveDir = dir.string();
    const std::string path = std::string(GC_SOURCE_DIR) + "/" + scriptPath;
    if (!app::SeedRecordFromScript(path, dir.string(), error)) {
        if (failure) *failure = "seeding the record: " + error;
        return {};
    }
    auto script = app::LoadScript(path, error);
    if (!script) {
        if (failure) *failure = error;
        return {};
    }
    std::erase_if(script->commands, [](const app::ScriptCommand& c) { return c.kind == app::ScriptCommand::Kind::Shot; });
    app::RunOptions options;
    options.saveDir = dir.string();
    options.quiet = true;
    options.adsMode = ads;
    app::GameApp game(options);
    if (std::string started = game.Start(app::GameApp::Display::Headless); !started.empty()) {
        if (failure) *failure = started;
        return {};
    }
    std::string stopped = game.RunScript(*script);
    if (failure) *failure = stopped;
    return app::BuildReport(game.engine);
}
