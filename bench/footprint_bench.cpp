// What a fresh install costs: the first start with nothing decoded beside the content yet (a new
// install), against the next start of the same install, each headless from the game's creation
// to the first level's first frame with a new save folder (what `gravecare --headless --script
// first.txt --timings t.json` calls the cold start, for a script of `frames 2`); and what the game
// has written beside its content once every level and special level was visited: the cache
// folder, and the generated folder as a whole (the drawn graves and models with it). Each run has
// a generated folder of its own whose art and models link to the build's, so the build's cache is
// neither read nor changed.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include "app/GameApp.h"
#include "app/RunnerTimings.h"
#include "app/Script.h"
#include "game/state/ContentFiles.h"
#include "game/state/SaveManager.h"

namespace {

namespace fs = std::filesystem;

// A generated folder of the run's own: the build's drawn art and models, and no cache.
struct OwnGenerated {
    std::string dir;
    std::string saveDir;
    explicit OwnGenerated(const char* name) {
        const std::string real = GeneratedDir();
        dir = (fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()))).string();
        saveDir = dir + "-save";
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir, ec);
        for (const auto& part : fs::directory_iterator(real, ec))
            if (part.path().filename() != "cache")
                fs::create_symlink(fs::absolute(part.path()), dir + "/" + part.path().filename().string(), ec);
        ::setenv("GRAVECARE_GENERATED", dir.c_str(), 1);
    }
    ~OwnGenerated() {
        ::unsetenv("GRAVECARE_GENERATED");
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::remove_all(saveDir, ec);
    }
    void DropCache() const {
        std::error_code ec;
        fs::remove_all(dir + "/cache", ec);
    }
    // Bytes under the folder, through the links to the build's art and models.
    static double MiBOf(const std::string& folder) {
        std::error_code ec;
        uintmax_t bytes = 0;
        for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::follow_directory_symlink, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec)) bytes += it->file_size(ec);
        return static_cast<double>(bytes) / (1024.0 * 1024.0);
    }
};

// One start with a new save folder, to the first level's first frame: its cold-start figure in ms.
double StartToFirstLevelFrame(const OwnGenerated& generated, std::string& error) {
    std::error_code ec;
    fs::remove_all(generated.saveDir, ec);
    app::RunnerTimings timings(std::chrono::steady_clock::now());
    app::RunOptions options;
    options.saveDir = generated.saveDir;
    options.quiet = true;
    app::GameApp game(options);
    game.timings = &timings;
    if (error = game.Start(app::GameApp::Display::Headless); !error.empty()) return -1.0;
    auto script = app::ParseScript("frames 2\n", "first.txt", error);
    if (!script || !(error = game.RunScript(*script)).empty()) return -1.0;
    const auto summary = timings.Summary();
    if (!summary["coldStartMs"].is_number()) {
        error = "the run never drew a level's first frame";
        return -1.0;
    }
    return summary["coldStartMs"].get<double>();
}

// Each iteration: a first start on a fresh install, then the next start. Counters: the medians'
// figures come from the repetitions; warmMs and the ratio firstOverWarm ride along.
void BM_FirstStartWithoutCache(benchmark::State& state) {
    OwnGenerated generated("gc_bench_first_start");
    double warm = 0.0, first = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        generated.DropCache();
        state.ResumeTiming();
        std::string error;
        first = StartToFirstLevelFrame(generated, error);
        state.PauseTiming();
        if (first >= 0.0) warm = StartToFirstLevelFrame(generated, error);
        state.ResumeTiming();
        if (first < 0.0 || warm < 0.0) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["firstMs"] = first;
    state.counters["warmMs"] = warm;
    state.counters["firstOverWarm"] = warm > 0.0 ? first / warm : 0.0;
}
BENCHMARK(BM_FirstStartWithoutCache)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

// A fresh install visits every level and special level to its first frame; counters: the cache
// folder's size and the generated folder's, in MiB.
void BM_GeneratedFolderAfterEveryLevel(benchmark::State& state) {
    OwnGenerated generated("gc_bench_generated");
    for (auto _ : state) {
        generated.DropCache();
        std::error_code ec;
        fs::remove_all(generated.saveDir, ec);
        app::RunOptions options;
        options.saveDir = generated.saveDir;
        options.quiet = true;
        app::GameApp game(options);
        if (std::string error = game.Start(app::GameApp::Display::Headless); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        SaveManager::Instance->state.levelUnlocked = 1000;
        SaveManager::Instance->UpdateState();
        const auto& list = game.engine.scenes.buildList;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].rfind("Level", 0) == 0 || list[i].rfind("Special", 0) == 0) {
                game.engine.RequestSceneLoad(static_cast<int>(i));
                game.Step();  // ends in the load
                game.Step();  // the level's first frame
            }
    }
    state.counters["cacheMiB"] = OwnGenerated::MiBOf(generated.dir + "/cache");
    state.counters["generatedMiB"] = OwnGenerated::MiBOf(generated.dir);
}
BENCHMARK(BM_GeneratedFolderAfterEveryLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
