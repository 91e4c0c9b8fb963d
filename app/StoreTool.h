// `gravecare store ...`: reads and repairs a player's store from the command line. App layer.
// get prints the stored text exactly (no added newline), so `get` then `set` round-trips.
#pragma once
#include <iosfwd>
#include <string>

namespace app {

// Returns the process exit code: 0 done, 1 not found or not written, 2 bad use.
int RunStoreTool(const std::string& saveDir, const std::string& action, const std::string& key,
                 const std::string& file, std::ostream& out, std::ostream& err);

}  // namespace app
