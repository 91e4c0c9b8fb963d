/*
 * Collects one sample per timed frame and condenses them into medians, 99th percentiles and
 * maxima, with scene loads kept apart from ordinary play. GameApp::TimedStep hands each finished
 * frame to Add; Summary walks the samples afterwards, and Text lays out what Summary returns.
 * Samples are in seconds and the reported times in milliseconds, and a negative raster time marks
 * a frame that was not drawn.
 */
#include "app/RunnerTimings.h"
#include <sys/resource.h>
#include <algorithm>
#include <cstdio>

namespace app {

namespace {

struct Spread {
    double median = 0.0, p99 = 0.0, max = 0.0;
};

// Nearest-rank percentiles, in milliseconds.
Spread SpreadOf(std::vector<double> seconds) {
    Spread s;
    // No samples leaves zeros; going on would wrap size() - 1 and call back() on an empty vector.
    if (seconds.empty()) return s;
    std::sort(seconds.begin(), seconds.end());
    const auto rank = [&](double share) {
        // Adding 0.5 before the cast rounds to the closest index. For 200 sorted samples p99 gives
        // 0.99 * 199 + 0.5 = 197.51, index 197, so two samples lie above it; for 10 it gives 9.41,
        // index 9, which is the maximum.
        const size_t i = static_cast<size_t>(share * static_cast<double>(seconds.size() - 1) + 0.5);
        return seconds[std::min(i, seconds.size() - 1)] * 1000.0;
    };
    s.median = rank(0.5);
    s.p99 = rank(0.99);
    s.max = seconds.back() * 1000.0;
    return s;
}

nlohmann::ordered_json ToJson(const Spread& s) {
    return {{"medianMs", s.median}, {"p99Ms", s.p99}, {"maxMs", s.max}};
}

// An undrawn frame's negative raster counts as zero rather than shortening the total.
double Total(const FrameSample& f) { return f.logic + f.paint + f.drawList + std::max(f.raster, 0.0); }

}  // namespace

void RunnerTimings::Add(FrameSample sample, Clock::time_point done) {
    // The first level's first frame: the scene after the first one had its first frame here.
    const bool sceneWasThere = !frames.empty() && frames.back().buildIndex == sample.buildIndex;
    // TimedStep reads buildIndex after the step, so the frame that performs a load already carries
    // the new scene's index. If frame 3 loads scene 1 and frame 4 is still in it, the time is
    // taken at the end of frame 4, and later loads leave it alone.
    if (coldStartSeconds < 0.0 && sample.buildIndex > 0 && sceneWasThere && frames.back().scenesLoaded > 0)
        coldStartSeconds = std::chrono::duration<double>(done - start).count();
    // Appended last, because the check above needs frames.back() to be the previous frame.
    frames.push_back(std::move(sample));
}

double RunnerTimings::PeakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

nlohmann::ordered_json RunnerTimings::Summary() const {
    std::vector<double> logic, paint, drawList, raster, logicAndDraw, game, loadSeconds;
    nlohmann::ordered_json loads = nlohmann::ordered_json::array();
    size_t longest = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const FrameSample& f = frames[i];
        if (Total(f) > Total(frames[longest])) longest = i;
        // A load's cost: the frame it ends and the new scene's first frame (its Start calls).
        const bool loadFrame = f.scenesLoaded > 0;
        const bool firstOfScene = i > 0 && frames[i - 1].scenesLoaded > 0;
        if (loadFrame) {
            // A 120 ms load frame at index 9 followed by a 30 ms frame is listed as frame 10 with
            // 150 ms. A load in the last frame counts alone.
            const double next = i + 1 < frames.size() ? Total(frames[i + 1]) : 0.0;
            loadSeconds.push_back(Total(f) + next);
            loads.push_back({{"scene", f.scene}, {"frame", i + 1}, {"ms", loadSeconds.back() * 1000.0}});
        }
        // Both frames of a load stay out of the phase lists, or their cost would distort the p99
        // and maximum of ordinary play.
        if (loadFrame || firstOfScene) continue;
        logic.push_back(f.logic);
        paint.push_back(f.paint);
        drawList.push_back(f.drawList);
        if (f.raster >= 0.0) raster.push_back(f.raster);
        logicAndDraw.push_back(f.logic + f.drawList);
        game.push_back(f.logic + f.paint + f.drawList);
    }
    const Spread loadSpread = SpreadOf(std::move(loadSeconds));
    nlohmann::ordered_json out;
    out["frames"] = frames.size();
    out["logic"] = ToJson(SpreadOf(logic));
    out["paint"] = ToJson(SpreadOf(paint));
    out["drawList"] = ToJson(SpreadOf(drawList));
    out["logicAndDrawList"] = ToJson(SpreadOf(logicAndDraw));
    out["logicPaintAndDrawList"] = ToJson(SpreadOf(game));
    out["raster"] = ToJson(SpreadOf(raster));
    out["rasterisedFrames"] = raster.size();
    out["sceneLoads"] = loads;
    out["slowestSceneLoadMs"] = loadSpread.max;
    out["medianSceneLoadMs"] = loadSpread.median;
    if (!frames.empty())
        out["longestFrame"] = {{"frame", longest + 1}, {"scene", frames[longest].scene}, {"ms", Total(frames[longest]) * 1000.0}};
    // Null until a level's first frame has been timed; Text tests for a number before printing it.
    out["coldStartMs"] = coldStartSeconds < 0.0 ? nlohmann::ordered_json() : nlohmann::ordered_json(coldStartSeconds * 1000.0);
    out["peakResidentMiB"] = PeakResidentMiB();
    return out;
}

std::string RunnerTimings::Text() const {
    const nlohmann::ordered_json s = Summary();
    std::string text;
    char line[160];
    std::snprintf(line, sizeof line,
                  "%zu frames (scene loads and each new scene's first frame apart; %zu of them rasterised)\n",
                  s["frames"].get<size_t>(), s["rasterisedFrames"].get<size_t>());
    text += line;
    text += "phase                      median ms    p99 ms    max ms\n";
    // These names must match keys Summary writes: s is const, so looking up a missing key is
    // undefined behaviour rather than adding it.
    for (const char* phase : {"logic", "paint", "drawList", "logicAndDrawList", "logicPaintAndDrawList", "raster"}) {
        const auto& p = s[phase];
        std::snprintf(line, sizeof line, "%-24s %10.3f %9.3f %9.3f\n", phase, p["medianMs"].get<double>(),
                      p["p99Ms"].get<double>(), p["maxMs"].get<double>());
        text += line;
    }
    for (const auto& l : s["sceneLoads"]) {
        std::snprintf(line, sizeof line, "scene load %-14s at frame %6zu: %8.1f ms\n",
                      l["scene"].get<std::string>().c_str(), l["frame"].get<size_t>(), l["ms"].get<double>());
        text += line;
    }
    if (s.contains("longestFrame")) {
        std::snprintf(line, sizeof line, "longest frame: %.1f ms (frame %zu, %s)\n", s["longestFrame"]["ms"].get<double>(),
                      s["longestFrame"]["frame"].get<size_t>(), s["longestFrame"]["scene"].get<std::string>().c_str());
        text += line;
    }
    if (s["coldStartMs"].is_number()) {
        std::snprintf(line, sizeof line, "cold start to the first level frame: %.1f ms\n", s["coldStartMs"].get<double>());
        text += line;
    }
    std::snprintf(line, sizeof line, "peak resident memory: %.1f MiB\n", s["peakResidentMiB"].get<double>());
    return text + line;
}

}  // namespace app
