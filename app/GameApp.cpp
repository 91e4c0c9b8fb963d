#include "app/GameApp.h"
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cmath>
#include <cstdio>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include "engine/app/FrameGrab.h"
#include "engine/app/Log.h"
#include "app/Report.h"
#include "engine/paint/ScreenPainter.h"
#include "engine/platform/headless/RecordingAudio.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/render/AssetCache.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/SqliteStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneAssets.h"
#include "game/state/SaveManager.h"
#include "game/state/SaveStateJson.h"
#include "game/ui/PresentationRecord.h"
#include "publisher/NorvaAnalyticsService.h"
#include "publisher/NorvaCore.h"
#include "publisher/NorvaTestHooks.h"

namespace app {

#if defined(__GLIBC__)
namespace {
// A level's pictures are decoded and its dirt drawn on worker threads, then freed by the main
// thread when the level goes. With an allocation arena per thread the next level's buffers
// could not reuse those pages and memory grew level by level: one arena keeps them shared.
// Its big buffers (pictures, maps, looks, a few MB each) stay with the process when freed,
// so the next level fills pages already there instead of faulting fresh ones in; what is
// kept never exceeds what one level needed. Set as the program loads, before any thread: the
// allocator fixes its count of arenas when a second thread first allocates (the start's content
// check reads models on workers before a game is made), and a later setting is not heard.
const bool kAllocatorTuned = mallopt(M_ARENA_MAX, 1) == 1 && mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1 &&
                             mallopt(M_TRIM_THRESHOLD, 128 << 20) == 1;
}  // namespace
#endif

GameApp::GameApp(RunOptions opts) : options(std::move(opts)) {
#if defined(__GLIBC__)
    (void)kAllocatorTuned;
#endif
    engine.log.consoleSink = [quiet = options.quiet](engine::LogType type, const std::string& message) {
        if (quiet && type == engine::LogType::Log) return;
        std::fprintf(stderr, "[%s] %s\n", engine::LogTypeName(type), message.c_str());
    };
}

GameApp::~GameApp() {
    // The store outlives every object: OnDestroy handlers may still save.
    engine.SetStore(nullptr);
}

std::string GameApp::Start(Display display) {
    // Between two scenes the old one's pictures go, in memory and on the device, before the next
    // one's come in (a picture both show is read back from the cache folder at the speed of a
    // file copy). The app owns both the engine and the backend, so the listener never outlives
    // either.
    engine.scenes.sceneUnloadedListeners.push_back([this] {
        engine::AssetCache::Get().Trim();
        if (backend) backend->ReleaseRetiredTextures();
    });
    if (display != Display::None) {
        backend = display == Display::Window ? engine::MakeWindowBackend() : engine::MakeHeadlessBackend();
        if (options.screenSize) backend->SetScreenSize(*options.screenSize, options.safeInsets);
        std::string error;
        if (!backend->Init(engine, error)) {
            backend.reset();
            return error;
        }
        // Pictures of frames (the finish screen's before and after) only where frames are drawn.
        engine.AddService(std::make_unique<engine::FrameGrab>())->drawsFrames = true;
    }
    if (display == Display::None && options.screenSize) {
        engine.screen.SetDeviceSize(options.screenSize->width, options.screenSize->height);
        engine.screen.SetSafeInsets(options.safeInsets);
    }
    // Sound: the speakers in a window, a recording everywhere else (the report lists the plays).
    if (display == Display::Window)
        engine.AddService(std::make_unique<engine::SdlAudio>());
    else
        engine.AddService(std::make_unique<engine::RecordingAudio>());
    const std::string dir = options.saveDir.empty() ? engine::SqliteStore::DefaultSaveDir() : options.saveDir;
    if (options.store) {
        engine.SetStore(options.store);
    } else {
#if defined(__EMSCRIPTEN__)
        // The page always hands the game the browser's store: SQLite stays out of its download.
        return "no store was handed to the game";
#else
        auto opened = engine::SqliteStore::Open(dir, [this](const std::string& e) { engine.log.Write(engine::LogType::Error, e); });
        if (!opened.store) return opened.error;
        store = std::move(opened.store);
        engine.SetStore(store.get());
#endif
    }
    engine.random.Seed(options.seed.value_or(20261223u));
    norva::NorvaCore::SetDataDirectory(dir);
    norva::NorvaCore::SetFontFile(gamescenes::ContentPath("fonts/DejaVuSans.ttf"));
    if (!norva::NorvaTestHooks::SetAdMode(options.adsMode)) return "unknown ads mode \"" + options.adsMode + "\"";
    // Interface pieces every scene relies on: the default font, and finger events for scenes
    // with colliders but no canvas.
    engine::CanvasSystem::Get().defaultFont = gamescenes::ContentPath("fonts/DejaVuSans.ttf");
    engine::EventSystem::Get();
    ReportSources& report = ReportSources::Get(engine);
    report.sounds = [] { return nlohmann::ordered_json(PresentationRecord::Sounds()); };
    report.popups = [] { return nlohmann::ordered_json(PresentationRecord::Popups()); };
    report.ads = [] {
        nlohmann::ordered_json ads = nlohmann::ordered_json::array();
        for (const auto& request : norva::NorvaTestHooks::AdRequests())
            ads.push_back({{"kind", request.kind}, {"location", request.location}, {"shown", request.shown}});
        return ads;
    };
    if (std::string error = gamescenes::RegisterAll(engine.scenes); !error.empty()) return error;
    // Before anything loads: the first scene's catalogues read their pictures through the cache
    // too, and would otherwise decode every one of them again on every start.
    gamescenes::UseDecodedPictureFolder();
    engine.LoadSceneNow(0);
    // The first scene's store object found the record out of reach: nothing may play on it.
    if (!engine.stopReason().empty()) return engine.stopReason();
    return "";
}

void GameApp::Step(double seconds) {
    if (timings) return TimedStep(seconds);
    engine.Step(seconds);
    // The window presents this frame right after: its picture is read back from there.
    if (!presentAfterStep) DeliverFrameGrab();
    GoToStartScene();
}

void GameApp::DeliverFrameGrab(bool presented) {
    if (auto* grab = engine.Service<engine::FrameGrab>(); grab && grab->pending()) {
        if (backend) {
            if (!presented) backend->Present(engine::RenderSystem::Get().BuildFrame());
            grab->Deliver(backend->CaptureFrame());
        } else {
            grab->Deliver(nullptr);
        }
    }
}

void GameApp::TimedStep(double seconds) {
    using Clock = RunnerTimings::Clock;
    const auto span = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); };
    FrameSample sample;
    const size_t loadsBefore = engine.scenes.loadedHistory.size();
    const double paintBefore = engine::ScreenPainter::secondsPainting;
    const auto started = Clock::now();
    engine.Step(seconds);
    auto* grab = engine.Service<engine::FrameGrab>();
    const bool grabbing = grab && grab->pending();
    GoToStartScene();
    const auto stepped = Clock::now();
    const auto& list = engine::RenderSystem::Get().BuildFrame();
    const auto listed = Clock::now();
    const bool loaded = engine.scenes.loadedHistory.size() != loadsBefore;
    // A frame whose picture is asked for is drawn once, for both.
    const bool sampled = timings->RasterThisFrame(engine.time.frameCount, loaded || sceneJustLoaded);
    if (backend && (sampled || grabbing)) {
        backend->Present(list);
        sample.raster = span(listed, Clock::now());
    }
    if (grabbing) DeliverFrameGrab(backend != nullptr);
    sceneJustLoaded = loaded;
    const auto drawn = Clock::now();
    sample.paint = engine::ScreenPainter::secondsPainting - paintBefore;
    sample.logic = std::max(0.0, span(started, stepped) - sample.paint);
    sample.drawList = span(stepped, listed);
    sample.scenesLoaded = static_cast<int>(engine.scenes.loadedHistory.size() - loadsBefore);
    sample.buildIndex = engine.scenes.activeScene.buildIndex;
    sample.scene = engine.scenes.activeScene.name;
    timings->Add(std::move(sample), drawn);
}

// The first scene's objects are set up after its first frame; then the chosen scene replaces
// the level the first scene handed over to.
void GameApp::GoToStartScene() {
    if (options.scene.empty() || engine.time.frameCount < 1) return;
    const int index = engine.scenes.IndexOf(options.scene);
    if (index < 0)
        engine.log.Write(engine::LogType::Error, "--scene: \"" + options.scene + "\" is not in the build list");
    else
        engine.RequestSceneLoad(index);
    options.scene.clear();
}

void GameApp::RunWindow(uint64_t frameLimit) {
    if (!backend) return;
    backend->FrameSeconds();  // the clock starts now, not when the store was opened
    for (uint64_t frame = 0; !engine.quitRequested() && (frameLimit == 0 || frame < frameLimit); ++frame)
        if (!WindowFrame()) break;
}

bool GameApp::WindowFrame() {
    if (!backend) return false;
    backend->PumpEvents(engine);
    if (engine.quitRequested()) return false;
    const double seconds = backend->FrameSeconds();
    if (backend->inBackground()) {
        // Paused out of sight: no game time passes, nothing is drawn, and the window only listens
        // (a few times a second) for coming back.
        lastFrameGameSeconds = 0.0;
#ifndef __EMSCRIPTEN__
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
#endif
        return true;
    }
    const auto start = std::chrono::steady_clock::now();
    presentAfterStep = true;
    Step(seconds);
    presentAfterStep = false;
    const auto& list = engine::RenderSystem::Get().BuildFrame();
    lastFrameGameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    backend->Present(list);
    DeliverFrameGrab(true);
    return !engine.quitRequested();
}

void GameApp::SetScreenSize(engine::ScreenSize size, engine::SafeInsets insets) {
    options.screenSize = size;
    options.safeInsets = insets;
    if (backend) {
        backend->SetScreenSize(size, insets);
    } else {
        engine.screen.SetDeviceSize(size.width, size.height);
        engine.screen.SetSafeInsets(insets);
    }
}

std::optional<glm::vec2> GameApp::Locate(const std::string& path) {
    engine::GameObject* target = engine.FindByPath(path);
    if (!target) return std::nullopt;
    std::optional<glm::vec2> at = ScreenCentre(*target);
    if (!at) return std::nullopt;
    return glm::vec2(at->x / static_cast<float>(engine.screen.renderWidth), at->y / static_cast<float>(engine.screen.renderHeight));
}

std::string GameApp::Shot(const std::string& pngPath) {
    if (!backend) return "shot needs a display backend; this run draws nothing";
    backend->Present(engine::RenderSystem::Get().BuildFrame());
    // Scripts name their pictures under folders of their own ("out/..."): make the folder.
    std::error_code ec;
    if (auto folder = std::filesystem::path(pngPath).parent_path(); !folder.empty())
        std::filesystem::create_directories(folder, ec);
    std::string error;
    if (!backend->SaveScreenshot(pngPath, error)) {
        fileNotWritten = true;
        return error;
    }
    return "";
}

void GameApp::Frames(int count) {
    for (int i = 0; i < count && !engine.quitRequested(); ++i) Step(kFrame);
}

std::optional<glm::vec2> GameApp::ScreenCentre(engine::GameObject& target) const {
    // An interface element: the middle of its rectangle, through its canvas.
    if (auto* rect = target.GetComponent<engine::RectTransform>()) {
        if (auto* canvas = target.GetComponentInParent<engine::Canvas>()) {
            auto corners = rect->GetWorldCorners();
            return canvas->CanvasToScreen((corners[0] + corners[2]) * 0.5f);
        }
    }
    // A scene object: its position as the main camera sees it.
    if (engine::Camera* camera = engine::Camera::main()) {
        glm::vec3 p = camera->WorldToScreenPoint(target.transform()->position());
        if (p.z > 0.0f) return glm::vec2(p.x, p.y);
    }
    return std::nullopt;
}

glm::vec2 GameApp::ToPixels(double x, double y) const {
    return {static_cast<float>(x * engine.screen.renderWidth), static_cast<float>(y * engine.screen.renderHeight)};
}

std::string GameApp::RunScript(const Script& script) { return RunCommands(script.commands); }

std::string GameApp::RunCommands(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& command : commands) {
        // A block's own lines name themselves when they stop the run.
        if (command.kind == ScriptCommand::Kind::While) {
            if (std::string error = RunWhile(command); !error.empty()) return error;
        } else if (std::string error = RunCommand(command); !error.empty()) {
            return "line " + std::to_string(command.line) + ": " + error;
        }
        if (engine.quitRequested()) break;
    }
    return "";
}

// The block repeats while its object is on screen; one that is still there after every round
// means the play went another way than the script expects, which stops the run.
std::string GameApp::RunWhile(const ScriptCommand& block) {
    const int rounds = static_cast<int>(block.numbers[0]);
    for (int round = 0; engine.FindByPath(block.text); ++round) {
        if (round == rounds)
            return "line " + std::to_string(block.line) + ": while " + QuoteWord(block.text) + ": still on screen after " +
                   std::to_string(rounds) + " rounds";
        if (std::string error = RunCommands(block.body); !error.empty()) return error;
        if (engine.quitRequested()) break;
    }
    return "";
}

// The record and the scene as they are now, kept in the report under the name.
void GameApp::Checkpoint(const std::string& name) {
    nlohmann::ordered_json point;
    point["scene"] = engine.scenes.activeScene.name;
    point["record"] = SaveManager::Instance ? SaveStateToJson(SaveManager::Instance->state) : nlohmann::ordered_json(nullptr);
    // Where the run's lists stood, so a check can read what happened between two checkpoints.
    point["events"] = norva::NorvaAnalyticsService::Calls().size();
    point["scenesLoaded"] = engine.scenes.loadedHistory.size();
    ReportSources::Get(engine).checkpoints[name] = std::move(point);
}

namespace {
// Frames for a stretch of play: the first frame at or past it, as a timed routine would see it.
// The parser bounds every number; this keeps the conversion defined for any script built in code.
int FramesFor(double seconds) {
    const double frames = std::ceil(std::clamp(seconds, 0.0, kMaxScriptSeconds) / GameApp::kFrame - 1e-6);
    return static_cast<int>(std::max(frames, 0.0));
}
}  // namespace

// A finger still down lifts in a frame of its own before the next press: the input takes a press
// of a finger lifted within the same frame a frame later.
void GameApp::LiftFinger() {
    if (!fingerDown) return;
    engine.input.PushUp(0, engine.input.position);
    fingerDown = false;
    Frames(1);
}

std::string GameApp::RunCommand(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    auto& input = engine.input;
    switch (c.kind) {
        case Kind::Wait:
            Frames(FramesFor(c.numbers[0]));
            return "";
        case Kind::Frames:
            Frames(static_cast<int>(std::clamp(c.numbers[0], 0.0, kMaxScriptFrames)));
            return "";
        case Kind::Key:
            input.PushKey(c.text);
            Frames(1);
            return "";
        case Kind::Press:
            LiftFinger();
            input.PushDown(0, ToPixels(c.numbers[0], c.numbers[1]));
            fingerDown = true;
            Frames(1);
            return "";
        case Kind::Move:
            input.PushMove(0, ToPixels(c.numbers[0], c.numbers[1]));
            Frames(1);
            return "";
        case Kind::Release:
            if (!fingerDown) return "release without a finger on the screen";
            input.PushUp(0, input.position);
            fingerDown = false;
            Frames(1);
            return "";
        case Kind::Drag: {
            const glm::vec2 from = ToPixels(c.numbers[0], c.numbers[1]);
            const glm::vec2 to = ToPixels(c.numbers[2], c.numbers[3]);
            const int steps = std::max(1, FramesFor(c.numbers[4]));
            LiftFinger();
            input.PushDown(0, from);
            Frames(1);
            for (int i = 1; i <= steps; ++i) {
                input.PushMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
                Frames(1);
            }
            input.PushUp(0, to);
            fingerDown = false;
            Frames(1);
            return "";
        }
        case Kind::Flick: {
            // Down, through every point and up, all delivered within one frame.
            LiftFinger();
            input.PushDown(0, ToPixels(c.numbers[0], c.numbers[1]));
            for (size_t i = 2; i + 1 < c.numbers.size(); i += 2) input.PushMove(0, ToPixels(c.numbers[i], c.numbers[i + 1]));
            input.PushUp(0, ToPixels(c.numbers[c.numbers.size() - 2], c.numbers.back()));
            fingerDown = false;
            Frames(1);
            return "";
        }
        case Kind::Tap: {
            engine::GameObject* target = engine.FindByPath(c.text);
            if (!target) return "tap: no active object's path ends with " + QuoteWord(c.text);
            std::optional<glm::vec2> at = ScreenCentre(*target);
            if (!at) return "tap: \"" + target->Path() + "\" is neither on a canvas nor in the camera's view";
            LiftFinger();
            input.PushDown(0, *at);
            Frames(1);
            input.PushUp(0, *at);
            fingerDown = false;
            Frames(1);
            return "";
        }
        case Kind::Shot:
            return Shot(c.text);
        case Kind::Ads:
            norva::NorvaTestHooks::SetAdMode(c.text);  // the script's parser already checked the mode
            return "";
        case Kind::Checkpoint:
            Checkpoint(c.text);
            return "";
        case Kind::While:
            return RunWhile(c);
    }
    return "unknown command";
}

}  // namespace app
