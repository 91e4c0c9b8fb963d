// The starting record an example or test script names on its first line:
//   # record: playerLevel=7 levelUnlocked=7 karmaPts=2000 scrapeUnlocked=1,1,0
// App layer. Fields are the record's own names; an array's values replace its first entries and the
// rest keep their defaults. The record starts as a returning player's (firstTime false) unless the
// line says otherwise, so the start-up does not take it for a new player.
#pragma once
#include <optional>
#include <string>
#include "game/state/SaveState.h"

namespace app {

// The fields text after "# record:" on the script text's first line, or nothing when it names none.
std::optional<std::string> RecordLineOf(const std::string& scriptText);
// The record those fields describe; nothing with `error` naming the bad field or value.
std::optional<SaveState> RecordFromFields(const std::string& fields, std::string& error);
// Writes the record that the script's first line names into the save directory's store under
// "system", through the store tool. A script naming none leaves the store alone. False with `error`.
bool SeedRecordFromScript(const std::string& scriptPath, const std::string& saveDir, std::string& error);
// The same for a script's text (where: the name error messages give the script).
bool SeedRecordFromText(const std::string& scriptText, const std::string& where, const std::string& saveDir,
                        std::string& error);

}  // namespace app
