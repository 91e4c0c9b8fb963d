// Fuzz target: the catalogue reader. The input replaces one of the five catalogue files (its
// first byte picks which) in a copy of the content folder whose pictures are the game's own;
// whatever it holds, the reader lists problems and never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <cstdlib>
#include <unistd.h>
#include "game/state/Catalogs.h"
#include "game/state/ContentFiles.h"

namespace {
const char* const kFiles[] = {"tools.json", "decorations.json", "specialItems.json", "quiz.json", "levels.json"};

// Made once a run: catalogs/ copied, art/ and the drawn pictures linked to the game's own.
const std::string& ContentCopy() {
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        // The process's number at a fixed width: the folder's name is as long in every run, so
        // the paths built from it take the same turns and a run from a seed repeats exactly
        // (robustness.sh puts it under /tmp).
        char pid[16];
        std::snprintf(pid, sizeof pid, "%010d", static_cast<int>(::getpid()));
        const fs::path root = fs::temp_directory_path() / ("gravecare-fuzz-catalog-" + std::string(pid));
        std::error_code ec;
        fs::remove_all(root, ec);
        fs::create_directories(root / "catalogs", ec);
        for (const char* file : kFiles)
            fs::copy_file(fs::path(GC_CONTENT_DIR) / "catalogs" / file, root / "catalogs" / file, ec);
        fs::create_directory_symlink(fs::path(GC_CONTENT_DIR) / "art", root / "art", ec);
        // The build's drawn pictures are looked for under this folder too, so no path a run
        // builds depends on where the checkout lies.
        fs::create_directory_symlink(GeneratedDir(), root / "generated", ec);
        ::setenv("GRAVECARE_GENERATED", (root / "generated").c_str(), 1);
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
