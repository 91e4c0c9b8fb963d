/*
 * Records analytics calls for the current engine and passes them on. The public calls each build
 * an AnalyticsCall and hand it to Record, which stores it, has AnalyticsDelivery write it and then
 * runs the attached sinks in the order they were added. The calls, the sinks and the id counter
 * share one service object.
 */
#include "publisher/NorvaAnalyticsService.h"
#include "engine/core/Engine.h"
#include "publisher/AnalyticsDelivery.h"

namespace norva {

namespace {
// Kept on the current engine, so each run (and each test's engine) starts with none.
struct State : engine::Engine::ServiceBase {
    std::vector<AnalyticsCall> calls;
    std::vector<std::pair<int, std::function<void(const AnalyticsCall&)>>> sinks;
    int nextId = 1;
};
State& S() {
    // The state is created on first use and owned by the engine, so a reference from here must not
    // be kept beyond that engine's life.
    auto& engine = engine::Engine::Current();
    if (auto* state = engine.Service<State>()) return *state;
    return *engine.AddService(std::make_unique<State>());
}
}  // namespace

void NorvaAnalyticsService::MissionStarted(int missionId, AnalyticsParams additionalParams) {
    Record({"MissionStarted", missionId, {}, std::move(additionalParams)});
}

void NorvaAnalyticsService::MissionCompleted(int missionId, AnalyticsParams additionalParams) {
    Record({"MissionCompleted", missionId, {}, std::move(additionalParams)});
}

void NorvaAnalyticsService::LevelUp(int level, std::optional<AnalyticsParams> additionalParams) {
    Record({"LevelUp", level, {}, std::move(additionalParams)});
}

void NorvaAnalyticsService::LogCustomEvent(const std::string& eventName, AnalyticsParams eventParams) {
    // A custom event carries no id, so delivery leaves the id field out of its line.
    Record({"LogCustomEvent", std::nullopt, eventName, std::move(eventParams)});
}

const std::vector<AnalyticsCall>& NorvaAnalyticsService::Calls() { return S().calls; }
void NorvaAnalyticsService::ClearCalls() { S().calls.clear(); }

int NorvaAnalyticsService::AddSink(std::function<void(const AnalyticsCall&)> sink) {
    // Ids count up and are not handed out again, so removing an old id cannot hit a later sink.
    int id = S().nextId++;
    S().sinks.emplace_back(id, std::move(sink));
    return id;
}

void NorvaAnalyticsService::RemoveSink(int id) {
    std::erase_if(S().sinks, [id](const auto& p) { return p.first == id; });
}

void NorvaAnalyticsService::Record(AnalyticsCall call) {
    S().calls.push_back(std::move(call));
    // The stand-in's own delivery (the events file and the debug echo) comes before other sinks.
    AnalyticsDelivery::Deliver(AnalyticsCall(S().calls.back()));
    // Loops over a copy, so a sink may add or remove sinks while it runs; one removed meanwhile
    // still gets this call.
    auto sinks = S().sinks;
    for (auto& [id, sink] : sinks) sink(S().calls.back());
}

}  // namespace norva
