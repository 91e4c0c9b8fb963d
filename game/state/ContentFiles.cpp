#include "game/state/ContentFiles.h"
#include <cstdlib>
#include <filesystem>


std::string GeneratedDir() {
    if (const char* dir = std::getenv("GRAVECARE_GENERATED"); dir && *dir) return dir;
    return GC_GENERATED_DIR;
}

std::string ContentFile(const std::string& contentDir, const std::string& relative) {
    std::string authored = contentDir + "/" + relative;
    std::error_code ec;
    if (std::filesystem::exists(authored, ec)) return authored;
    std::string generated = GeneratedDir() + "/" + relative;
    if (std::filesystem::exists(generated, ec)) return generated;
    return authored;
}

