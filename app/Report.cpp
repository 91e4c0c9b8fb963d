/*
 * Gathers the state of a run into one ordered JSON object and writes it out as indented text. The
 * scene, record, analytics calls, log and mixer volumes are read directly when the report is
 * built, while sounds, popups and ads come from callbacks in a ReportSources service on the
 * engine, which GameApp::Start fills. Script checkpoints wait in that same service until the
 * report copies them.
 */
#include "app/Report.h"
#include <fstream>
#include "engine/audio/AudioMixer.h"
#include "game/state/SaveManager.h"
#include "game/state/SaveStateJson.h"
#include "publisher/NorvaAnalyticsService.h"

namespace app {

namespace {

// Declared ahead because the two overloads call each other: a parameter set holds values, and a
// value may itself hold a set or an array.
nlohmann::ordered_json ToJson(const norva::AnalyticsValue& value);

nlohmann::ordered_json ToJson(const norva::AnalyticsParams& params) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) out[key] = ToJson(value);
    return out;
}

nlohmann::ordered_json ToJson(const norva::AnalyticsValue& value) {
    // The lambda names its return type because std::visit needs the same one from every branch,
    // and null, array and scalar would differ.
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, std::shared_ptr<norva::AnalyticsParams>>) {
                return ToJson(*v);
            } else if constexpr (std::is_same_v<T, std::shared_ptr<norva::AnalyticsArray>>) {
                nlohmann::ordered_json array = nlohmann::ordered_json::array();
                for (const auto& element : *v) array.push_back(ToJson(element));
                return array;
            } else {
                return v;
            }
        },
        value.value);
}

// Calling an unset std::function would throw, so a source nobody filled gives an empty array and
// its key still appears.
nlohmann::ordered_json Listed(const std::function<nlohmann::ordered_json()>& source) {
    return source ? source() : nlohmann::ordered_json::array();
}

}  // namespace

// Created on first use, so callers share one instance whichever of them comes first.
ReportSources& ReportSources::Get(engine::Engine& engine) {
    if (auto* s = engine.Service<ReportSources>()) return *s;
    return *engine.AddService(std::make_unique<ReportSources>());
}

nlohmann::ordered_json BuildReport(engine::Engine& engine) {
    nlohmann::ordered_json report;
    report["scene"] = engine.scenes.activeScene.name;
    report["record"] = SaveManager::Instance ? SaveStateToJson(SaveManager::Instance->state) : nlohmann::ordered_json(nullptr);
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const norva::AnalyticsCall& call : norva::NorvaAnalyticsService::Calls()) {
        nlohmann::ordered_json e;
        e["call"] = call.call;
        // The id and name keys appear only when they apply, whereas params is written for each
        // call: null when it had none, an empty object for an empty set.
        if (call.id) e["id"] = *call.id;
        if (call.call == "LogCustomEvent") e["name"] = call.name;
        e["params"] = call.params ? ToJson(*call.params) : nlohmann::ordered_json(nullptr);
        events.push_back(std::move(e));
    }
    report["events"] = std::move(events);
    nlohmann::ordered_json log = nlohmann::ordered_json::array();
    for (const auto& line : engine.log.lines) log.push_back(line.message);
    report["log"] = std::move(log);
    ReportSources& sources = ReportSources::Get(engine);
    report["sounds"] = Listed(sources.sounds);
    report["popups"] = Listed(sources.popups);
    report["ads"] = Listed(sources.ads);
    report["scenesLoaded"] = engine.scenes.loadedHistory;
    // The settings screen and the finish screen set these; a script checks them here.
    nlohmann::ordered_json mixer = nlohmann::ordered_json::object();
    // A volume GetFloat cannot give is left out, since 0.0 would read as a real level: 0 dB means
    // unchanged gain.
    if (auto* audio = engine.Service<engine::AudioMixer>()) {
        for (const char* name : {"musicVol", "sfxVol", "masterVol"}) {
            float decibels = 0.0f;
            if (audio->GetFloat(name, decibels)) mixer[name] = decibels;
        }
    }
    report["mixer"] = std::move(mixer);
    if (!sources.checkpoints.empty()) report["checkpoints"] = sources.checkpoints;
    return report;
}

bool WriteReport(engine::Engine& engine, const std::string& path, std::string& error) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        error = path + ": the report cannot be written";
        return false;
    }
    // Log lines may hold any bytes; bad UTF-8 is replaced rather than failing the report.
    out << BuildReport(engine).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    if (!out) {
        error = path + ": the report could not be written completely";
        return false;
    }
    return true;
}

}  // namespace app
