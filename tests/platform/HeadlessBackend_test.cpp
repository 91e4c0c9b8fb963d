// The headless backend end to end: a fixed scene drawn by the software renderer and read back
// at sampled pixels, changed-rectangle uploads, screenshots read back through the image loader,
// a target that follows the rendering resolution, and the services it attaches.
#include <algorithm>
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Backend.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextRenderer.h"

using namespace engine;

namespace {

struct HeadlessTest : ::testing::Test {
    Engine engine;
    std::unique_ptr<Backend> backend = MakeHeadlessBackend();
    void SetUp() override {
        engine.screen.SetResolution(120, 200, true, 0);
        std::string error;
        ASSERT_TRUE(backend->Init(engine, error)) << error;
    }
    static Rgba At(const TexturePtr& frame, int x, int y) { return frame->At(x, y); }
    // A screen as large as the rendering resolution: the frame's pixels are the target's.
    void ScreenOfTheTargetsSize() {
        const int w = engine.screen.renderWidth, h = engine.screen.renderHeight;
        backend->SetScreenSize({w, h});
        engine.screen.SetResolution(w, h, true, 0);
    }
    static void ExpectColor(Rgba actual, Rgba expected, int tol = 3) {
        EXPECT_NEAR(actual.r, expected.r, tol);
        EXPECT_NEAR(actual.g, expected.g, tol);
        EXPECT_NEAR(actual.b, expected.b, tol);
    }
};

}  // namespace

TEST_F(HeadlessTest, ReportsPhoneAndKeepsResolution) {
    EXPECT_TRUE(backend->headless());
    EXPECT_EQ(engine.screen.deviceWidth, 1080);
    EXPECT_EQ(engine.screen.deviceHeight, 1920);
    EXPECT_EQ(engine.screen.renderWidth, 120);
    EXPECT_DOUBLE_EQ(backend->FrameSeconds(), 1.0 / 60.0);
    EXPECT_EQ(backend->CaptureFrame(), nullptr);  // nothing drawn yet
    std::string error;
    EXPECT_FALSE(backend->SaveScreenshot("/tmp/never.png", error));
    EXPECT_EQ(error, "no frame has been drawn yet");
}

TEST_F(HeadlessTest, FixedSceneAtSampledPixels) {
    ScreenOfTheTargetsSize();
    // Scene: dark background, a red unlit quad covering the middle, a UI-like quad with a
    // blue texture at the top-left drawn by a layer, half-transparent white over the quad's corner.
    Camera* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->backgroundColor = {0.1f, 0.1f, 0.1f, 1};
    auto quad = std::make_shared<Mesh>();
    quad->positions = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    quad->indices = {0, 1, 2, 0, 2, 3};
    GameObject* grave = GameObject::Create("Grave");
    grave->transform()->SetPosition({0, 0, 4});
    grave->AddComponent<MeshFilter>()->SetMesh(quad);
    auto* renderer = grave->AddComponent<MeshRenderer>();
    renderer->color = {1, 0, 0, 1};
    renderer->lit = false;
    auto blue = std::make_shared<Texture>(4, 4, Rgba{0, 0, 255, 255});
    RenderSystem::Get().AddLayer(100, [&](DrawList& out) {
        out.AddQuad(blue.get(), {5, 5}, {25, 25}, {1, 1, 1, 1});
        out.AddQuad(nullptr, {60, 100}, {120, 200}, {1, 1, 1, 0.5f});
    });
    backend->Present(RenderSystem::Get().BuildFrame());
    TexturePtr frame = backend->CaptureFrame();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width, 120);
    ASSERT_EQ(frame->height, 200);
    // The quad spans +-1 at depth 4: half-height 100 * 1/(4 * 0.57735) = 43.3 px, half-width 43.3 px.
    ExpectColor(At(frame, 60, 100 - 30), {255, 0, 0, 255});
    ExpectColor(At(frame, 60 - 40, 100), {255, 0, 0, 255});
    ExpectColor(At(frame, 60 - 46, 100), {26, 26, 26, 255});  // just outside: background
    ExpectColor(At(frame, 2, 190), {26, 26, 26, 255});
    ExpectColor(At(frame, 15, 15), {0, 0, 255, 255});
    ExpectColor(At(frame, 70, 110), {255, 128, 128, 255}, 4);  // white at half over red
    ExpectColor(At(frame, 110, 190), {140, 140, 140, 255}, 4);  // white at half over background
}

TEST_F(HeadlessTest, UploadsOnlyChangedRectangles) {
    ScreenOfTheTargetsSize();
    auto texture = std::make_shared<Texture>(32, 32, Rgba{255, 255, 255, 255});
    texture->linearFilter = false;
    DrawList list;
    list.AddQuad(texture.get(), {0, 0}, {32, 32}, {1, 1, 1, 1});
    backend->Present(list);
    EXPECT_EQ(backend->stats().texturesCreated, 1u);
    EXPECT_EQ(backend->stats().textureUploads, 1u);
    EXPECT_EQ(backend->stats().texelsUploaded, 32u * 32u);

    backend->Present(list);  // unchanged: no upload
    EXPECT_EQ(backend->stats().textureUploads, 1u);

    // One texel painted green: a 1x1 upload that lands where it was painted (row pitch honoured).
    texture->At(20, 10) = {0, 255, 0, 255};
    texture->MarkDirty({20, 10, 21, 11});
    texture->At(3, 30) = {255, 0, 0, 255};
    texture->MarkDirty({3, 30, 4, 31});
    backend->Present(list);
    EXPECT_EQ(backend->stats().textureUploads, 2u);
    EXPECT_EQ(backend->stats().texelsUploaded, 32u * 32u + 18u * 21u);  // the bounding rectangle of both
    EXPECT_TRUE(texture->dirtyRect().empty());
    TexturePtr frame = backend->CaptureFrame();
    ExpectColor(At(frame, 20, 10), {0, 255, 0, 255}, 0);
    ExpectColor(At(frame, 3, 30), {255, 0, 0, 255}, 0);
    ExpectColor(At(frame, 21, 10), {255, 255, 255, 255}, 0);
    EXPECT_EQ(backend->stats().texturesCreated, 1u);
}

TEST_F(HeadlessTest, TargetFollowsResolutionAndScreenshotReadsBack) {
    backend->SetScreenSize({240, 480});
    DrawList list;
    list.AddQuad(nullptr, {0, 0}, {10, 6}, {0, 1, 0, 1});
    engine.screen.SetResolution(24, 48, true, 0);  // the instant clean lowers it like this
    backend->Present(list);
    // The scene drawn at 24x48 fills the screen's 240x480 frame, ten pixels to a target pixel.
    TexturePtr frame = backend->CaptureFrame();
    ASSERT_EQ(frame->width, 240);
    ASSERT_EQ(frame->height, 480);
    ExpectColor(frame->At(45, 25), {0, 255, 0, 255}, 0);
    ExpectColor(frame->At(150, 25), {0, 0, 0, 255}, 0);

    auto path = (std::filesystem::temp_directory_path() / "gc_headless_shot.png").string();
    std::string error;
    ASSERT_TRUE(backend->SaveScreenshot(path, error)) << error;
    TexturePtr loaded = engine.Service<ImageLoader>()->Load(path);
    std::remove(path.c_str());
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->width, 240);
    ExpectColor(loaded->At(45, 25), {0, 255, 0, 255}, 0);
    ExpectColor(loaded->At(150, 25), {0, 0, 0, 255}, 0);
    EXPECT_FALSE(backend->SaveScreenshot("/nonexistent/dir/shot.png", error));
    EXPECT_NE(error.find("/nonexistent/dir/shot.png"), std::string::npos);
}

TEST_F(HeadlessTest, ServicesAttached) {
    // Web pages are recorded only, and only http(s) gets that far.
    EXPECT_TRUE(engine.platform->OpenURL("https://example.org/privacy"));
    EXPECT_FALSE(engine.platform->OpenURL("file:///etc/passwd"));
    auto* recorder = dynamic_cast<RecordingPlatformServices*>(engine.platform);
    ASSERT_TRUE(recorder);
    EXPECT_EQ(recorder->openedUrls, (std::vector<std::string>{"https://example.org/privacy"}));
    engine.platform->Vibrate(400);
    EXPECT_EQ(recorder->vibrations, (std::vector<int>{400}));

    EXPECT_EQ(engine.Service<ImageLoader>()->Load("/nonexistent/picture.png"), nullptr);
    ASSERT_FALSE(engine.log.lines.empty());
    EXPECT_NE(engine.log.lines.back().message.find("/nonexistent/picture.png"), std::string::npos);

    TextRenderer* text = engine.Service<TextRenderer>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Render("/nonexistent/font.ttf", 20, "Next", 0), nullptr);
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(font)) GTEST_SKIP() << "no system font to render with";
    TexturePtr next = text->Render(font, 20, "Next", 0);
    ASSERT_TRUE(next);
    EXPECT_GT(next->width, 20);
    EXPECT_EQ(text->Render(font, 20, "Next", 0), next);  // cached
    int covered = 0;
    for (int y = 0; y < next->height; ++y)
        for (int x = 0; x < next->width; ++x) {
            EXPECT_EQ(next->At(x, y).r, 255);
            covered += next->At(x, y).a > 128;
        }
    EXPECT_GT(covered, 20);
    // A wrapped paragraph is taller than one line.
    TexturePtr wrapped = text->Render(font, 20, "Not Enough Karma for this item", 80);
    ASSERT_TRUE(wrapped);
    EXPECT_GT(wrapped->height, next->height * 2);

    // Centred, the short last line ("item") sits in the middle of the block, not at its left edge.
    auto inkColumns = [](const Texture& t, int y0, int y1) {
        int lo = t.width, hi = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < t.width; ++x)
                if (t.At(x, y).a > 128) lo = std::min(lo, x), hi = std::max(hi, x);
        return std::make_pair(lo, hi);
    };
    TexturePtr centred = text->RenderAligned(font, 20, "Not Enough Karma for this item", 80,
                                             TextRenderer::LineAlign::Centre);
    ASSERT_TRUE(centred);
    const int lastLine = centred->height - next->height;
    const auto [leftLo, leftHi] = inkColumns(*wrapped, lastLine, wrapped->height);
    const auto [lo, hi] = inkColumns(*centred, lastLine, centred->height);
    EXPECT_LT(leftLo, 3);
    EXPECT_NEAR((lo + hi) * 0.5f, centred->width * 0.5f, 3.0f) << lo << ".." << hi << " of " << centred->width;
    EXPECT_EQ(hi - lo, leftHi - leftLo);
}

TEST(HeadlessLifetime, EngineMayOutliveBackendAndTheOtherWayRound) {
    {
        Engine engine;
        auto backend = MakeHeadlessBackend();
        std::string error;
        ASSERT_TRUE(backend->Init(engine, error)) << error;
        // Platform and services must keep working through the engine once the backend that
        // attached them is gone.
        backend.reset();
        EXPECT_TRUE(engine.platform->OpenURL("https://example.org"));
        EXPECT_EQ(engine.Service<TextRenderer>()->Render("/nonexistent.ttf", 10, "x", 0), nullptr);
    }
    auto backend = MakeHeadlessBackend();
    {
        Engine engine;
        std::string error;
        ASSERT_TRUE(backend->Init(engine, error)) << error;
        DrawList list;
        list.AddQuad(nullptr, {0, 0}, {4, 4}, {1, 1, 1, 1});
        backend->Present(list);
    }
    // The engine and the draw list are both destroyed here, so the frame has to come from what the
    // backend itself holds.
    EXPECT_TRUE(backend->CaptureFrame());
}
