// Scenes: the build list, scene builders, loads by index or name. Engine scene layer.
// A scene is assembled by a builder function registered under its name (the game's scene
// assembly plays the part of a scene editor). A load replaces every object except those that
// survive loads; one requested during a frame takes effect at the end of that frame, or of a
// later one while readyToLoad holds it back (the game shows that it waits, and may give it up).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Scene {
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return buildIndex >= 0; }
};

class SceneSystem {
public:
    using Builder = std::function<void()>;

    void SetBuildList(std::vector<std::string> names) { buildList = std::move(names); }
    // Reads {"scenes": ["Boot", "Level01", ...]}; returns an error message, or "" when fine.
    std::string LoadBuildList(const std::string& path);
    void Register(const std::string& name, Builder builder);
    bool IsRegistered(const std::string& name) const;
    int IndexOf(const std::string& name) const;

    std::vector<std::string> buildList;
    Scene activeScene;
    std::vector<std::string> loadedHistory;  // every scene loaded, in order
    std::vector<std::function<void(const Scene&)>> sceneLoadedListeners;
    // Told when the old scene's objects are gone and before the next scene builds: the moment
    // to free what only the old scene used, so the two never take memory at once.
    std::vector<std::function<void()>> sceneUnloadedListeners;
    // Asked at the end of each frame while a load is pending: false keeps the current scene
    // running and asks again the next frame (the browser is still fetching the level's grave).
    // Unset: a load always goes ahead.
    std::function<bool(const std::string& name)> readyToLoad;
    // Asked while a load is held back: true when the scene's files cannot come now (the browser
    // has no network and never had them). Unset: they are always on their way.
    std::function<bool(const std::string& name)> cannotLoad;

    // The scene whose load readyToLoad held back at the end of the last frame, or "" when none is.
    const std::string& HeldLoad() const { return heldLoad; }
    // The held load's files cannot come now (cannotLoad), so the player should be told.
    bool HeldLoadCannotCome() const { return !heldLoad.empty() && cannotLoad && cannotLoad(heldLoad); }
    // Gives the held load up: the current scene stays, and nothing loads until asked again.
    void CancelHeldLoad();

private:
    friend class Engine;
    friend struct SceneManager;
    std::vector<std::pair<std::string, Builder>> builders;
    std::optional<int> pendingIndex;
    std::string heldLoad;
};

struct SceneManager {
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    static Scene GetActiveScene();
    static int sceneCountInBuildSettings();
    // The load held back for its files (SceneSystem::HeldLoad), whether they cannot come, and
    // giving it up.
    static std::string HeldLoad();
    static bool HeldLoadCannotCome();
    static void CancelHeldLoad();
};

}  // namespace engine
