#include "game/scenes/GameScenes.h"
#include "game/scenes/ContentFiles.h"
#include "game/scenes/DemoScene.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/PagerScene.h"
#include "game/scenes/QuizScene.h"
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/cleaning/CleaningRig.h"
#include "game/services/GameSettings.h"
#include "game/services/NorvaManager.h"
#include "game/state/ContentFiles.h"
#include "game/state/LoadBaseScene.h"
#include "game/state/SaveManager.h"

namespace gamescenes {

std::string ContentDir() {
    if (const char* dir = std::getenv("GRAVECARE_CONTENT"); dir && *dir) return dir;
    return GC_CONTENT_DIR;
}

std::string ContentPath(const std::string& relative) { return ContentFile(ContentDir(), relative); }

namespace {

// The first scene: the objects that live for the whole run, and the hand-over to build index 1.
void BuildBoot() {
    engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    engine::GameObject::Create("NorvaManager")->AddComponent<NorvaManager>();
    engine::GameObject::Create("LoadBaseScene")->AddComponent<LoadBaseScene>();
}



}  // namespace

std::string RegisterAll(engine::SceneSystem& scenes) {
    std::string error = scenes.LoadBuildList(ContentPath("build.json"));
    if (!error.empty()) return error;
    scenes.Register("Boot", BuildBoot);
    scenes.Register("Demo", BuildDemoScene);
    scenes.Register("Pager", BuildPagerScene);
    scenes.Register("Quiz", BuildQuizScene);
    // Every other scene of the build list is a level, normal or special: "Level07" plays
    // levels/level07.json, "Special02" levels/special02.json.
    for (const std::string& name : scenes.buildList) {
        if (scenes.IsRegistered(name)) continue;
        std::string file = name;
        std::transform(file.begin(), file.end(), file.begin(), [](unsigned char ch) { return std::tolower(ch); });
        if (name.rfind("Level", 0) == 0 || name.rfind("Special", 0) == 0)
            scenes.Register(name, [file] { BuildLevelScene("levels/" + file + ".json"); });
    }
    for (const std::string& name : scenes.buildList)
        if (!scenes.IsRegistered(name)) return "content/build.json: scene \"" + name + "\" has no assembly in the game";
    return "";
}

namespace {
struct CatalogCache : engine::Engine::ServiceBase {
    std::shared_ptr<const Catalogs> catalogs;
};
}  // namespace

std::shared_ptr<const Catalogs> SharedCatalogs() {
    auto& engine = engine::Engine::Current();
    auto* cache = engine.Service<CatalogCache>();
    if (!cache) cache = engine.AddService(std::make_unique<CatalogCache>());
    if (!cache->catalogs) {
        std::vector<std::string> errors;
        cache->catalogs = Catalogs::Load(ContentDir(), engine.scenes.buildList, errors);
        for (const std::string& e : errors) engine::Debug::LogError(e);
    }
    return cache->catalogs;
}

std::vector<std::string> CheckContent() {
    std::vector<std::string> errors;
    engine::SceneSystem scenes;
    if (std::string e = RegisterAll(scenes); !e.empty()) errors.push_back(e);
    Catalogs::Load(ContentDir(), scenes.buildList, errors);
    GameSettings::Load(ContentPath("settings.json"), errors);
    std::error_code ec;
    std::vector<std::string> levelFiles;
    std::filesystem::directory_iterator it(ContentPath("levels"), ec), end;
    for (; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") levelFiles.push_back(it->path().string());
    if (ec) errors.push_back("content/levels: " + ec.message());
    std::sort(levelFiles.begin(), levelFiles.end());
    std::vector<CleaningLevel> levels;
    for (const std::string& file : levelFiles) {
        CleaningLevel level;
        std::string error;
        if (!LoadCleaningLevel(file, level, error)) {
            errors.push_back(error);
            continue;
        }
        for (std::string& problem : CheckGraveLook(level, ContentDir())) errors.push_back(std::move(problem));
        // A look's grave is drawn by the build beside the content folder: its model and stone are
        // read in full where the game itself finds them.
        if (!level.look.shape.empty()) {
            const std::filesystem::path base = std::filesystem::absolute(ContentDir(), ec);
            for (std::string* file : {&level.model, &level.stone})
                *file = std::filesystem::absolute(ContentFile(ContentDir(), *file), ec).lexically_relative(base).generic_string();
        }
        levels.push_back(std::move(level));
    }
    CheckContentFiles(ContentDir(), levels, errors);
    return errors;
}

}  // namespace gamescenes
