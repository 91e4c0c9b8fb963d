#include "game/scenes/ContentFiles.h"
#include <algorithm>
#include <filesystem>
#include <system_error>
#include "engine/audio/WavInfo.h"
#include "engine/core/Engine.h"
#include "engine/paint/PositionMap.h"
#include "engine/render/ObjLoader.h"
#include "engine/render/TextRenderer.h"

namespace gamescenes {

namespace {

// The files of one content folder with the given extension, in name order; a folder that cannot
// be listed is an error of its own.
std::vector<std::string> FilesIn(const std::string& dir, const std::string& extension, std::vector<std::string>& errors) {
    std::vector<std::string> files;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec))
        if (it->path().extension() == extension) files.push_back(it->path().string());
    if (ec) errors.push_back(dir + ": cannot be listed (" + ec.message() + ")");
    std::sort(files.begin(), files.end());
    return files;
}

void CheckPicture(const std::string& contentDir, const std::string& levelFile, const char* field,
                  const std::string& relative, std::vector<std::string>& errors) {
    if (relative.empty()) return;
    const std::string full = contentDir + "/" + relative;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) {
        errors.push_back(levelFile + ": " + field + ": \"" + relative + "\" does not exist" +
                         (ec && ec != std::errc::no_such_file_or_directory ? " (" + ec.message() + ")" : ""));
        return;
    }
    auto* loader = engine::Engine::HasCurrent() ? engine::Engine::Current().Service<engine::ImageLoader>() : nullptr;
    if (loader && !loader->Load(full))
        errors.push_back(levelFile + ": " + field + ": \"" + relative + "\" cannot be read as a picture");
}

}  // namespace

std::string CheckModel(const std::string& path, int textureSize) {
    std::string error;
    engine::MeshPtr mesh = engine::LoadObj(path, error);
    if (!mesh) return error;
    engine::PositionMap map(*mesh, textureSize, textureSize);
    if (!map.error().empty()) return path + ": " + map.error();
    return "";
}

void CheckContentFiles(const std::string& contentDir, const std::vector<CleaningLevel>& levels,
                       std::vector<std::string>& errors) {
    for (const CleaningLevel& level : levels) {
        if (!level.model.empty())
            if (std::string e = CheckModel(contentDir + "/" + level.model, level.textureSize); !e.empty())
                errors.push_back(level.file + ": grave.model: " + e);
        CheckPicture(contentDir, level.file, "grave.stone", level.stone, errors);
        for (size_t i = 0; i < level.layers.size(); ++i)
            CheckPicture(contentDir, level.file, ("layers[" + std::to_string(i) + "].mask").c_str(), level.layers[i].mask,
                         errors);
    }
    for (const std::string& file : FilesIn(contentDir + "/sounds", ".wav", errors)) {
        engine::WavInfo info;
        std::string error;
        if (!engine::WavInfo::Read(file, info, error))
            errors.push_back(error);
        else if (info.declaredDataBytes > info.dataBytes)
            errors.push_back(file + ": truncated: its sound data should be " + std::to_string(info.declaredDataBytes) +
                             " bytes, the file holds " + std::to_string(info.dataBytes));
    }
    auto* fonts = engine::Engine::HasCurrent() ? engine::Engine::Current().Service<engine::TextRenderer>() : nullptr;
    for (const std::string& file : FilesIn(contentDir + "/fonts", ".ttf", errors)) {
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(file, ec);
        if (ec || bytes == 0)
            errors.push_back(file + ": cannot be read as a font" + (ec ? " (" + ec.message() + ")" : " (empty)"));
        else if (fonts && !fonts->Render(file, 24, "Gravecare", 0))
            errors.push_back(file + ": cannot be read as a font");
    }
}

}  // namespace gamescenes
