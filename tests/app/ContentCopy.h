// A copy of the game's content folder for tests that play it changed: every level file rewritten
// through editLevel, the level catalogue through editLevels (when given), everything else linked.
// The game reads it once GRAVECARE_CONTENT names it.
#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <nlohmann/json.hpp>

inline std::string ContentCopy(const std::string& tag, const std::function<void(nlohmann::json&)>& editLevel,
                               const std::function<void(nlohmann::json&)>& editLevels = {}) {
    namespace fs = std::filesystem;
    const fs::path source = GC_CONTENT_DIR;
    const fs::path root = fs::temp_directory_path() / ("gravecare-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "levels");
    fs::create_directories(root / "catalogs");
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.path().filename() != "levels" && entry.path().filename() != "catalogs")
            fs::create_symlink(entry.path(), root / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(source / "catalogs"))
        if (!editLevels || entry.path().filename() != "levels.json")
            fs::create_symlink(entry.path(), root / "catalogs" / entry.path().filename());
    if (editLevels) {
        std::ifstream in(source / "catalogs" / "levels.json");
        nlohmann::json levels = nlohmann::json::parse(in);
        editLevels(levels);
        std::ofstream(root / "catalogs" / "levels.json") << levels.dump(2);
    }
    for (const auto& entry : fs::directory_iterator(source / "levels")) {
        std::ifstream in(entry.path());
        nlohmann::json level = nlohmann::json::parse(in);
        editLevel(level);
        std::ofstream(root / "levels" / entry.path().filename()) << level.dump(2);
    }
    return root.string();
}
