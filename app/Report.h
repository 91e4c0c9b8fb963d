// The headless run's report: the live player record, the active scene, the analytics calls in
// order, the log, the sounds, popups and ad requests (each with whether it came on screen), the
// scenes loaded, the mixer's volumes in decibels and the script's checkpoints. App layer.
// Systems that land later add their lists through ReportSources without the report knowing them.
#pragma once
#include <functional>
#include <string>
#include <nlohmann/json.hpp>
#include "engine/core/Engine.h"

namespace app {

// Filled by the parts of the game that have something to report (the audio manager, popups, ads).
struct ReportSources : engine::Engine::ServiceBase {
    std::function<nlohmann::ordered_json()> sounds;
    std::function<nlohmann::ordered_json()> popups;
    std::function<nlohmann::ordered_json()> ads;
    // The script's checkpoints by name: the scene, the record and where the lists stood then.
    nlohmann::ordered_json checkpoints = nlohmann::ordered_json::object();
    static ReportSources& Get(engine::Engine& engine);
};

nlohmann::ordered_json BuildReport(engine::Engine& engine);
bool WriteReport(engine::Engine& engine, const std::string& path, std::string& error);

}  // namespace app
