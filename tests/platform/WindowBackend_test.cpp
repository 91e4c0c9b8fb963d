// The window backend under SDL's dummy video driver (set for the test run): it starts, draws the
// scene into its rendering-resolution target and the interface over it at the window's pixels,
// reads that frame back, survives a resolution change,
// takes the window's own size as the screen's, and its window events put the game in the
// background and back.
#include <gtest/gtest.h>
#include <SDL.h>
#include <cstdlib>
#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Backend.h"
#include "engine/platform/headless/RecordingAudio.h"

using namespace engine;

TEST(WindowBackendTest, DrawsIntoRenderingResolutionTarget) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);  // never open a real window from the test run
    Engine engine;
    auto backend = MakeWindowBackend();
    std::string error;
    if (!backend->Init(engine, error)) GTEST_SKIP() << "no video driver: " << error;
    EXPECT_FALSE(backend->headless());
    // The window is the device, at its real size.
    EXPECT_EQ(engine.screen.deviceWidth, 540);
    EXPECT_EQ(engine.screen.deviceHeight, 960);
    EXPECT_EQ(engine.screen.renderWidth, 540);
    engine.screen.SetResolution(60, 100, true, 0);
    backend->PumpEvents(engine);  // no events: nothing happens

    DrawList list;
    list.AddQuad(nullptr, {0, 0}, {30, 100}, {1, 0, 0, 1});
    backend->Present(list);
    // The frame is the window's: the 60x100 scene scaled up over 540x960.
    TexturePtr frame = backend->CaptureFrame();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width, 540);
    ASSERT_EQ(frame->height, 960);
    EXPECT_EQ(frame->At(90, 480), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(frame->At(450, 480), (Rgba{0, 0, 0, 255}));

    // The interface goes over it at the window's pixels: a target pixel is nine of them across.
    engine.screen.SetResolution(30, 50, true, 0);
    list.BeginInterface();
    list.AddQuad(nullptr, {0, 0}, {1, 1}, {0, 0, 1, 1});
    backend->Present(list);
    frame = backend->CaptureFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 540);
    EXPECT_EQ(frame->At(535, 200), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(frame->At(17, 18), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(frame->At(19, 20), (Rgba{255, 0, 0, 255}));
    EXPECT_GT(backend->FrameSeconds(), 0.0);
}

TEST(WindowBackendTest, AResizedWindowIsANewScreenShape) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Engine engine;
    auto backend = MakeWindowBackend();
    std::string error;
    if (!backend->Init(engine, error)) GTEST_SKIP() << "no video driver: " << error;
    // The game renders at a fraction of the screen; a landscape window keeps that fraction.
    engine.screen.SetResolution(270, 480, true, 0);
    backend->SetScreenSize({1000, 600});
    backend->PumpEvents(engine);
    EXPECT_EQ(engine.screen.deviceWidth, 1000);
    EXPECT_EQ(engine.screen.deviceHeight, 600);
    EXPECT_EQ(engine.screen.renderWidth, 500);
    EXPECT_EQ(engine.screen.renderHeight, 300);
    DrawList list;
    list.AddQuad(nullptr, {0, 0}, {500, 300}, {0, 1, 0, 1});
    backend->Present(list);
    TexturePtr frame = backend->CaptureFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 1000);  // the window's pixels
    EXPECT_EQ(frame->height, 600);
}

TEST(WindowBackendTest, OpensAtTheSizeAskedFor) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Engine engine;
    auto backend = MakeWindowBackend();
    backend->SetScreenSize({1280, 720});
    std::string error;
    if (!backend->Init(engine, error)) GTEST_SKIP() << "no video driver: " << error;
    EXPECT_EQ(engine.screen.deviceWidth, 1280);
    EXPECT_EQ(engine.screen.deviceHeight, 720);
}

namespace {
struct PauseEar : Behaviour {
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};
}  // namespace

// Minimised or out of focus, the window is in the background: the mixer is muted and the game
// hears one pause, however many reasons pile up; it comes back only when none is left.
TEST(WindowBackendTest, MinimiseAndFocusLossMuteAndPauseUntilTheWindowIsBack) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Engine engine;
    engine.AddService(std::make_unique<RecordingAudio>());
    auto backend = MakeWindowBackend();
    std::string error;
    if (!backend->Init(engine, error)) GTEST_SKIP() << "no video driver: " << error;
    auto* ear = GameObject::Create("ear")->AddComponent<PauseEar>();
    engine.Step(1.0 / 60.0);
    backend->PumpEvents(engine);
    ASSERT_TRUE(ear->heard.empty());

    const auto send = [&](std::initializer_list<Uint8> events) {
        for (Uint8 what : events) {
            SDL_Event ev{};
            ev.type = SDL_WINDOWEVENT;
            ev.window.event = what;
            SDL_PushEvent(&ev);
        }
        backend->PumpEvents(engine);
    };
    AudioMixer& mixer = AudioMixer::Get();
    send({SDL_WINDOWEVENT_FOCUS_LOST});
    EXPECT_TRUE(backend->inBackground());
    EXPECT_TRUE(mixer.muted());
    EXPECT_EQ(ear->heard, std::vector<bool>{true});
    send({SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED});
    EXPECT_TRUE(backend->inBackground()) << "restored but still without the focus";
    EXPECT_TRUE(mixer.muted());
    send({SDL_WINDOWEVENT_FOCUS_GAINED});
    EXPECT_FALSE(backend->inBackground());
    EXPECT_FALSE(mixer.muted());
    EXPECT_EQ(ear->heard, (std::vector<bool>{true, false}));

    send({SDL_WINDOWEVENT_MINIMIZED});
    EXPECT_TRUE(mixer.muted()) << "minimised with the focus";
    send({SDL_WINDOWEVENT_RESTORED});
    EXPECT_FALSE(mixer.muted());
    EXPECT_EQ(ear->heard, (std::vector<bool>{true, false, true, false}));
}
