// The publisher's analytics service as the game calls it: mission started and completed, level
// up, custom events. Publisher layer. Every call is kept in order (the headless report lists
// them) and handed to the delivery sinks the publisher stand-in attaches.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "publisher/AnalyticsTypes.h"

namespace norva {

struct AnalyticsCall {
    std::string call;                       // "MissionStarted", "MissionCompleted", "LevelUp", "LogCustomEvent"
    std::optional<int> id;                  // mission id or level for the three progress calls
    std::string name;                       // the event name of a custom event
    std::optional<AnalyticsParams> params;  // absent when the game passed none
};

class NorvaAnalyticsService {
public:
    static void MissionStarted(int missionId, AnalyticsParams additionalParams);
    static void MissionCompleted(int missionId, AnalyticsParams additionalParams);
    static void LevelUp(int level, std::optional<AnalyticsParams> additionalParams = std::nullopt);
    static void LogCustomEvent(const std::string& eventName, AnalyticsParams eventParams);

    // Every call of this run (of the current engine), in order.
    static const std::vector<AnalyticsCall>& Calls();
    static void ClearCalls();
    // Delivery: each call is handed to every sink as it happens.
    static int AddSink(std::function<void(const AnalyticsCall&)> sink);
    static void RemoveSink(int id);

private:
    static void Record(AnalyticsCall call);
};

}  // namespace norva
