// The game's analytics vocabulary: event names, parameter keys, placement names, and the calls
// that build each event's parameters in their fixed order. Game layer; events go straight to the
// publisher's NorvaAnalyticsService, "adReady" comes from the ad facade.
#pragma once
#include <string>
#include "game/state/SaveState.h"
#include "publisher/AnalyticsTypes.h"

class AnalyticsEvents {
public:
    // Event names.
    static constexpr const char* kRvImpression = "rvImpression";
    static constexpr const char* kRvClicked = "rvClicked";
    static constexpr const char* kRvWatched = "rvWatched";
    static constexpr const char* kSpecialLevelStarted = "specialLevelStarted";
    static constexpr const char* kSpecialLevelCompleted = "specialLevelCompleted";
    // Parameter keys and the one fixed value.
    static constexpr const char* kLocation = "location";
    static constexpr const char* kAdReady = "adReady";
    static constexpr const char* kLastMissionID = "lastMissionID";
    static constexpr const char* kSpecialLevelID = "specialLevelID";
    static constexpr const char* kSpecialLevelName = "specialLevelName";
    static constexpr const char* kCoinBalance = "CoinBalance";
    static constexpr const char* kMissionStartedType = "missionStartedType";
    static constexpr const char* kNew = "new";

    // "lastMissionID" of a rewarded placement: each placement has one rule in all three funnel events.
    static int LastMissionID(const std::string& location, const SaveState& state);

    // The funnel, on the live record; "adReady" asks the facade (0 without one).
    static void LogRvImpression(const std::string& location);
    static void LogRvClicked(const std::string& location);
    static void LogRvWatched(const std::string& location);
    static norva::AnalyticsParams RvParams(const std::string& location, const SaveState& state, bool withAdReady, int adReady);

    // Progress events of a normal level (missionId = playerLevel) and of a special level.
    static void LogLevelStarted(const SaveState& state, const std::string& specialLevelName);
    static void LogLevelCompleted(const SaveState& state, const std::string& specialLevelName);
    static norva::AnalyticsParams MissionParams(const SaveState& state);
    static norva::AnalyticsParams SpecialLevelParams(const SaveState& state, const std::string& specialLevelName);
};
