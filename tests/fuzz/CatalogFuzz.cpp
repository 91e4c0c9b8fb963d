// Fuzz target: the catalogue reader. The input replaces one of the five catalogue files (its
// first byte picks which) in a copy of the content folder whose pictures are the game's own;
// whatever it holds, the reader lists problems and never crashes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include "game/state/Catalogs.h"

namespace {
const char* const kFiles[] = {"tools.json", "decorations.json", "specialItems.json", "quiz.json", "levels.json"};

// Made once a run: catalogs/ copied, art/ linked to the game's own.
const std::string& ContentCopy() {
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        const fs::path root = fs::temp_directory_path() / ("gravecare-fuzz-catalog-" + std::to_string(::getpid()));
        std::error_code ec;
        fs::remove_all(root, ec);
        fs::create_directories(root / "catalogs", ec);
        for (const char* file : kFiles)
            fs::copy_file(fs::path(GC_CONTENT_DIR) / "catalogs" / file, root / "catalogs" / file, ec);
        fs::create_directory_symlink(fs::path(GC_CONTENT_DIR) / "art", root / "art", ec);
        return root.string();
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string& dir = ContentCopy();
    const std::string file = dir + "/catalogs/" + kFiles[data[0] % 5];
    std::string original;
    {
        std::ifstream in(file, std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data + 1),
                                                                  static_cast<std::streamsize>(size - 1));
    std::vector<std::string> errors;
    Catalogs::Load(dir, {"Boot", "Level01", "Level02", "Quiz"}, errors);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
    return 0;
}
