// Scene assembly: registers a builder for every scene of the build list, which creates the
// scene's objects as a scene editor would have saved them. Game layer. Objects that carry a
// behaviour are named after its class, so scripts and tests find them by path.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "engine/scene/SceneManager.h"
#include "game/state/Catalogs.h"

namespace gamescenes {

// The content folder: GRAVECARE_CONTENT when set, else the one of the source tree.
std::string ContentDir();
std::string ContentPath(const std::string& relative);

// The scenes the game assembles by name: the first scene (build index 0), which hands over to
// build index 1, and the quiz.
constexpr const char* kFirstScene = "Boot";
constexpr const char* kQuizScene = "Quiz";
// The level file a scene of the build list plays, relative to the content folder: "Level07"
// plays levels/level07.json, "Special02" levels/special02.json; "" for a scene that is no level.
std::string LevelFileOf(const std::string& sceneName);

// Reads content/build.json and registers every scene's builder. Returns "" or the first error.
std::string RegisterAll(engine::SceneSystem& scenes);

// The catalogues of this run, read on first use and shared by every scene; problems in them
// are logged as errors once.
std::shared_ptr<const Catalogs> SharedCatalogs();

}  // namespace gamescenes
