// The game put together: an engine with the player's store, the scenes of the build list and
// (when one is attached) a platform backend; runs the window loop or a headless script.
// App layer: the only place that picks backends.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include "app/RunnerTimings.h"
#include "app/Script.h"
#include "engine/core/Engine.h"
#include "engine/platform/Backend.h"
#include "engine/store/KeyValueStore.h"

namespace app {

struct RunOptions {
    std::string saveDir;              // empty: the user's data directory
    std::optional<uint32_t> seed;     // the random source's seed; fixed when absent in headless runs
    std::string adsMode = "ready";
    bool quiet = false;               // log lines to the console only when they are warnings or worse
    std::string scene;                // a scene to go to once the first scene has set up (QA, the showcase)
    engine::KeyValueStore* store = nullptr;  // a store the caller keeps (the browser's); none: store.db in saveDir
    // The screen the game plays on (--size): headless, exactly this device; a window opens at
    // this size. None: a 1080x1920 phone headless, a 540x960 window.
    std::optional<engine::ScreenSize> screenSize;
    engine::SafeInsets safeInsets;    // headless: the edges a notch or gesture bar takes
};

class GameApp {
public:
    explicit GameApp(RunOptions options);
    ~GameApp();

    enum class Display { None, Headless, Window };
    // Starts the backend (None: no drawing at all, for tests), opens the store, registers the
    // scenes and loads the first one. "" or what went wrong.
    std::string Start(Display display = Display::None);

    // The window loop: events, a frame on the real clock, drawing, until the player quits.
    // frameLimit > 0 stops after that many frames (the CI check of the window).
    void RunWindow(uint64_t frameLimit = 0);
    // One turn of the window loop, for hosts that call back once a frame (the browser); false
    // once the player has quit.
    bool WindowFrame();
    // The game's own share of the last window frame (logic, painting, the draw list), in seconds.
    double lastFrameGameSeconds = 0.0;
    // Draws the current frame and writes it as a PNG. "" or what went wrong.
    std::string Shot(const std::string& pngPath);
    // Where a tap on the active object whose path ends with `path` lands, as fractions of the
    // screen (as the script's tap finds it); nothing when there is no such object on screen.
    std::optional<glm::vec2> Locate(const std::string& path);
    // The last drawn frame, or null.
    engine::TexturePtr CaptureFrame() { return backend ? backend->CaptureFrame() : nullptr; }
    // The backend frames are drawn by (null when this run draws nothing).
    engine::Backend* display() { return backend.get(); }

    // Turns the device into a screen of this size at once (a phone turned, a window resized):
    // the next frame is laid out and drawn for it. Before Start it only sets what Start opens.
    void SetScreenSize(engine::ScreenSize size, engine::SafeInsets insets = {});

    // One fixed headless frame.
    void Step(double seconds = 1.0 / 60.0);
    // Plays a script; "" when it ran to the end, else the reason it stopped (with its line).
    std::string RunScript(const Script& script);
    // A file the run was asked for (a shot) could not be written whole: the run failed, though
    // the script itself is sound.
    bool fileNotWritten = false;

    engine::Engine engine;
    // When set, every headless frame is also turned into its draw list and rasterised, each
    // phase timed into it (the runner's --timings).
    RunnerTimings* timings = nullptr;
    static constexpr double kFrame = 1.0 / 60.0;

private:
    std::string RunCommand(const ScriptCommand& command);
    std::string RunCommands(const std::vector<ScriptCommand>& commands);
    std::string RunWhile(const ScriptCommand& block);
    void Checkpoint(const std::string& name);
    void Frames(int count);
    void LiftFinger();
    glm::vec2 ToPixels(double x, double y) const;
    // Where a tap on the object lands, in rendering pixels.
    std::optional<glm::vec2> ScreenCentre(engine::GameObject& target) const;

    RunOptions options;
    std::unique_ptr<engine::Backend> backend;
    std::unique_ptr<engine::KeyValueStore> store;  // the game's own, when the caller hands it none
    bool fingerDown = false;
    void GoToStartScene();
    void TimedStep(double seconds);
    // A picture of this frame was asked for (the finish screen's before and after): drawn now,
    // unless the frame is presented anyway (presented true), when the shown frame is read back.
    void DeliverFrameGrab(bool presented = false);
    bool presentAfterStep = false;  // the window's frame: Step is followed by the frame's Present
    bool sceneJustLoaded = false;  // the last timed frame ended in a scene load
};

}  // namespace app
