#include "game/scenes/GameScenes.h"
#include <cstdlib>
#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/state/LoadBaseScene.h"
#include "game/state/SaveManager.h"

namespace gamescenes {

std::string ContentDir() {
    if (const char* dir = std::getenv("GRAVECARE_CONTENT"); dir && *dir) return dir;
    return GC_CONTENT_DIR;
}

std::string ContentPath(const std::string& relative) { return ContentDir() + "/" + relative; }

namespace {

// The first scene: the objects that live for the whole run, and the hand-over to build index 1.
void BuildBoot() {
    engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    engine::GameObject::Create("LoadBaseScene")->AddComponent<LoadBaseScene>();
}

// The first level scene until the cleaning rig is assembled here.
class LevelPlaceholder : public engine::Behaviour {
public:
    void Start() override {
        engine::Debug::Log("Level01:: ready for player level " +
                           std::to_string(SaveManager::Instance ? SaveManager::Instance->state.playerLevel : 0));
    }
};

void BuildLevel01() { engine::GameObject::Create("LevelPlaceholder")->AddComponent<LevelPlaceholder>(); }

}  // namespace

std::string RegisterAll(engine::SceneSystem& scenes) {
    std::string error = scenes.LoadBuildList(ContentPath("build.json"));
    if (!error.empty()) return error;
    scenes.Register("Boot", BuildBoot);
    scenes.Register("Level01", BuildLevel01);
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
    return errors;
}

}  // namespace gamescenes
