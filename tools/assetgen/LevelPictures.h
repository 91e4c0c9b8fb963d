// The level-select menu's picture of each normal level: the level's own grave (its shape and
// stone, seen from where the player stands) before its own backdrop, in the menu's frame.
// Content tool layer. The levels are read from the content folder the build draws for, so a
// level given a new look gets a new picture with the next build.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/GraveMesh.h"

namespace assetgen {

// What a normal level shows, as its level file says (the catalogue's normalLevels, in order).
struct LevelLook {
  std::string scene;     // "Level07"
  std::string shape;     // empty: the level's own model, the standard grave
  std::string stone;     // the look's stone, or the level's own stone picture without a look
  std::string backdrop;  // relative to the content folder
};

// The normal levels' looks; a file that cannot be read is an error and is left out.
std::vector<LevelLook> ReadLevelLooks(const std::filesystem::path& contentDir, std::vector<std::string>& errors);

// Where a level's menu picture goes, relative to the folder the graves are drawn into.
std::string LevelPicturePath(const LevelLook& level);

// The menu picture: 256x256 with a clear margin, like the other level-select pictures.
Canvas DrawLevelPicture(const GraveMesh& mesh, const Canvas& stone, const Canvas& backdrop);

}  // namespace assetgen
