/*
 * Delivers each analytics call twice: as a readable debug line and as one JSON line appended to
 * the events file. The two renderings differ: ToJson keeps a value's stored type, while the echo
 * judges it by its text, so the text "5" stays quoted in the file but reads as 5 in the log. The
 * echo comes first and needs no data directory.
 */
#include "publisher/AnalyticsDelivery.h"
#include <fstream>
#include <nlohmann/json.hpp>
#include "engine/app/Log.h"
#include "publisher/JsonUtils.h"
#include "publisher/NorvaStandIn.h"

namespace norva {

namespace {
// Declared ahead because the two overloads call each other for nested dictionaries.
nlohmann::ordered_json ToJson(const AnalyticsValue& value);

nlohmann::ordered_json ToJson(const AnalyticsParams& params) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // Entries keep the order they were added; a repeated key keeps its first place but takes the
    // last value.
    for (const auto& [key, value] : params) out[key] = ToJson(value);
    return out;
}

nlohmann::ordered_json ToJson(const AnalyticsValue& value) {
    if (auto* i = std::get_if<int32_t>(&value.value)) return *i;
    if (auto* s = std::get_if<std::string>(&value.value)) return *s;
    if (auto* d = std::get_if<std::shared_ptr<AnalyticsParams>>(&value.value))
        return *d ? ToJson(**d) : nlohmann::ordered_json(nullptr);
    // A null array pointer becomes an empty array, whereas a null dictionary pointer above becomes
    // null.
    if (auto* a = std::get_if<std::shared_ptr<AnalyticsArray>>(&value.value)) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        if (*a)
            for (const auto& element : **a) array.push_back(ToJson(element));
        return array;
    }
    return nullptr;
}
}  // namespace

std::string AnalyticsDelivery::EchoText(const AnalyticsCall& call) {
    std::string text = "Norva_Analytics:: " + call.call + " -> ";
    if (call.call == "LogCustomEvent") return text + "eventName = " + call.name + ", eventParams = " + JsonUtils::ToJsonString(call.params);
    const char* idName = call.call == "LevelUp" ? "level" : "missionId";
    return text + idName + " = " + std::to_string(call.id.value_or(0)) +
           ", additionalParams = " + JsonUtils::ToJsonString(call.params);
}

void AnalyticsDelivery::Deliver(const AnalyticsCall& call) {
    engine::Debug::Log(EchoText(call));
    NorvaStandIn& s = NorvaStandIn::Get();
    if (s.dataDirectory.empty()) return;
    nlohmann::ordered_json line;
    line["time"] = s.Now();
    line["call"] = call.call;
    if (call.id) line["id"] = *call.id;
    if (call.call == "LogCustomEvent") line["name"] = call.name;
    // Writes null when no parameters were passed, which stays distinct from the {} of an empty
    // dictionary.
    line["params"] = call.params ? ToJson(*call.params) : nlohmann::ordered_json(nullptr);
    const std::string path = s.dataDirectory + "/" + kFileName;
    std::ofstream out(path, std::ios::app);
    // The replace handler substitutes invalid UTF-8; the default one would throw out of the game's
    // analytics call. An indent of -1 keeps the record on a single line.
    out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    if (!out && !s.analyticsWriteFailed) {
        s.analyticsWriteFailed = true;  // said once, not for every event
        engine::Debug::LogWarning("Norva:: " + path + " cannot be written; analytics events are not delivered");
    }
}

}  // namespace norva
