// A fresh record played through normal levels 1 to 12 by touch (tests/playthrough/levels-1-12.txt):
// one run, whose report and checkpoints are read for the record after each level, the scenes the
// flow went through, the karma paid and each rewarded offer's analytics.
#include <filesystem>
#include <map>
#include <utility>
#include "tests/app/ExampleRun.h"
#include "tests/app/ContentCopy.h"

namespace {

using Json = nlohmann::ordered_json;

// The game's content and whole level catalogue, its graves' textures made small: the flow does not
// depend on their size.
std::string WholeSeason() {
    return ContentCopy("playthrough-content", [](nlohmann::json& level) { level["grave"]["textureSize"] = 64; });
}

// The checkpoints in the order the script takes them, with what the level paid since the one
// before: the grave's 100, a right answer's 1000, and whether a multiplier's video added 2 to 5
// times 100 more.
struct Paid {
    const char* checkpoint;
    int fixed;
    bool multiplied;
};
constexpr Paid kPaid[] = {
    {"level01", 100, true},         {"level02", 100, false},   {"specialFromBar", 100, false},
    {"level03", 100, false},        {"level04", 1100, true},   {"specialFromMenu", 100, false},
    {"level05", 100, false},        {"level06", 1100, false},  {"level07", 100, true},
    {"level08", 1100, false},       {"specialFromBar2", 100, false}, {"level09", 100, false},
    {"level10", 1100, false},       {"level11", 100, true},    {"level12", 1100, false},
};

// Per placement: presses and videos watched over the run (the ad network answering none for some).
struct Funnel {
    const char* location;
    int clicked;
    int watched;
};
constexpr Funnel kFunnels[] = {
    {"karmaMultiplier", 6, 4},   // levels 1, 4, 7 and 11 by video; 2 and 6 with none ready
    {"bonusLevel", 3, 2},        // levels 2 and 8 by video; 6 with none ready
    {"scrapeSelect", 2, 1},      // the golden scraper at level 3; none ready at level 5
    {"levelSelectScreen", 1, 1}, // the special level opened from the menu
    {"quizTryAgain", 1, 1},      // after the wrong answer of the second quiz
    {"brushSelect", 0, 0},       {"waterSelect", 0, 0},      {"flowerSelect", 0, 0},
    {"candleSelect", 0, 0},      {"specialItemSelect", 0, 0},
};

}  // namespace

TEST(Playthrough, LevelsOneToTwelveByTouch) {
    const std::string content = WholeSeason();
    ::setenv("GRAVECARE_CONTENT", content.c_str(), 1);
    std::string failure;
    const Json report = RunExample("tests/playthrough/levels-1-12.txt", "playthrough", &failure);
    ::unsetenv("GRAVECARE_CONTENT");
    std::filesystem::remove_all(content);
    ASSERT_EQ(failure, "");

    // Level 2 straight after level 1, the quiz after odd levels from 3, the menu after even ones
    // (the level's own scene again), special levels from the bar (2, 8) and from the menu (after 4).
    EXPECT_EQ(report["scenesLoaded"],
              (std::vector<std::string>{"Boot",    "Level01", "Level02", "Special01", "Level03", "Quiz",    "Level04",
                                        "Level04", "Special02", "Level05", "Quiz",    "Level06", "Level06", "Level07",
                                        "Quiz",    "Level08", "Level08", "Special04", "Level09", "Quiz",    "Level10",
                                        "Level10", "Level11", "Quiz",    "Level12", "Level12"}));

    const Json& points = report["checkpoints"];
    int karma = 0;
    for (const Paid& p : kPaid) {
        SCOPED_TRACE(p.checkpoint);
        ASSERT_TRUE(points.contains(p.checkpoint));
        const Json& r = points[p.checkpoint]["record"];
        const int paid = r["karmaPts"].get<int>() - karma;
        karma = r["karmaPts"];
        const int extra = paid - p.fixed;
        if (p.multiplied) EXPECT_TRUE(extra >= 200 && extra <= 500 && extra % 100 == 0) << paid;
        else EXPECT_EQ(extra, 0);
        const std::string name = p.checkpoint;
        if (name.rfind("level", 0) != 0) {
            // A special level's end: marked cleaned, its menu on screen over its own scene.
            EXPECT_EQ(points[p.checkpoint]["scene"].get<std::string>().rfind("Special", 0), 0u);
            EXPECT_EQ(r["isBonusLevel"], false);
            EXPECT_EQ(r["bonusLevUnlocked"][r["selectedBonusLev"].get<size_t>()], true);
            continue;
        }
        // The counters after level n: level n+1 is next, unlocked and loaded.
        const int n = std::stoi(name.substr(5));
        EXPECT_EQ(r["playerLevel"], n + 1);
        EXPECT_EQ(r["levelUnlocked"], n + 1);
        EXPECT_EQ(r["loadSceneIndex"], n);
        EXPECT_EQ(r["isBonusLevel"], n == 2 || n == 8) << "the bar's video opened a special level";
    }
    const Json& last = report["record"];
    EXPECT_EQ(last["karmaPts"], karma);
    EXPECT_EQ(last["scrapeUnlocked"][1], true) << "the scraper of level 3 taken by video";
    EXPECT_EQ(last["bonusLevUnlocked"][0], true);
    EXPECT_EQ(last["bonusLevUnlocked"][1], true);
    EXPECT_EQ(last["spItemsFeaUnlocked"], true);
    EXPECT_EQ(last["flowersFeaUnlocked"], true);
    EXPECT_EQ(last["candlesFeaUnlocked"], true);

    // Each placement's funnel: presses only where it was offered, a video only after a press,
    // and one watched video for each one the ad network showed.
    std::map<std::string, std::map<std::string, int>> seen;
    std::vector<std::string> special;
    for (const Json& e : report["events"]) {
        if (e["call"] != "LogCustomEvent") continue;
        const std::string event = e["name"];
        if (event.rfind("special", 0) == 0) special.push_back(event);
        if (event.rfind("rv", 0) != 0) continue;
        auto& counts = seen[e["params"]["location"].get<std::string>()];
        ++counts[event];
        EXPECT_LE(counts["rvClicked"], counts["rvImpression"]) << e.dump();
        EXPECT_LE(counts["rvWatched"], counts["rvClicked"]) << e.dump();
    }
    std::map<std::string, int> shown;
    for (const Json& ad : report["ads"])
        if (ad["kind"] == "rewarded" && ad["shown"] == true) ++shown[ad["location"].get<std::string>()];
    for (const Funnel& f : kFunnels) {
        SCOPED_TRACE(f.location);
        EXPECT_GT(seen[f.location]["rvImpression"], 0) << "offered at least once";
        EXPECT_EQ(seen[f.location]["rvClicked"], f.clicked);
        EXPECT_EQ(seen[f.location]["rvWatched"], f.watched);
        EXPECT_EQ(shown[f.location], f.watched);
    }
    // The new tool of level 3 taken by video: its own place, and no part of the funnel.
    EXPECT_EQ(shown["analyticsLocation"], 1);
    EXPECT_TRUE(seen["analyticsLocation"].empty());
    EXPECT_EQ(special, (std::vector<std::string>{"specialLevelStarted", "specialLevelCompleted", "specialLevelStarted",
                                                 "specialLevelCompleted", "specialLevelStarted", "specialLevelCompleted"}));
}
