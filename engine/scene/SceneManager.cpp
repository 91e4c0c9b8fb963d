/*
 * Keeps the list of loadable scene names and the builder functions registered under them, and
 * turns load requests into build indices handed to the engine. The static calls go through
 * Engine::Current(), so they need a current engine and share its one SceneSystem. Nothing is
 * loaded here: a request is only passed on. Instantiate uses the same engine to wrap a template's
 * recipe in a build bracket.
 */
#include "engine/scene/SceneManager.h"
#include <fstream>
#include <nlohmann/json.hpp>
#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Prefab.h"

namespace engine {

// Names gather in a local list that replaces buildList only once every entry has passed, so a
// failed read leaves the earlier list in force.
std::string SceneSystem::LoadBuildList(const std::string& path) {
    std::ifstream in(path);
    if (!in) return path + ": cannot be opened";
    // With exceptions turned off, malformed text comes back as a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return path + ": not valid JSON";
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        return path + ": field \"scenes\" must be a list of scene names";
    std::vector<std::string> names;
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
        const auto& entry = doc["scenes"][i];
        if (!entry.is_string() || entry.get<std::string>().empty())
            return path + ": scenes[" + std::to_string(i) + "] must be a non-empty scene name";
        names.push_back(entry.get<std::string>());
    }
    if (names.empty()) return path + ": field \"scenes\" is empty";
    buildList = std::move(names);
    return "";
}

void SceneSystem::Register(const std::string& name, Builder builder) {
    for (auto& [n, b] : builders)
        if (n == name) {
            // A name keeps a single builder; registering it again replaces the earlier one in
            // place.
            b = std::move(builder);
            return;
        }
    builders.emplace_back(name, std::move(builder));
}

bool SceneSystem::IsRegistered(const std::string& name) const {
    for (auto& [n, b] : builders)
        if (n == name) return true;
    return false;
}

// The position is the build index. A name listed twice gives its first position, an unlisted one
// -1.
int SceneSystem::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < buildList.size(); ++i)
        if (buildList[i] == name) return static_cast<int>(i);
    return -1;
}

void SceneSystem::CancelHeldLoad() {
    pendingIndex.reset();
    heldLoad.clear();
}

void SceneManager::LoadScene(int buildIndex) { Engine::Current().RequestSceneLoad(buildIndex); }

void SceneManager::LoadScene(const std::string& name) {
    auto& scenes = Engine::Current().scenes;
    int index = scenes.IndexOf(name);
    if (index < 0) {
        Debug::LogError("SceneManager:: scene \"" + name + "\" is not in the build list");
        return;
    }
    Engine::Current().RequestSceneLoad(index);
}

Scene SceneManager::GetActiveScene() { return Engine::Current().scenes.activeScene; }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Engine::Current().scenes.buildList.size()); }
std::string SceneManager::HeldLoad() { return Engine::Current().scenes.HeldLoad(); }
bool SceneManager::HeldLoadCannotCome() { return Engine::Current().scenes.HeldLoadCannotCome(); }
void SceneManager::CancelHeldLoad() { Engine::Current().scenes.CancelHeldLoad(); }

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab) {
        Debug::LogError("Instantiate:: the template object \"" + prefab.name + "\" has no recipe");
        return nullptr;
    }
    Engine& engine = Engine::Current();
    // The recipe must run between BeginBuild and EndBuild, which hold notifications back until the
    // copy is complete.
    engine.BeginBuild();
    GameObject* made = prefab.build(parent);
    engine.EndBuild();
    return made;
}

}  // namespace engine
