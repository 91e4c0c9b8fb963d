#include "game/scenes/ContentFiles.h"
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include "engine/audio/WavInfo.h"
#include "engine/core/Engine.h"
#include "engine/paint/PositionMap.h"
#include "engine/render/ObjLoader.h"
#include "engine/render/TextRenderer.h"
#include "game/scenes/ContentRules.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelUi.h"
#include "game/services/GameSettings.h"
#include "game/state/ContentFiles.h"

namespace gamescenes {

namespace {

// The sounds and fonts the game's scenes load by name.
const std::array<const char*, 6> kSounds = {"sounds/btnClick.wav", "sounds/startStep.wav", "sounds/stepComplete.wav",
                                             "sounds/buyItem.wav",  "sounds/error.wav",     "sounds/music.wav"};
const std::array<const char*, 2> kFonts = {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"};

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

engine::ImageLoader* Loader() {
    return engine::Engine::HasCurrent() ? engine::Engine::Current().Service<engine::ImageLoader>() : nullptr;
}

bool IsFile(const std::string& full, std::string& why) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(full, ec)) return true;
    why = ec && ec != std::errc::no_such_file_or_directory ? " (" + ec.message() + ")" : "";
    return false;
}

// The whole-file reads of the check. Reading (and in full, mapping) a model reads its own file
// into its own memory and shares nothing, so those run side by side on worker threads from the
// moment the levels are known, while the rest of the check goes on; pictures are decoded on the
// calling thread (the picture reader keeps its error text per thread, and a worker's would
// outlive it).
class Reads {
public:
    size_t Add(std::function<std::string()> read, bool anyThread) {
        jobs.push_back({std::move(read), anyThread});
        return jobs.size() - 1;
    }
    void Report(size_t job, std::string lineStart) { lines.emplace_back(job, std::move(lineStart)); }
    // Sets the jobs added so far that any thread may run going on worker threads, while the caller
    // goes on with the rest of the check; jobs added later run in Run.
    void Start() {
        for (size_t i = 0; i < jobs.size(); ++i)
            if (jobs[i].anyThread) workerJobs.push_back(i);
        results.resize(jobs.size());
        const unsigned workers = std::min<unsigned>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u),
                                                    static_cast<unsigned>(workerJobs.size()));
        for (unsigned w = 0; w < workers; ++w)
            threads.emplace_back([this] {
                for (size_t k = next++; k < workerJobs.size(); k = next++) results[workerJobs[k]] = jobs[workerJobs[k]].read();
            });
    }
    void Run(std::vector<std::string>& errors) {
        // The workers write into results while these run, so it keeps its size until they end.
        const size_t started = results.size();
        std::vector<std::string> later(jobs.size() - started);
        for (size_t i = 0; i < jobs.size(); ++i) {
            if (i >= started) later[i - started] = jobs[i].read();
            else if (!jobs[i].anyThread) results[i] = jobs[i].read();
        }
        for (std::thread& t : threads) t.join();
        threads.clear();
        for (const auto& [job, lineStart] : lines) {
            const std::string& result = job < started ? results[job] : later[job - started];
            if (!result.empty()) errors.push_back(lineStart + result);
        }
    }
    ~Reads() {
        for (std::thread& t : threads) t.join();
    }

private:
    struct Job {
        std::function<std::string()> read;
        bool anyThread;
    };
    std::vector<Job> jobs;
    std::vector<std::pair<size_t, std::string>> lines;
    std::vector<size_t> workerJobs;
    std::vector<std::string> results;
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
};

// A picture a level file names: there, and readable as far as the depth reads (in full, decoded
// among the side-by-side reads).
void CheckPicture(const std::string& contentDir, const std::string& where, const std::string& relative, CheckDepth depth,
                  Reads& reads, std::vector<std::string>& errors) {
    if (relative.empty()) return;
    const std::string full = ContentFile(contentDir, relative);
    std::string why;
    if (!IsFile(full, why)) {
        errors.push_back(where + ": \"" + relative + "\" does not exist" + why);
        return;
    }
    if (engine::ImageLoader* loader = Loader(); depth == CheckDepth::Full && loader) {
        const size_t job = reads.Add(
            [loader, full]() -> std::string {
                std::string error;
                return loader->Decode(full, error) ? "" : "cannot be read as a picture";
            },
            false);
        reads.Report(job, where + ": \"" + relative + "\" ");
    } else if (std::string problem = CheckPngHeader(full); !problem.empty()) {
        errors.push_back(where + ": \"" + relative + "\" cannot be read as a picture (" + problem + ")");
    }
}

// Every picture of the catalogues with where it is named. Their reader has looked for each and,
// with an image loader, decoded it; without one only the header is left to look at.
void ForEachCataloguePicture(const Catalogs& c, const std::function<void(const std::string&, const Picture&)>& visit) {
    const auto entry = [](const char* file, const char* list, size_t i, const char* field) {
        return std::string("content/catalogs/") + file + ": " + list + "[" + std::to_string(i) + "]: " + field;
    };
    const auto tools = [&](const auto& list, const char* name) {
        for (size_t i = 0; i < list.size(); ++i) visit(entry("tools.json", name, i, "icon"), list[i].icon);
    };
    tools(c.scrape.scrapeData, "scrapeData");
    tools(c.scrape.scrapeDataRV, "scrapeDataRV");
    tools(c.brush.brushData, "brushData");
    tools(c.brush.brushDataRV, "brushDataRV");
    tools(c.water.waterData, "waterData");
    tools(c.water.waterDataRV, "waterDataRV");
    for (size_t i = 0; i < c.flowers.flowersData.size(); ++i)
        visit(entry("decorations.json", "flowersData", i, "flower"), c.flowers.flowersData[i].flower);
    for (size_t i = 0; i < c.candles.candlesData.size(); ++i)
        visit(entry("decorations.json", "candlesData", i, "candle"), c.candles.candlesData[i].candle);
    for (size_t i = 0; i < c.specialItems.SpItemData.size(); ++i) {
        const ::SpItemData& item = c.specialItems.SpItemData[i];
        visit(entry("specialItems.json", "SpItemData", i, "iconNormal"), item.iconNormal);
        visit(entry("specialItems.json", "SpItemData", i, "iconVip"), item.iconVip);
        visit(entry("specialItems.json", "SpItemData", i, "taskSprite"), item.taskSprite);
    }
    const auto levels = [&](const std::vector<LevelData>& list, const char* name) {
        for (size_t i = 0; i < list.size(); ++i) {
            visit(entry("levels.json", name, i, "unlockedSprite"), list[i].unlockedSprite);
            visit(entry("levels.json", name, i, "lockedSprite"), list[i].lockedSprite);
        }
    };
    levels(c.levels.normalLevels, "normalLevels");
    levels(c.levels.bonusLevels, "bonusLevels");
}

void CheckSound(const std::string& file, std::vector<std::string>& errors) {
    engine::WavInfo info;
    std::string error;
    if (!engine::WavInfo::Read(file, info, error))
        errors.push_back(error);
    else if (info.declaredDataBytes > info.dataBytes)
        errors.push_back(file + ": truncated: its sound data should be " + std::to_string(info.declaredDataBytes) +
                         " bytes, the file holds " + std::to_string(info.dataBytes));
}

void CheckFont(const std::string& file, CheckDepth depth, std::vector<std::string>& errors) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    auto* fonts = engine::Engine::HasCurrent() ? engine::Engine::Current().Service<engine::TextRenderer>() : nullptr;
    if (ec || bytes == 0)
        errors.push_back(file + ": cannot be read as a font" + (ec ? " (" + ec.message() + ")" : " (empty)"));
    else if (depth == CheckDepth::Full && fonts && !fonts->Render(file, 24, "Gravecare", 0))
        errors.push_back(file + ": cannot be read as a font");
}

// The level files, each named "content/levels/<name>.json" in messages whichever folder the
// content is read from.
std::vector<CleaningLevel> ReadLevels(const std::string& contentDir, std::vector<std::string>& errors) {
    std::vector<CleaningLevel> levels;
    for (const std::string& path : FilesIn(contentDir + "/levels", ".json", errors)) {
        const std::string name = "content/levels/" + std::filesystem::path(path).filename().string();
        CleaningLevel level;
        std::string text, error;
        if (!ReadContentText(path, text, error) || !ParseCleaningLevel(text, name, level, error)) {
            errors.push_back(error);
            continue;
        }
        levels.push_back(std::move(level));
    }
    return levels;
}

}  // namespace

std::string CheckModel(const std::string& path, int textureSize, CheckDepth depth) {
    std::string error;
    engine::MeshPtr mesh = engine::LoadObj(path, error);
    if (!mesh) return error;
    if (depth == CheckDepth::Start) {
        if (std::string problem = engine::PositionMap::CheckMesh(*mesh, textureSize, textureSize); !problem.empty())
            return path + ": " + problem;
        return "";
    }
    engine::PositionMap map(*mesh, textureSize, textureSize);
    if (!map.error().empty()) return path + ": " + map.error();
    return "";
}

std::string CheckPngHeader(const std::string& path) {
    // The 8-byte signature, then the header chunk: its length (13), "IHDR", width, height, bit
    // depth and colour type.
    unsigned char head[26] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return "shorter than a PNG header";
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(head, kSignature, 8) != 0) return "not a PNG file";
    const auto be32 = [&](int at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 | head[at + 3];
    };
    if (be32(8) != 13 || std::memcmp(head + 12, "IHDR", 4) != 0) return "its header chunk is missing";
    const uint32_t width = be32(16), height = be32(20);
    constexpr uint32_t kMaxSide = 16384;
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return "its size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 1 to " +
               std::to_string(kMaxSide) + " a side";
    // The smallest whole PNG past its header: the header chunk's CRC, one data chunk, the end chunk.
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) < 8 + 25 + 12 + 12 || ec) return "cut short after its header";
    return "";
}

namespace {

// A file of a level's grave look that is not there: the look's own check names it.
bool NamedByLook(const std::string& contentDir, const CleaningLevel& level, const std::string& relative) {
    const GraveLookFiles look = level.look.shape.empty() ? GraveLookFiles{} : FilesOfLook(level.look);
    std::string why;
    return !IsFile(ContentFile(contentDir, relative), why) &&
           (relative == look.model || relative == look.clean || relative == look.wet || relative == level.look.backdrop);
}

// Levels share their models: each is read once at each texture size, and named for every level.
void AddModelReads(const std::string& contentDir, const std::vector<CleaningLevel>& levels, CheckDepth depth, Reads& reads) {
    std::map<std::pair<std::string, int>, size_t> modelReads;
    for (const CleaningLevel& level : levels) {
        if (level.model.empty() || NamedByLook(contentDir, level, level.model)) continue;
        const std::string full = ContentFile(contentDir, level.model);
        const int size = level.textureSize;
        auto [it, added] = modelReads.try_emplace({level.model, size});
        if (added) it->second = reads.Add([full, size, depth]() { return CheckModel(full, size, depth); }, true);
        reads.Report(it->second, level.file + ": grave.model: ");
    }
}

// Everything but the models, which are already among the reads; then every read's result.
void CheckOtherFiles(const std::string& contentDir, const Catalogs& catalogs, const std::vector<CleaningLevel>& levels,
                     CheckDepth depth, Reads& reads, std::vector<std::string>& errors) {
    // Levels share their pictures: each is read once.
    std::set<std::string> picturesSeen;
    for (const CleaningLevel& level : levels) {
        const GraveLookFiles look = level.look.shape.empty() ? GraveLookFiles{} : FilesOfLook(level.look);
        const auto namedByLook = [&](const std::string& relative) { return NamedByLook(contentDir, level, relative); };
        const auto picture = [&](const std::string& field, const std::string& relative) {
            if (relative.empty() || namedByLook(relative)) return;
            // A picture many levels share is read once; a missing one is named for each level.
            std::string why;
            if (IsFile(ContentFile(contentDir, relative), why) && !picturesSeen.insert(relative).second) return;
            CheckPicture(contentDir, level.file + ": " + field, relative, depth, reads, errors);
        };
        picture("grave.stone", level.stone);
        for (size_t i = 0; i < level.layers.size(); ++i) picture("layers[" + std::to_string(i) + "].mask", level.layers[i].mask);
        picture("graveLook.stone", look.wet);
        picture("graveLook.backdrop", level.look.backdrop);
    }
    // The tools' cursors and particles every level scene shows, and the cemeteries the quiz and a
    // level without a backdrop of its own stand in.
    if (!levels.empty()) {
        const std::string prefix = contentDir + "/";
        for (std::string full : PicturesOfRig(CleaningLevel{}, contentDir))
            CheckPicture(contentDir, "the cleaning tools", full.rfind(prefix, 0) == 0 ? full.substr(prefix.size()) : full,
                         depth, reads, errors);
    }
    for (const std::string& relative : BackdropPictures())
        CheckPicture(contentDir, "the cemetery backdrops", relative, depth, reads, errors);
    if (!(depth == CheckDepth::Full && Loader()))
        ForEachCataloguePicture(catalogs, [&](const std::string& where, const Picture& p) {
            if (p.path.empty()) return;
            std::string why;
            const std::string full = ContentFile(contentDir, p.path);
            if (!IsFile(full, why)) return;  // the catalogue's reader named it
            if (std::string problem = CheckPngHeader(full); !problem.empty())
                errors.push_back(where + ": \"" + p.path + "\" cannot be read as a picture (" + problem + ")");
        });
    for (const char* named : kSounds) {
        std::string why;
        if (!IsFile(ContentFile(contentDir, named), why))
            errors.push_back(ContentFile(contentDir, named) + ": the game plays it; it does not exist" + why);
    }
    for (const std::string& file : FilesIn(contentDir + "/sounds", ".wav", errors)) CheckSound(file, errors);
    for (const char* named : kFonts) {
        std::string why;
        if (!IsFile(ContentFile(contentDir, named), why))
            errors.push_back(ContentFile(contentDir, named) + ": the game draws its texts with it; it does not exist" + why);
    }
    for (const std::string& file : FilesIn(contentDir + "/fonts", ".ttf", errors)) CheckFont(file, depth, errors);
    reads.Run(errors);
}

}  // namespace

void CheckContentFiles(const std::string& contentDir, const Catalogs& catalogs, const std::vector<CleaningLevel>& levels,
                       CheckDepth depth, std::vector<std::string>& errors) {
    Reads reads;
    AddModelReads(contentDir, levels, depth, reads);
    reads.Start();
    CheckOtherFiles(contentDir, catalogs, levels, depth, reads, errors);
}

std::vector<std::string> CheckContent(CheckDepth depth) {
    std::vector<std::string> errors;
    const std::string dir = ContentDir();
    // The models are read on worker threads from the first moment, at a start too (each read
    // whole, so that a coordinate that is not a number, or a layout that would take minutes to
    // map, is refused before play), while the catalogues and the rest are looked at.
    std::vector<std::string> levelErrors;
    std::vector<CleaningLevel> levels = ReadLevels(dir, levelErrors);
    Reads reads;
    AddModelReads(dir, levels, depth, reads);
    reads.Start();
    engine::SceneSystem scenes;
    if (std::string e = RegisterAll(scenes); !e.empty()) errors.push_back(e);
    auto catalogs = Catalogs::Load(dir, scenes.buildList, errors);
    GameSettings::Load(ContentPath("settings.json"), errors);
    errors.insert(errors.end(), levelErrors.begin(), levelErrors.end());
    for (const CleaningLevel& level : levels)
        for (std::string& problem : CheckGraveLook(level, dir)) errors.push_back(std::move(problem));
    CheckContentRules(dir, *catalogs, scenes.buildList, levels, errors);
    CheckOtherFiles(dir, *catalogs, levels, depth, reads, errors);
    // Files are named as in the repository, wherever the content was read from.
    const std::string prefix = dir + "/";
    for (std::string& e : errors)
        for (size_t at = e.find(prefix); at != std::string::npos; at = e.find(prefix, at + 8)) e.replace(at, prefix.size(), "content/");
    return errors;
}

}  // namespace gamescenes
