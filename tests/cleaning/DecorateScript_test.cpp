// The decorating example played as a person would: a player on level 5 cleans the grave, places,
// removes and buys flowers, places a candle and reaches the level's finish.
#include "tests/app/ExampleRun.h"

TEST(HeadlessRun, ALevelIsDressedWithFlowersAndACandleByAScript) {
    std::string failure;
    auto report = RunExample("scripts/examples/decorate.txt", "decorate", &failure);
    ASSERT_EQ(failure, "");
    const auto& record = report["record"];
    EXPECT_EQ(record["playerLevel"], 5);
    EXPECT_EQ(record["karmaPts"], 1000 - 200 + 100) << "the karma flower bought once for 200; the finish pays 100";
    EXPECT_EQ(record["flowersUnlocked"][1], true);
    EXPECT_EQ(record["flowersUnlocked"][2], true);
    EXPECT_EQ(record["flowersTutorialShown"], true);
    int finishes = 0;
    for (auto& e : report["events"]) finishes += e["call"] == "MissionCompleted";
    EXPECT_EQ(finishes, 1) << "the level finishes, once";
    std::vector<std::string> impressions;
    for (auto& e : report["events"])
        if (e["call"] == "LogCustomEvent" && e["name"] == "rvImpression") impressions.push_back(e["params"]["location"]);
    EXPECT_EQ(std::count(impressions.begin(), impressions.end(), "flowerSelect"), 1);
    EXPECT_EQ(std::count(impressions.begin(), impressions.end(), "candleSelect"), 1);
    EXPECT_TRUE(report["popups"].empty()) << report["popups"].dump();
    int buys = 0;
    for (auto& s : report["sounds"]) buys += s == "buyItem";
    EXPECT_EQ(buys, 1);
}
