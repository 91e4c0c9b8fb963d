// What the game's code asks of its authored content beyond each file reading well: the build
// list's first scenes, a quiz question for every quiz a player reaches, answers for every answer
// button, a special item for every special step, and a target spot for every flower and candle a
// level's decoration steps place. Game layer; part of check-content and of every start.
#pragma once
#include <string>
#include <vector>
#include "game/cleaning/CleaningRig.h"
#include "game/state/Catalogs.h"

namespace gamescenes {

// The decoration steps (3, 4 or 5) of each way a level can play at playerLevel: step 3 when its
// lastStepIndex asks for it, then the final step, drawn between 4 and 5 past level 6.
std::vector<std::vector<int>> DecorationPlays(int lastStepIndex, int playerLevel);

// Appends one line per broken rule, as "file: entry: field: what" for the catalogues and
// "file: entry.field: what" for the build list and the level files. `levels` are the level
// files read, each with its file named as "content/levels/<name>.json".
void CheckContentRules(const std::string& contentDir, const Catalogs& catalogs,
                       const std::vector<std::string>& buildList, const std::vector<CleaningLevel>& levels,
                       std::vector<std::string>& errors);

}  // namespace gamescenes
