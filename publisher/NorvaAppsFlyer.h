// The attribution service's events (AppsFlyer). Publisher layer (stand-in): each event is kept
// in order and echoed to the debug log.
#pragma once
#include <string>
#include <vector>
#include "publisher/AnalyticsTypes.h"

namespace norva {

struct AttributionEvent {
    std::string name;
    AnalyticsParams params;
};

class NorvaAppsFlyer {
public:
    static void LogEvent(const std::string& eventName, const AnalyticsParams& eventParams);
};

}  // namespace norva
