/*
 * Maps the scene names of the build list to the code that builds each scene, and finds the content
 * they read. RegisterAll loads the list, registers the fixed names, then treats what remains as
 * levels. SharedCatalogs hands the build list to the catalogue loader, so its first call has to
 * come after RegisterAll.
 */
#include "game/scenes/GameScenes.h"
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
#include "game/state/RecordBounds.h"
#include "game/state/SaveManager.h"

namespace gamescenes {

// A variable that is set but empty counts as unset.
std::string ContentDir() {
    if (const char* dir = std::getenv("GRAVECARE_CONTENT"); dir && *dir) return dir;
    return GC_CONTENT_DIR;
}

std::string ContentPath(const std::string& relative) { return ContentFile(ContentDir(), relative); }

std::string LevelFileOf(const std::string& sceneName) {
    // Searching backwards from position 0 can match only at the start, so this is a case-sensitive
    // prefix test: "MyLevel1" and "level07" both give "".
    if (sceneName.rfind("Level", 0) != 0 && sceneName.rfind("Special", 0) != 0) return "";
    std::string file = sceneName;
    // The unsigned char matters: tolower is undefined for negative values, which a plain char may
    // hold.
    std::transform(file.begin(), file.end(), file.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return "levels/" + file + ".json";
}

namespace {

// The first scene: the objects that live for the whole run, and the hand-over to build index 1.
void BuildBoot() {
    SaveManager* save = engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    // A record the content cannot play starts at the nearest state it can.
    save->bounds = [] { return RecordBounds::Of(*SharedCatalogs()); };
    engine::GameObject::Create("NorvaManager")->AddComponent<NorvaManager>();
    engine::GameObject::Create("LoadBaseScene")->AddComponent<LoadBaseScene>();
}



}  // namespace

std::string RegisterAll(engine::SceneSystem& scenes) {
    std::string error = scenes.LoadBuildList(ContentPath("build.json"));
    if (!error.empty()) return error;
    scenes.Register(kFirstScene, BuildBoot);
    scenes.Register("Demo", BuildDemoScene);
    scenes.Register("Pager", BuildPagerScene);
    scenes.Register(kQuizScene, BuildQuizScene);
    // Every other scene of the build list is a level, normal or special.
    for (const std::string& name : scenes.buildList) {
        // Names registered above keep their own builders, and a name listed twice is registered
        // once.
        if (scenes.IsRegistered(name)) continue;
        if (std::string file = LevelFileOf(name); !file.empty())
            scenes.Register(name, [file] { BuildLevelScene(file); });
    }
    // Catches names that are neither fixed nor levels. A level's file is not opened here, so a
    // missing one shows up only when its scene is built.
    for (const std::string& name : scenes.buildList)
        if (!scenes.IsRegistered(name)) return "content/build.json: scene \"" + name + "\" has no assembly in the game";
    return "";
}

namespace {
// Kept as an engine service, so the catalogues belong to the current engine.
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

}  // namespace gamescenes
