// Fuzz target: the runner's script reader. Any text parses or is refused with a message that
// names its line and stays short; every number that passes is within a day of play.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include "app/Script.h"

namespace {

// Numbers of a block's lines are checked like any other line's; depth stays within the bound.
void CheckCommands(const std::vector<app::ScriptCommand>& commands, int depth) {
    if (depth > app::kMaxWhileDepth) std::abort();
    for (const app::ScriptCommand& c : commands) {
        for (double n : c.numbers)
            if (!(n >= 0.0 && n <= app::kMaxScriptFrames)) std::abort();
        if (!c.body.empty() && c.kind != app::ScriptCommand::Kind::While) std::abort();
        // A flick: two to kMaxFlickPoints points, each a pair of screen fractions.
        if (c.kind == app::ScriptCommand::Kind::Flick) {
            if (c.numbers.size() < 4 || c.numbers.size() % 2 != 0 || c.numbers.size() > 2 * app::kMaxFlickPoints) std::abort();
            for (double n : c.numbers)
                if (n > 1.0) std::abort();
        }
        CheckCommands(c.body, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script = app::ParseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", error);
    if (!script) {
        // "fuzz.txt:LINE: " and a message quoting at most 80 characters of the line, each at most
        // four bytes long when written as \xNN.
        if (error.rfind("fuzz.txt:", 0) != 0 || error.size() > 500) std::abort();
        return 0;
    }
    CheckCommands(script->commands, 0);
    return 0;
}
