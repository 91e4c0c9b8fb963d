/*
 * Debug's calls all pass through one helper, which writes to the current engine's log, or to
 * stderr when there is no engine. The log stores a line first, then passes it to the console sink
 * and last to the listeners.
 */
#include "engine/app/Log.h"
#include <algorithm>
#include <cstdio>
#include "engine/core/Engine.h"

namespace engine {

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Log: return "Log";
        case LogType::Warning: return "Warning";
        case LogType::Error: return "Error";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

void LogSystem::Write(LogType type, const std::string& message, const std::string& stackTrace) {
    // Drops the oldest tenth in one go, 10000 lines at the default limit, so the costly shift of
    // the vector does not happen on every line once the log is full.
    if (lines.size() >= maxLines) lines.erase(lines.begin(), lines.begin() + static_cast<long>(maxLines / 10));
    lines.push_back({type, message});
    if (consoleSink) consoleSink(type, message);
    // A listener that logs must not loop back into itself without end.
    if (dispatchDepth > 2) return;
    // Depths 0, 1 and 2 reach the listeners; a line logged from the third nested call is only
    // stored and sent to the sink.
    ++dispatchDepth;
    // Iterating a copy lets a listener add or remove listeners during the call; one removed
    // meanwhile still gets this message.
    auto snapshot = listeners;
    for (auto& [id, listener] : snapshot) listener(message, stackTrace, type);
    --dispatchDepth;
}

int LogSystem::AddListener(Listener listener) {
    int id = nextId++;
    listeners.emplace_back(id, std::move(listener));
    return id;
}

void LogSystem::RemoveListener(int id) {
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [id](auto& p) { return p.first == id; }),
                    listeners.end());
}

namespace {
void WriteCurrent(LogType type, const std::string& message, const std::string& trace = {}) {
    if (Engine::HasCurrent()) {
        Engine::Current().log.Write(type, message, trace);
    } else {
        std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), message.c_str());
    }
}
}  // namespace

void Debug::Log(const std::string& message) { WriteCurrent(LogType::Log, message); }
void Debug::LogWarning(const std::string& message) { WriteCurrent(LogType::Warning, message); }
void Debug::LogError(const std::string& message) { WriteCurrent(LogType::Error, message); }
void Debug::LogException(const std::string& message, const std::string& stackTrace) {
    WriteCurrent(LogType::Exception, message, stackTrace);
}

}  // namespace engine
