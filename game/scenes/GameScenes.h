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

// Reads content/build.json and registers every scene's builder. Returns "" or the first error.
std::string RegisterAll(engine::SceneSystem& scenes);

// The catalogues of this run, read on first use and shared by every scene; problems in them
// are logged as errors once.
std::shared_ptr<const Catalogs> SharedCatalogs();

// Every problem of the content folder: the build list, the catalogues, the settings, the level
// files, and every model, picture, sound and font they need (read in full where the current
// engine can decode them). Empty when all is well.
std::vector<std::string> CheckContent();

}  // namespace gamescenes
