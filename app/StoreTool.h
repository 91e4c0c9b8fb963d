// `gravecare store ...`: reads and repairs a player's store from the command line. App layer.
// get prints the stored text exactly (no added newline), so `get` then `set` round-trips.
// get and keys open the store read-only, so a store that is locked by a running (or crashed)
// game, or lies in a read-only folder, can still be read and rescued.
// set stores only a regular file read to its end, and under "system" only a text the game can
// read as its record (unless forced), so a slip of the hand cannot cost a player the progress.
#pragma once
#include <iosfwd>
#include <string>

namespace app {

// Returns the process exit code: 0 done, 1 not found, not read or not written, 2 bad use.
// force: set stores a "system" text even when it does not read as a player record.
int RunStoreTool(const std::string& saveDir, const std::string& action, const std::string& key,
                 const std::string& file, std::ostream& out, std::ostream& err, bool force = false);

}  // namespace app
