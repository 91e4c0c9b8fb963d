// Fuzz target: the runner's script reader. Any text parses or is refused with a message that
// names its line and stays short; every number that passes is within a day of play.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script = app::ParseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", error);
    if (!script) {
        // "fuzz.txt:LINE: " and a message quoting at most 80 characters of the line, each at most
        // four bytes long when written as \xNN.
        if (error.rfind("fuzz.txt:", 0) != 0 || error.size() > 500) std::abort();
        return 0;
    }
    for (const app::ScriptCommand& c : script->commands)
        for (double n : c.numbers)
            if (!(n >= 0.0 && n <= app::kMaxScriptFrames)) std::abort();
    return 0;
}
