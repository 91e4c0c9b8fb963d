// The files the content names, read the way the game reads them: every level's model through
// the painter's position map, every picture, sound and font. Game layer; part of check-content,
// so that a missing, truncated or absurd file is named before a player meets it.
#pragma once
#include <string>
#include <vector>
#include "game/cleaning/CleaningRig.h"

namespace gamescenes {

// "" or what is wrong with the model at path when painted at textureSize texels a side.
std::string CheckModel(const std::string& path, int textureSize);

// Appends one line per unreadable file: the level's model and pictures, and every sound and
// font of the content folder. Pictures and fonts are decoded when the current engine has an
// image loader and a text renderer (check-content attaches them), else only looked for.
void CheckContentFiles(const std::string& contentDir, const std::vector<CleaningLevel>& levels,
                       std::vector<std::string>& errors);

}  // namespace gamescenes
