// The analytics vocabulary: each placement's "lastMissionID" rule, and the fixed parameter order
// of the funnel and progress events as they reach the analytics service.
#include <gtest/gtest.h>
#include "game/services/AnalyticsEvents.h"
#include "game/state/SaveManager.h"
#include "publisher/JsonUtils.h"
#include "publisher/NorvaAnalyticsService.h"
#include "tests/services/FacadeRun.h"

// Pins down which mission number an analytics event reports and how its parameters are laid out.
// The first test asks LastMissionID directly, with a save state built by hand. The second fills
// the live SaveManager record, logs four events and compares the calls noted by the analytics
// service as JSON text, so a changed order fails as surely as a changed value.
TEST(AnalyticsEvents, EachPlacementKeepsItsMissionRuleInsideSpecialLevels) {
    struct Case {
        const char* location;
        int normal;   // playerLevel 7 in a normal level
        int special;  // playerLevel 7 in a special level
    };
    // Three rules show at playerLevel 7: the first five placements give 7 in a normal level and 6
    // in a special one, the next three give 7 in both, and the last two give 6 in both.
    const Case cases[] = {{"scrapeSelect", 7, 6},     {"brushSelect", 7, 6},      {"waterSelect", 7, 6},
                          {"specialItemSelect", 7, 6}, {"karmaMultiplier", 7, 6}, {"flowerSelect", 7, 7},
                          {"candleSelect", 7, 7},     {"bonusLevel", 7, 7},       {"levelSelectScreen", 6, 6},
                          {"quizTryAgain", 6, 6}};
    SaveState state;
    state.playerLevel = 7;
    for (const Case& c : cases) {
        state.isBonusLevel = false;
        EXPECT_EQ(AnalyticsEvents::LastMissionID(c.location, state), c.normal) << c.location;
        state.isBonusLevel = true;
        EXPECT_EQ(AnalyticsEvents::LastMissionID(c.location, state), c.special) << c.location;
    }
}

TEST(AnalyticsEvents, FunnelAndProgressEventsCarryTheirParametersInOrder) {
    FacadeRun run;
    engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    run.Frames(1);
    // The call list is static, so whatever start-up added is dropped before counting.
    norva::NorvaAnalyticsService::ClearCalls();
    SaveState& s = SaveManager::Instance->state;
    s.playerLevel = 1;
    s.karmaPts = 100;
    // The two video events are handed no state; their mission number comes from the record filled
    // above.
    AnalyticsEvents::LogRvImpression("karmaMultiplier");
    AnalyticsEvents::LogRvWatched("karmaMultiplier");
    AnalyticsEvents::LogLevelCompleted(s, "");
    s.isBonusLevel = true;
    s.playerLevel = 4;
    s.selectedBonusLev = 0;
    AnalyticsEvents::LogLevelStarted(s, "Old Chapel");

    const auto& calls = norva::NorvaAnalyticsService::Calls();
    ASSERT_EQ(calls.size(), 4u);
    auto text = [&](size_t i) { return norva::JsonUtils::ToJsonString(calls[i].params); };
    EXPECT_EQ(calls[0].name, "rvImpression");
    EXPECT_EQ(text(0), R"({ "location": "karmaMultiplier", "adReady": 1, "lastMissionID": 1 })");
    EXPECT_EQ(text(1), R"({ "location": "karmaMultiplier", "lastMissionID": 1 })");
    EXPECT_EQ(calls[2].call, "MissionCompleted");
    // The mission number of a completed level travels in the call's id, not among its parameters.
    EXPECT_EQ(calls[2].id, 1);
    EXPECT_EQ(text(2), R"({ "missionStartedType": "new", "CoinBalance": 100 })");
    EXPECT_EQ(calls[3].name, "specialLevelStarted");
    // Level 4 reports mission 3, and the zero-based selectedBonusLev 0 becomes specialLevelID 1.
    EXPECT_EQ(text(3), R"({ "lastMissionID": 3, "specialLevelID": 1, "specialLevelName": "Old Chapel", "CoinBalance": 100 })");
}
