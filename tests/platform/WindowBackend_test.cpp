// The window backend under SDL's dummy video driver (set for the test run): it starts, draws into
// its rendering-resolution target, reads that target back, survives a resolution change, and
// takes the window's own size as the screen's.
#include <gtest/gtest.h>
#include <cstdlib>
#include "engine/core/Engine.h"
#include "engine/platform/Backend.h"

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
    TexturePtr frame = backend->CaptureFrame();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width, 60);
    EXPECT_EQ(frame->At(10, 50), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(frame->At(50, 50), (Rgba{0, 0, 0, 255}));

    engine.screen.SetResolution(30, 50, true, 0);
    backend->Present(list);
    frame = backend->CaptureFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 30);
    EXPECT_EQ(frame->At(29, 10), (Rgba{255, 0, 0, 255}));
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
    EXPECT_EQ(frame->width, 500);
    EXPECT_EQ(frame->height, 300);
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
