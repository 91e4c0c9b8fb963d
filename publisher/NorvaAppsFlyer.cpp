#include "publisher/NorvaAppsFlyer.h"
#include "engine/app/Log.h"
#include "publisher/JsonUtils.h"
#include "publisher/NorvaStandIn.h"

namespace norva {

void NorvaAppsFlyer::LogEvent(const std::string& eventName, const AnalyticsParams& eventParams) {
    NorvaService::Current().LogAttributionEvent(eventName, eventParams);
}

void NorvaStandIn::LogAttributionEvent(const std::string& eventName, const AnalyticsParams& eventParams) {
    // Nested dictionaries and arrays are held by shared pointer, so the stored event shares them
    // with the caller's parameters.
    attributionEvents.push_back({eventName, eventParams});
    engine::Debug::Log("Norva_AppsFlyer:: LogEvent -> eventName = " + eventName +
                       ", eventParams = " + JsonUtils::ToJsonString(eventParams));
}

const std::vector<AttributionEvent>& NorvaTestHooks::AttributionEvents() { return NorvaStandIn::Get().attributionEvents; }

}  // namespace norva
