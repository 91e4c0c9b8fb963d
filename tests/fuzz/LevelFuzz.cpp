// Fuzz target: the level file reader. Any text reads as a level or is refused with a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include "game/cleaning/CleaningRig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CleaningLevel level;
    std::string error;
    const bool read = ParseCleaningLevel(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", level, error);
    if (!read && error.empty()) std::abort();  // a refusal always says why
    return 0;
}
