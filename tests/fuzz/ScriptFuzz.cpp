// Fuzz target: the runner's script reader. Any text parses or is refused with a message that
// names its line and stays short; every script that passes keeps what the reader promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include "app/Script.h"
#include "tests/fuzz/ScriptPromises.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script = app::ParseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", error);
    if (!script) {
        // "fuzz.txt:LINE: " and a message quoting at most 80 characters of the line, each at most
        // four bytes long when written as \xNN.
        if (error.rfind("fuzz.txt:", 0) != 0 || error.size() > 500) std::abort();
        return 0;
    }
    // Every accepted script keeps the reader's promises.
    if (!app::BrokenScriptPromise(*script).empty()) std::abort();
    return 0;
}
