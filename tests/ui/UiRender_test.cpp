// The interface as the player sees it: a canvas drawn through the frame's interface layer by the
// headless backend's software renderer, read back pixel by pixel, at the screen's own resolution
// over a scene drawn at half of it.
#include <gtest/gtest.h>
#include "engine/platform/Backend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiTestKit.h"

using namespace engine;

TEST(UiRender, ImagesFillsAndLabelsReachTheScreen) {
    uitest::UiFixture ui;
    auto backend = MakeHeadlessBackend();
    std::string error;
    ASSERT_TRUE(backend->Init(ui.engine, error)) << error;
    ui.SetRender(540, 960);
    CanvasSystem::Get().defaultFont = std::string(GC_CONTENT_DIR) + "/fonts/DejaVuSans.ttf";

    auto* red = ui.Box("red", {540, 1500}, {400, 200});
    red->color = {1, 0, 0, 1};
    auto* bar = ui.Box("bar", {540, 960}, {400, 100});
    bar->color = {0, 1, 0, 1};
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->SetFillAmount(0.5f);
    GameObject* labelGo = GameObject::Create("levelText", ui.canvas->transform());
    auto* label = labelGo->AddComponent<Text>();
    label->rectTransform()->sizeDelta = {600, 150};
    label->rectTransform()->anchoredPosition = {0, -500};  // canvas (540, 460)
    label->text = "Level 7";
    label->fontSize = 100;
    label->alignment = TextAnchor::MiddleCenter;

    ui.Frame();
    backend->Present(RenderSystem::Get().BuildFrame());
    TexturePtr frame = backend->CaptureFrame();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width, 1080);  // the screen, not the 540-wide target
    ASSERT_EQ(frame->height, 1920);
    auto at = [&](glm::vec2 canvasPoint) {
        glm::vec2 px = ui.canvas->CanvasToScreen(canvasPoint) * 2.0f;
        return frame->At(static_cast<int>(px.x), static_cast<int>(px.y));
    };
    EXPECT_EQ(at({540, 1500}), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at({400, 960}), (Rgba{0, 255, 0, 255}));  // the filled left half
    EXPECT_NE(at({700, 960}), (Rgba{0, 255, 0, 255}));  // the empty right half
    // Some glyph coverage inside the label's rectangle, none just outside it.
    int lit = 0;
    for (int y = 440; y <= 480; y += 2)
        for (int x = 300; x <= 780; x += 2) lit += at({float(x), float(y)}).r > 200 ? 1 : 0;
    EXPECT_GT(lit, 20);
    EXPECT_EQ(at({100, 460}), at({100, 300}));
    // The letters were rendered at the screen's pixels: as tall as at full resolution.
    ASSERT_TRUE(label->texture());
    EXPECT_GE(label->texture()->height, 100);
    // The box's edge falls on the screen's own pixels: no half-lit column of a scaled-up target.
    // (The red box's left edge is canvas x 340: target pixel 170, screen pixel 340.)
    EXPECT_EQ(frame->At(340, 420), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(frame->At(339, 420), (Rgba{0, 0, 0, 255}));
}
