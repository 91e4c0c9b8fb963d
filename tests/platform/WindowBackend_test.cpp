// The window backend under SDL's dummy video driver (set for the test run): it starts, draws into
// its rendering-resolution target, reads that target back and survives a resolution change.
#include <gtest/gtest.h>
#include <cstdlib>
#include "engine/core/Engine.h"
#include "engine/platform/Backend.h"

using namespace engine;

TEST(WindowBackendTest, DrawsIntoRenderingResolutionTarget) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);  // never open a real window from the test run
    Engine engine;
    engine.screen.SetResolution(60, 100, true, 0);
    auto backend = MakeWindowBackend();
    std::string error;
    if (!backend->Init(engine, error)) GTEST_SKIP() << "no video driver: " << error;
    EXPECT_FALSE(backend->headless());
    EXPECT_EQ(engine.screen.deviceWidth, 1080);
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
