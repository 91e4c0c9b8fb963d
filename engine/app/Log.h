// The debug log with a message hook. Engine app layer. Every line is kept (the headless report
// lists them), handed to the listeners (the ad facade turns exceptions into crash breadcrumbs)
// and to an optional console sink the app installs.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error, Exception };

class LogSystem {
public:
    using Listener = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

    void Write(LogType type, const std::string& message, const std::string& stackTrace = {});
    int AddListener(Listener listener);
    void RemoveListener(int id);

    struct Line {
        LogType type;
        std::string message;
    };
    std::vector<Line> lines;
    size_t maxLines = 100000;  // a long soak run must not grow without bound
    std::function<void(LogType, const std::string&)> consoleSink;

private:
    std::vector<std::pair<int, Listener>> listeners;
    int nextId = 1;
    int dispatchDepth = 0;
};

struct Debug {
    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    static void LogException(const std::string& message, const std::string& stackTrace = {});
};

const char* LogTypeName(LogType type);

}  // namespace engine
