// `gravecare check-content`: the game's own content folder passes every check (the build list,
// the catalogues, the settings, the level files and every file they need), and a copy with
// damaged files has each one named, without the check itself failing on them.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include "engine/core/Engine.h"
#include "engine/platform/Backend.h"
#include "game/scenes/GameScenes.h"

namespace fs = std::filesystem;

namespace {

// A copy of the content folder that the game reads instead of its own while the test runs.
struct ContentCopy {
    fs::path dir = fs::temp_directory_path() / ("gravecare-content-" + std::to_string(::getpid()));
    ContentCopy() {
        fs::remove_all(dir);
        fs::copy(GC_SOURCE_DIR "/content", dir, fs::copy_options::recursive);
        ::setenv("GRAVECARE_CONTENT", dir.c_str(), 1);
    }
    ~ContentCopy() {
        ::unsetenv("GRAVECARE_CONTENT");
        fs::remove_all(dir);
    }
    void CutShort(const std::string& relative, uintmax_t keep) { fs::resize_file(dir / relative, keep); }
    void Append(const std::string& relative, const std::string& text) {
        std::ofstream(dir / relative, std::ios::app) << text;
    }
    void Replace(const std::string& relative, const std::string& from, const std::string& to) {
        std::ifstream in(dir / relative);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        text.replace(text.find(from), from.size(), to);
        std::ofstream(dir / relative, std::ios::trunc) << text;
    }
};

bool Names(const std::vector<std::string>& errors, const std::string& part) {
    for (const std::string& e : errors)
        if (e.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(CheckContent, TheGamesContentHasNoProblems) {
    engine::Engine engine;
    auto backend = engine::MakeHeadlessBackend();
    std::string error;
    ASSERT_TRUE(backend->Init(engine, error)) << error;
    auto errors = gamescenes::CheckContent();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(CheckContent, NamesEveryMissingTruncatedOrAbsurdFile) {
    engine::Engine engine;
    auto backend = engine::MakeHeadlessBackend();
    std::string error;
    ASSERT_TRUE(backend->Init(engine, error)) << error;
    ContentCopy content;
    content.CutShort("art/grave/stone_clean.png", 400);
    content.CutShort("sounds/error.wav", 2000);
    content.CutShort("fonts/DejaVuSans-Bold.ttf", 0);
    content.Append("models/grave.obj", "v 0 0 1e30\n");
    // A name longer than the file system allows, and a loop of links: content errors, not an abort.
    content.Replace("catalogs/levels.json", "art/levels/level_normal.png", "art/" + std::string(300, 'n') + ".png");
    fs::create_directory_symlink("loop", content.dir / "art/loop");
    content.Replace("catalogs/levels.json", "art/levels/level_locked.png", "art/loop/loop/x.png");

    const auto errors = gamescenes::CheckContent();
    std::string all;
    for (const std::string& e : errors) all += e + "\n";
    EXPECT_TRUE(Names(errors, "grave.stone: \"art/grave/stone_clean.png\" cannot be read as a picture")) << all;
    EXPECT_TRUE(Names(errors, "sounds/error.wav: truncated")) << all;
    EXPECT_TRUE(Names(errors, "DejaVuSans-Bold.ttf: cannot be read as a font")) << all;
    EXPECT_TRUE(Names(errors, "grave.model:")) << all;
    EXPECT_TRUE(Names(errors, "grave.obj:")) << all;
    EXPECT_TRUE(Names(errors, std::string(300, 'n') + ".png\" does not exist")) << all;
    EXPECT_TRUE(Names(errors, "art/loop/loop/x.png\" does not exist")) << all;
}
