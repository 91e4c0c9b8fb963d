// Where the stand-in delivers each analytics call: one JSON line appended to analytics.jsonl of
// the data directory (none when no directory is set), and an echo in the debug log.
// Publisher layer (stand-in), called by NorvaAnalyticsService for every call it records.
#pragma once
#include "publisher/NorvaAnalyticsService.h"

namespace norva {

class AnalyticsDelivery {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static void Deliver(const AnalyticsCall& call);
    // The debug echo: "Norva_Analytics:: LogCustomEvent -> eventName = rvClicked, eventParams = { ... }".
    static std::string EchoText(const AnalyticsCall& call);
};

}  // namespace norva
