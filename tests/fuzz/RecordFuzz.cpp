// Fuzz target: the player record reader. Any text either reads as a record or is refused (never a
// crash), and a record that reads comes back the same after a write and a read: the stored form
// is the whole record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include "game/state/SaveHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    std::optional<SaveState> read = SaveHelper::Deserialize(text, &why);
    if (!read) return 0;
    const std::string written = SaveHelper::Serialize(*read);
    std::optional<SaveState> again = SaveHelper::Deserialize(written, &why);
    if (!again || !(*again == *read) || SaveHelper::Serialize(*again) != written) std::abort();
    return 0;
}
