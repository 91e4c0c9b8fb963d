// Scene assembly: registers a builder for every scene of the build list, which creates the
// scene's objects as a scene editor would have saved them. Game layer. Objects that carry a
// behaviour are named after its class, so scripts and tests find them by path.
#pragma once
#include <string>
#include "engine/scene/SceneManager.h"

namespace gamescenes {

// The content folder: GRAVECARE_CONTENT when set, else the one of the source tree.
std::string ContentDir();
std::string ContentPath(const std::string& relative);

// Reads content/build.json and registers every scene's builder. Returns "" or the first error.
std::string RegisterAll(engine::SceneSystem& scenes);

}  // namespace gamescenes
