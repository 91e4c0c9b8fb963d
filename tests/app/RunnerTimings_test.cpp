// The runner's frame figures: percentiles over the frames that loaded nothing, each scene load
// costed with the new scene's first frame, and the cold start ending at the first level frame.
#include <gtest/gtest.h>
#include "app/RunnerTimings.h"

using app::FrameSample;
using app::RunnerTimings;

TEST(RunnerTimings, FiguresLeaveLoadsApartAndTheColdStartEndsAtTheFirstLevelFrame) {
    const auto start = RunnerTimings::Clock::now();
    RunnerTimings timings(start);
    const auto at = [&](int ms) { return start + std::chrono::milliseconds(ms); };
    const auto frame = [](double logicMs, int loads, int index, const char* scene, double rasterMs = -1.0) {
        FrameSample f;
        f.logic = logicMs / 1000.0;
        f.raster = rasterMs < 0.0 ? -1.0 : rasterMs / 1000.0;
        f.scenesLoaded = loads;
        f.buildIndex = index;
        f.scene = scene;
        return f;
    };
    timings.Add(frame(5.0, 1, 1, "Level01", 2.0), at(300));  // the first scene hands over
    timings.Add(frame(40.0, 0, 1, "Level01", 3.0), at(360)); // the level's first frame
    for (int i = 1; i <= 100; ++i) timings.Add(frame(i * 0.01, 0, 1, "Level01", i % 10 == 0 ? 1.0 : -1.0), at(400 + i));
    timings.Add(frame(2.0, 1, 2, "Level02"), at(600));
    timings.Add(frame(30.0, 0, 2, "Level02"), at(650));

    const nlohmann::ordered_json s = timings.Summary();
    EXPECT_EQ(s["frames"], 104);
    EXPECT_NEAR(s["logic"]["medianMs"].get<double>(), 0.51, 1e-9) << "the loads and first frames left out";
    EXPECT_NEAR(s["logic"]["p99Ms"].get<double>(), 0.99, 1e-9);
    EXPECT_NEAR(s["logic"]["maxMs"].get<double>(), 1.0, 1e-9);
    EXPECT_EQ(s["rasterisedFrames"], 10) << "only the frames that drew";
    ASSERT_EQ(s["sceneLoads"].size(), 2u);
    EXPECT_EQ(s["sceneLoads"][0]["scene"], "Level01");
    EXPECT_NEAR(s["sceneLoads"][0]["ms"].get<double>(), 5.0 + 2.0 + 40.0 + 3.0, 1e-9);
    EXPECT_NEAR(s["sceneLoads"][1]["ms"].get<double>(), 32.0, 1e-9);
    EXPECT_NEAR(s["slowestSceneLoadMs"].get<double>(), 50.0, 1e-9);
    EXPECT_NEAR(s["longestFrame"]["ms"].get<double>(), 43.0, 1e-9);
    EXPECT_NEAR(s["coldStartMs"].get<double>(), 360.0, 1e-6);
    EXPECT_GT(s["peakResidentMiB"].get<double>(), 0.0);
}
