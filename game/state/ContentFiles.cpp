/*
 * Looks up a content path among the authored files first and the generated ones second, and reads
 * a whole file into a string.
 */
#include "game/state/ContentFiles.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>


std::string GeneratedDir() {
    // A variable set to nothing counts as unset.
    if (const char* dir = std::getenv("GRAVECARE_GENERATED"); dir && *dir) return dir;
    return GC_GENERATED_DIR;
}

std::string ContentFile(const std::string& contentDir, const std::string& relative) {
    std::string authored = contentDir + "/" + relative;
    // With an error code passed, a failed check does not throw and counts as absent.
    std::error_code ec;
    if (std::filesystem::exists(authored, ec)) return authored;
    std::string generated = GeneratedDir() + "/" + relative;
    if (std::filesystem::exists(generated, ec)) return generated;
    return authored;
}


bool ReadContentText(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream whole;
    whole << in.rdbuf();
    text = whole.str();
    return true;
}
