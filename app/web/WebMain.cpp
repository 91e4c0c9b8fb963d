// The game in the browser: the window backend on the page's canvas (SDL2 built for emscripten),
// the player's store in the page's IndexedDB, one game frame per animation frame, a pause while
// the tab is hidden (and silence), and level loads that wait for a grave the page is still fetching
// (app/web/later.js), and a pause while a phone is held sideways under the page's card asking
// to turn it upright (index.html). App layer, browser build only; the game itself is the same code.
// The page's canvas fills the browser's viewport (index.html), and SDL keeps its pixels at the
// viewport's size times the device pixel ratio: that is the screen, of whatever shape the phone
// or the browser window has. The safe-area insets of the page (a notch, a gesture bar) reach the
// game as the screen's safe area.
// gc_status() and gc_locate() let the page (and its browser test) read how the game is doing.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include "app/GameApp.h"
#include "app/Report.h"
#include "engine/audio/AudioMixer.h"
#include "engine/platform/web/BrowserStore.h"
#include "engine/platform/web/WebPlatformServices.h"

extern "C" void gc_page_functions();  // app/web/library.js

namespace {

// The graves the first package leaves out (app/web/later.js): fetched once the first level shows;
// a scene whose grave is not here yet is put first and its load waits for it.
EM_JS(void, FetchLaterGraves, (), { Module.gcLater.start(); });
EM_JS(int, SceneFilesHere, (const char* scene), { return Module.gcLater.ready(UTF8ToString(scene)) ? 1 : 0; });
EM_JS(int, SceneFilesCannotCome, (const char* scene), { return Module.gcLater.cannotCome(UTF8ToString(scene)) ? 1 : 0; });
// The page's offline copy (index.html) asks the site for a newer build once the first level
// shows, after what the visit needed first has arrived.
EM_JS(void, FirstLevelShown, (), { if (typeof gcOffline === "object" && gcOffline) gcOffline.firstLevelShown(); });
// The page's loading screen stays until the first level's first frame is on the canvas.
EM_JS(void, HideLoadingScreen, (), { if (typeof gcLoading === "object" && gcLoading) gcLoading.done(); });
// Whether the page's card asking to turn the phone upright is showing (index.html).
EM_JS(int, HeldSideways, (), { return typeof gcTurn === "object" && gcTurn && gcTurn.sideways ? 1 : 0; });
// A page left for another (or closed, or put in the browser's back-forward store) is hidden
// without a visibility change on some browsers: it goes silent then too, and comes back when shown.
EM_JS(void, ListenForPageHide, (), {
    window.addEventListener("pagehide", function () { _gc_page_hidden(1); });
    window.addEventListener("pageshow", function () { if (!document.hidden) _gc_page_hidden(0); });
});
// The page's safe-area insets in canvas pixels, left, top, right, bottom (index.html's probe).
EM_JS(void, ReadSafeInsets, (int* out), {
  var probe = document.getElementById("safe-area");
  var ratio = window.devicePixelRatio || 1;
  var sides = ["paddingLeft", "paddingTop", "paddingRight", "paddingBottom"];
  var style = probe ? getComputedStyle(probe) : null;
  for (var i = 0; i < 4; i++) HEAP32[(out >> 2) + i] = style ? Math.round((parseFloat(style[sides[i]]) || 0) * ratio) : 0;
});

// Lives as long as the page: the storage's answers and the page's calls may come at any time.
struct Page {
    std::unique_ptr<engine::WriteBehindStore> store;
    std::unique_ptr<app::GameApp> game;
    bool hidden = false;    // the tab is out of sight
    bool sideways = false;  // a phone held sideways, under the page's card
    bool paused = false;    // either of them: the game's clocks stopped and the mixer muted
    int insetsForWidth = 0, insetsForHeight = 0;  // the screen size the safe area was read for
    double firstLevelFrameMs = 0.0;  // page clock when the first level's first frame was drawn
    std::string answer;  // the last text handed to the page
};
Page& ThePage() {
    static Page* page = new Page();
    return *page;
}

// The insets change only with the screen's shape (a phone turned): read again when it changes.
void FollowSafeArea(Page& page) {
    engine::ScreenState& screen = page.game->engine.screen;
    if (screen.deviceWidth == page.insetsForWidth && screen.deviceHeight == page.insetsForHeight) return;
    page.insetsForWidth = screen.deviceWidth;
    page.insetsForHeight = screen.deviceHeight;
    int in[4] = {0, 0, 0, 0};
    ReadSafeInsets(in);
    screen.SetSafeInsets({in[0], in[1], in[2], in[3]});
}

void Frame() {
    Page& page = ThePage();
    FollowSafeArea(page);
    page.store->Pump();
    page.game->WindowFrame();
    if (page.firstLevelFrameMs == 0.0 && page.game->engine.scenes.activeScene.name.rfind("Level", 0) == 0) {
        page.firstLevelFrameMs = emscripten_get_now();
        HideLoadingScreen();
        FetchLaterGraves();
        FirstLevelShown();
    }
}

// A hidden tab gets no animation frames; the game hears of it at once (it saves and stops its
// clocks) and again when the tab is shown. Meanwhile the mixer is muted: the browser goes on
// playing what the mixer gives it, frames or not. Its volumes stay the settings' own. A phone
// held sideways pauses the game the same way, and it goes on only when the tab is in sight and
// the phone upright.
void FollowPause(Page& page) {
    const bool paused = page.hidden || page.sideways;
    if (paused == page.paused || !page.game) return;
    page.paused = paused;
    engine::Engine& engine = page.game->engine;
    engine.MakeCurrent();
    engine::AudioMixer::Get().SetMuted(paused);
    engine.SendPause(paused);
    if (paused)
        emscripten_pause_main_loop();
    else
        emscripten_resume_main_loop();
}

void SetHidden(bool hidden) {
    Page& page = ThePage();
    if (!page.game) return;
    page.hidden = hidden;
    FollowPause(page);
}

void SetSideways(bool sideways) {
    Page& page = ThePage();
    if (!page.game) return;
    page.sideways = sideways;
    FollowPause(page);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    SetHidden(event->hidden != 0);
    return EM_FALSE;
}

// Game log lines go to the browser's console at their own level, so that only errors read as errors.
void ToConsole(engine::LogType type, const std::string& message) {
    int flags = EM_LOG_CONSOLE;
    if (type == engine::LogType::Warning) flags |= EM_LOG_WARN;
    if (type == engine::LogType::Error || type == engine::LogType::Exception) flags |= EM_LOG_ERROR;
    emscripten_log(flags, "[%s] %s", engine::LogTypeName(type), message.c_str());
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void gc_page_hidden(int hidden) { SetHidden(hidden != 0); }
extern "C" EMSCRIPTEN_KEEPALIVE void gc_page_sideways(int sideways) { SetSideways(sideways != 0); }

// What the page shows of the game, as JSON: {frame, time, scene, frameSize, screenSize (the
// canvas's pixels), safeInsets (left, top, right, bottom pixels), hidden, sideways, paused, unsaved,
// failedWrites, storeError, record, errors, gameMs, firstLevelFrameMs, muted, popups}. gameMs: the last frame's
// game-side milliseconds; firstLevelFrameMs: when the first level's first frame was drawn, on the
// page's clock (milliseconds since navigation began).
extern "C" EMSCRIPTEN_KEEPALIVE const char* gc_status() {
    Page& page = ThePage();
    nlohmann::ordered_json status;
    if (!page.game) return "{}";
    engine::Engine& engine = page.game->engine;
    status["frame"] = engine.time.frameCount;
    status["time"] = engine.time.time;
    status["scene"] = engine.scenes.activeScene.name;
    status["frameSize"] = {engine.screen.renderWidth, engine.screen.renderHeight};
    status["screenSize"] = {engine.screen.deviceWidth, engine.screen.deviceHeight};
    const engine::SafeInsets& in = engine.screen.safeInsets;
    status["safeInsets"] = {in.left, in.top, in.right, in.bottom};
    status["hidden"] = page.hidden;
    status["sideways"] = page.sideways;
    status["paused"] = page.paused;
    status["unsaved"] = page.store->Unsaved();
    status["failedWrites"] = page.store->failedWrites();
    status["storeError"] = engine::BrowserStoreOpenError();
    nlohmann::ordered_json report = app::BuildReport(engine);
    status["record"] = std::move(report["record"]);
    nlohmann::ordered_json errors = nlohmann::ordered_json::array();
    for (const auto& line : engine.log.lines)
        if (line.type == engine::LogType::Error || line.type == engine::LogType::Exception) errors.push_back(line.message);
    status["errors"] = std::move(errors);
    status["gameMs"] = page.game->lastFrameGameSeconds * 1000.0;
    status["firstLevelFrameMs"] = page.firstLevelFrameMs;
    status["muted"] = engine::AudioMixer::Get().muted();
    status["popups"] = std::move(report["popups"]);
    page.answer = status.dump();
    return page.answer.c_str();
}

// The last frame's game-side milliseconds (logic, painting, the draw list), cheaply.
extern "C" EMSCRIPTEN_KEEPALIVE double gc_game_ms() {
    return ThePage().game ? ThePage().game->lastFrameGameSeconds * 1000.0 : 0.0;
}

// Where a tap on the object whose path ends with `path` lands, as {x, y} fractions of the
// frame, or null when no such object is on screen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* gc_locate(const char* path) {
    Page& page = ThePage();
    std::optional<glm::vec2> at = page.game && path ? page.game->Locate(path) : std::nullopt;
    page.answer = at ? nlohmann::ordered_json{{"x", at->x}, {"y", at->y}}.dump() : "null";
    return page.answer.c_str();
}

int main() {
    gc_page_functions();
    Page& page = ThePage();
    page.store = engine::OpenBrowserStore([](const std::string& message) {
        if (ThePage().game) ThePage().game->engine.log.Write(engine::LogType::Warning, message);
    });
    app::RunOptions options;
    options.saveDir = "/save";  // the analytics and crash trail files, for this visit only
    std::error_code ignored;
    std::filesystem::create_directories(options.saveDir, ignored);
    options.store = page.store.get();
    page.game = std::make_unique<app::GameApp>(options);
    page.game->engine.log.consoleSink = ToConsole;
    // Waiting keeps every level on its own grave; the scene being left goes on meanwhile (the
    // finish screen, the menu) under the game's waiting screen, and the fetch is usually done
    // long before a player gets there.
    page.game->engine.scenes.readyToLoad = [](const std::string& scene) { return SceneFilesHere(scene.c_str()) != 0; };
    // One that cannot be fetched (no network, never here before) is said so, with the way back
    // to the menu (GraveWaitManager).
    page.game->engine.scenes.cannotLoad = [](const std::string& scene) { return SceneFilesCannotCome(scene.c_str()) != 0; };
    if (std::string opened = engine::BrowserStoreOpenError(); !opened.empty())
        page.game->engine.log.Write(engine::LogType::Warning, "Store:: the browser's storage did not open (" + opened +
                                                               "); progress is kept for this visit and saved once it opens");
    if (std::string error = page.game->Start(app::GameApp::Display::Window); !error.empty()) {
        ToConsole(engine::LogType::Error, "the game could not start: " + error);
        return 1;
    }
    // In front of the backend's services: the buzz and the kept pictures go through the page.
    engine::Engine& engine = page.game->engine;
    engine.SetPlatform(engine.AddService(std::make_unique<engine::WebPlatformServices>(engine, engine.platform)));
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    ListenForPageHide();
    emscripten_set_main_loop(Frame, 0, EM_FALSE);
    SetSideways(HeldSideways() != 0);
    return 0;
}
