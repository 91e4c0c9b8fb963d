// The files the content names, read the way the game reads them: every level's model through
// the painter's position map, every picture, sound and font. Game layer; part of check-content,
// so that a missing, truncated or absurd file is named before a player meets it.
#pragma once
#include <string>
#include <vector>
#include "game/cleaning/CleaningRig.h"
#include "game/state/Catalogs.h"

namespace gamescenes {

// How far the files are read. At every start only what is cheap: the files are there, a
// picture's PNG header is whole and sane, a model reads with finite coordinates and asks for no
// more mapping work than a level load affords, a sound's header agrees with its data.
// check-content decodes every picture, maps every model and renders every font.
enum class CheckDepth { Start, Full };

// "" or what is wrong with the model at path when painted at textureSize texels a side: read and
// looked over at a start, read and mapped in full.
std::string CheckModel(const std::string& path, int textureSize, CheckDepth depth = CheckDepth::Full);

// "" or what is wrong with the PNG header of the picture at path (signature, header chunk,
// size): what a start can afford to look at.
std::string CheckPngHeader(const std::string& path);

// Appends one line per unreadable file: the level's model and pictures, every catalogue
// picture, and the sounds and fonts the game plays and draws with. At CheckDepth::Full pictures
// and fonts are decoded when the current engine has an image loader and a text renderer
// (check-content attaches them).
void CheckContentFiles(const std::string& contentDir, const Catalogs& catalogs, const std::vector<CleaningLevel>& levels,
                       CheckDepth depth, std::vector<std::string>& errors);

// Every problem of the content folder, at the given depth: the build list, the catalogues and
// the rules the game's code sets on them, the settings, the level files, and the files they name.
std::vector<std::string> CheckContent(CheckDepth depth);

}  // namespace gamescenes
