// The game's frame figures over a headless run (`--timings FILE`): every frame's logic, painting,
// draw list and software rasterising timed apart, each scene load, the cold start to the first
// level's first frame and the peak resident memory. App layer: the runner feeds it one sample a
// frame; the figures are for reading, nothing in the game depends on them.
#pragma once
#include <chrono>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

namespace app {

struct FrameSample {
    double logic = 0.0;     // seconds: the engine's frame less the painting in it
    double paint = 0.0;     // the painters' strokes
    double drawList = 0.0;  // turning the frame into its draw list
    double raster = -1.0;   // the headless backend drawing that list (below 0: not drawn this frame)
    int scenesLoaded = 0;   // scenes loaded at the end of this frame
    int buildIndex = -1;    // the scene active after the frame
    std::string scene;
};

class RunnerTimings {
public:
    using Clock = std::chrono::steady_clock;
    explicit RunnerTimings(Clock::time_point processStart) : start(processStart) {}

    // Rasterising costs the most and nothing in the game depends on it: it is timed on every
    // rasterEvery-th frame (once a second of play), on scene loads and on each new scene's first
    // frame, so a long play-through still times in minutes.
    int rasterEvery = 60;
    bool RasterThisFrame(uint64_t frame, bool sceneJustLoaded) const {
        return sceneJustLoaded || rasterEvery <= 1 || frame % static_cast<uint64_t>(rasterEvery) == 0;
    }

    // One frame, ended at `done` (its raster included).
    void Add(FrameSample sample, Clock::time_point done);

    // The figures: per phase median, 99th percentile and maximum in milliseconds over the frames
    // that loaded no scene; each scene load (its frame and the new scene's first frame); the
    // longest frame; the cold start; peak resident memory in MiB.
    nlohmann::ordered_json Summary() const;
    // The same as a few lines for the console.
    std::string Text() const;

    // Peak resident memory of this process so far, in MiB.
    static double PeakResidentMiB();

private:
    Clock::time_point start;
    std::vector<FrameSample> frames;
    double coldStartSeconds = -1.0;  // until the first level frame is drawn
};

}  // namespace app
