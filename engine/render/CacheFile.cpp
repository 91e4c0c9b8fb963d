/*
 * Writes under a temporary name in the same folder, then renames, so the final name never shows a
 * file still being filled by `body`. On failure the temporary file is removed and an earlier file
 * stays.
 */
#include "engine/render/CacheFile.h"
#include <chrono>
#include <filesystem>
#include <unistd.h>

namespace engine {

bool WriteCacheFile(const std::string& file, const std::function<bool(std::ofstream&)>& body) {
    const std::string temporary = file + "." + std::to_string(::getpid()) + "-" +
                                  std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".part";
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        written = body(out) && static_cast<bool>(out);
    }
    std::error_code ec;
    // The block above has closed the stream, so its buffered bytes are handed over before the
    // rename.
    if (written) std::filesystem::rename(temporary, file, ec);
    if (!written || ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace engine
