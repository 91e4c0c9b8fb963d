// The example that plays a fresh record to level 6 through every screen of the level flow: the
// scenes it passes, the record it leaves and the analytics and ads of the way.
#include "tests/app/ExampleRun.h"
#include "tests/progression/FlowRun.h"

// Runs a scripted play-through once and judges it only by the report it returns. The final record
// is checked first, then the events are sorted into level-ups, special-level events and watched
// videos, and last the ads are filtered by location. The lists are compared whole, so an extra,
// missing or reordered entry fails the test.
TEST(PlayExample, FreshRecordReachesLevelSixThroughTheWholeFlow) {
    ::setenv("GRAVECARE_CONTENT", FlowRun::SmallContent().c_str(), 1);
    std::string failure;
    const nlohmann::ordered_json report = RunExample("scripts/examples/play-to-level-6.txt", "level6", &failure);
    ::unsetenv("GRAVECARE_CONTENT");
    // Checked only after the variable is cleared: a failed ASSERT leaves the test at once and
    // would otherwise pass the setting on to later tests.
    ASSERT_EQ(failure, "");
    EXPECT_EQ(report["scenesLoaded"], (std::vector<std::string>{"Boot", "Level01", "Level02", "Special01", "Level03", "Quiz",
                                                                "Level04", "Level04", "Level05", "Quiz", "Level06"}));
    const auto& r = report["record"];
    EXPECT_EQ(r["playerLevel"], 6);
    EXPECT_EQ(r["levelUnlocked"], 6);
    EXPECT_EQ(r["loadSceneIndex"], 5);
    EXPECT_EQ(r["bonusLevUnlocked"][0], true);
    EXPECT_EQ(r["isBonusLevel"], false);
    EXPECT_EQ(r["fromQuiz"], false);
    EXPECT_EQ(r["spItemsFeaUnlocked"], true);
    EXPECT_EQ(r["flowersFeaUnlocked"], true);
    EXPECT_EQ(r["scrapeUnlocked"][1], true) << "the scraper of level 3 taken by video";
    // Six graves at 100, the multiplier's video, two right answers at 1000.
    const int multiplied = r["karmaPts"].get<int>() - 6 * 100 - 2 * 1000;
    EXPECT_TRUE(multiplied >= 200 && multiplied <= 500 && multiplied % 100 == 0) << multiplied;

    std::vector<int> levelUps;
    std::vector<std::string> special, watched;
    for (const auto& e : report["events"]) {
        if (e["call"] == "LevelUp") levelUps.push_back(e["id"]);
        if (e["call"] != "LogCustomEvent") continue;
        const std::string name = e["name"];
        // rfind with position 0 can match only at the start, so this is a prefix test.
        if (name.rfind("specialLevel", 0) == 0) special.push_back(name);
        if (name == "rvWatched") watched.push_back(e["params"]["location"]);
    }
    EXPECT_EQ(levelUps, (std::vector<int>{1, 2, 4, 5, 6})) << "level 3 came by the bar's video, which logs none";
    EXPECT_EQ(special, (std::vector<std::string>{"specialLevelStarted", "specialLevelCompleted"}));
    EXPECT_EQ(watched, (std::vector<std::string>{"karmaMultiplier", "bonusLevel", "quizTryAgain"}))
        << "the new-item offer's video is no part of the funnel";
    std::vector<std::string> flowAds;
    // The report lists rewarded videos among the ads too; only the two interstitial places are
    // kept.
    for (const auto& ad : report["ads"])
        if (ad["location"] == "levelEnd" || ad["location"] == "Quiz") flowAds.push_back(ad["location"]);
    EXPECT_EQ(flowAds, (std::vector<std::string>{"levelEnd", "levelEnd", "levelEnd", "Quiz", "levelEnd", "levelEnd", "Quiz"}));
}
