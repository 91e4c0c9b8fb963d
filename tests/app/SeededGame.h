// A game started headless for a seeded player, in a save folder of its own, and stepped frame by
// frame as a test plays it: the record line's fields are written with the store tool first, as
// `gravecare store seed` does. The folder goes with the fixture.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <glm/glm.hpp>
#include "app/GameApp.h"
#include "app/ScriptRecord.h"

struct SeededGame {
    std::filesystem::path dir;
    std::unique_ptr<app::GameApp> game;

    // name keeps the folder apart from other tests'; record holds the fields ("playerLevel=3 ...").
    // Fails the test (and leaves game null) when the record or the start fails.
    void Start(const std::string& name, const std::string& record, app::RunOptions options = {}) {
        namespace fs = std::filesystem;
        dir = fs::temp_directory_path() / ("gravecare-" + name + "-" + std::to_string(::getpid()));
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir, ec);
        const fs::path recordFile = dir / "record.txt";
        std::ofstream(recordFile) << "# record: " << record << "\n";
        std::string error;
        ASSERT_TRUE(app::SeedRecordFromScript(recordFile.string(), dir.string(), error)) << error;
        options.saveDir = dir.string();
        options.quiet = true;
        game = std::make_unique<app::GameApp>(options);
        ASSERT_EQ(game->Start(app::GameApp::Display::Headless), "");
    }
    ~SeededGame() {
        game.reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) game->Step();
    }
    // The rendering size, in pixels.
    glm::vec2 Render() const {
        return {static_cast<float>(game->engine.screen.renderWidth), static_cast<float>(game->engine.screen.renderHeight)};
    }
};
