/*
 * Turns the saved game state into analytics events for rewarded placements and for levels. The Log
 * methods choose the event and pass it on, while the Params methods only build lists from the
 * state they are given. The rewarded events read the live SaveManager record and are dropped when
 * there is none; the level events work on the state handed in by the caller.
 */
#include "game/services/AnalyticsEvents.h"
#include "game/services/NorvaManager.h"
#include "game/state/SaveManager.h"
#include "publisher/NorvaAnalyticsService.h"

using norva::AnalyticsParams;
using norva::NorvaAnalyticsService;

// With playerLevel 8, "brushSelect" gives 8 in a normal level and 7 in a special one;
// "levelSelectScreen" gives 7 in both. A placement not named here falls through to playerLevel, so
// a new one needs a branch only if its rule differs.
int AnalyticsEvents::LastMissionID(const std::string& location, const SaveState& state) {
    // Placements shown inside a special level count the mission finished before it.
    for (const char* place : {"scrapeSelect", "brushSelect", "waterSelect", "specialItemSelect", "karmaMultiplier"})
        if (location == place) return state.isBonusLevel ? state.playerLevel - 1 : state.playerLevel;
    if (location == "levelSelectScreen" || location == "quizTryAgain") return state.playerLevel - 1;
    return state.playerLevel;  // flowerSelect, candleSelect, bonusLevel
}

AnalyticsParams AnalyticsEvents::RvParams(const std::string& location, const SaveState& state, bool withAdReady,
                                          int adReady) {
    AnalyticsParams params{{kLocation, location}};
    if (withAdReady) params.emplace_back(kAdReady, adReady);
    params.emplace_back(kLastMissionID, LastMissionID(location, state));
    return params;
}

namespace {
// Null is tested first because the facade exists only between its Awake and OnDestroy. The answer
// is a number, 1 or 0, as RvParams expects.
int AdReady() { return NorvaManager::Instance && NorvaManager::Instance->IsRewardAdReady() ? 1 : 0; }
}  // namespace

void AnalyticsEvents::LogRvImpression(const std::string& location) {
    if (!SaveManager::Instance) return;
    const int ready = AdReady();
    NorvaAnalyticsService::LogCustomEvent(kRvImpression, RvParams(location, SaveManager::Instance->state, true, ready));
}

void AnalyticsEvents::LogRvClicked(const std::string& location) {
    if (!SaveManager::Instance) return;
    const int ready = AdReady();
    NorvaAnalyticsService::LogCustomEvent(kRvClicked, RvParams(location, SaveManager::Instance->state, true, ready));
}

void AnalyticsEvents::LogRvWatched(const std::string& location) {
    if (!SaveManager::Instance) return;
    // The watched event carries no "adReady", so the 0 is just a filler that RvParams ignores.
    NorvaAnalyticsService::LogCustomEvent(kRvWatched, RvParams(location, SaveManager::Instance->state, false, 0));
}

AnalyticsParams AnalyticsEvents::MissionParams(const SaveState& state) {
    return {{kMissionStartedType, kNew}, {kCoinBalance, state.karmaPts}};
}

AnalyticsParams AnalyticsEvents::SpecialLevelParams(const SaveState& state, const std::string& specialLevelName) {
    // selectedBonusLev counts from 0 and the reported ID from 1, so the first special level is
    // sent as 1.
    return {{kLastMissionID, state.playerLevel - 1},
            {kSpecialLevelID, state.selectedBonusLev + 1},
            {kSpecialLevelName, specialLevelName},
            {kCoinBalance, state.karmaPts}};
}

void AnalyticsEvents::LogLevelStarted(const SaveState& state, const std::string& specialLevelName) {
    if (state.isBonusLevel)
        NorvaAnalyticsService::LogCustomEvent(kSpecialLevelStarted, SpecialLevelParams(state, specialLevelName));
    else
        NorvaAnalyticsService::MissionStarted(state.playerLevel, MissionParams(state));
}

// It takes the same branch as LogLevelStarted, so the state must still describe the level just
// played: raising playerLevel or clearing isBonusLevel first would report a different mission.
void AnalyticsEvents::LogLevelCompleted(const SaveState& state, const std::string& specialLevelName) {
    if (state.isBonusLevel)
        NorvaAnalyticsService::LogCustomEvent(kSpecialLevelCompleted, SpecialLevelParams(state, specialLevelName));
    else
        NorvaAnalyticsService::MissionCompleted(state.playerLevel, MissionParams(state));
}
