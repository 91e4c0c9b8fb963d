// The game put together: an engine with the player's store, the scenes of the build list and
// (when one is attached) a platform backend; runs the window loop or a headless script.
// App layer: the only place that picks backends.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include "app/Script.h"
#include "engine/core/Engine.h"
#include "engine/store/SqliteStore.h"

namespace app {

struct RunOptions {
    std::string saveDir;              // empty: the user's data directory
    std::optional<uint32_t> seed;     // the random source's seed; fixed when absent in headless runs
    std::string adsMode = "ready";
    bool quiet = false;               // log lines to the console only when they are warnings or worse
};

class GameApp {
public:
    explicit GameApp(RunOptions options);
    ~GameApp();

    // Opens the store, registers the scenes and loads the first one. "" or what went wrong.
    std::string Start();

    // One fixed headless frame.
    void Step(double seconds = 1.0 / 60.0);
    // Plays a script; "" when it ran to the end, else the reason it stopped (with its line).
    std::string RunScript(const Script& script);

    engine::Engine engine;
    static constexpr double kFrame = 1.0 / 60.0;

private:
    std::string RunCommand(const ScriptCommand& command);
    void Frames(int count);
    glm::vec2 ToPixels(double x, double y) const;

    RunOptions options;
    std::unique_ptr<engine::SqliteStore> store;
    bool fingerDown = false;
};

}  // namespace app
