// Canvas scaling over screens of every shape, the safe area, rectangle layout, and what images and labels put into the
// draw list: fill amounts, preserved aspect, cached text textures.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "engine/render/RenderSystem.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiTestKit.h"

using namespace engine;

namespace {

struct Extent {
    glm::vec2 lo{INFINITY}, hi{-INFINITY};
    float area = 0.0f;  // summed triangle area, target pixels
};

Extent Measure(const DrawList& list) {
    Extent e;
    for (const auto& v : list.vertices) {
        e.lo = glm::min(e.lo, v.position);
        e.hi = glm::max(e.hi, v.position);
    }
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        glm::vec2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
                  c = list.vertices[list.indices[i + 2]].position;
        e.area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return e;
}

DrawList DrawCanvas(Canvas* canvas) {
    DrawList list;
    canvas->Layout();
    canvas->Draw(list);
    return list;
}

}  // namespace

// An element at a corner of the canvas, its pivot on that corner.
Image* CornerBox(uitest::UiFixture& ui, const std::string& name, glm::vec2 corner, glm::vec2 size) {
    auto* img = ui.Box(name, {0, 0}, size);
    auto* rt = img->rectTransform();
    rt->anchorMin = rt->anchorMax = rt->pivot = corner;
    rt->anchoredPosition = {0, 0};
    return img;
}

TEST(CanvasScaling, ExpandsTheReferenceOverEveryShapeOfScreen) {
    struct Case {
        int w, h;
        float scale;
        glm::vec2 size;  // canvas units the screen shows
    };
    for (const Case& c : {Case{1080, 1920, 1.0f, {1080, 1920}}, Case{540, 960, 0.5f, {1080, 1920}},
                          Case{1080, 2400, 1.0f, {1080, 2400}}, Case{1170, 2532, 1170.0f / 1080.0f, {1080, 2337.2308f}},
                          Case{1536, 2048, 1.0666667f, {1440, 1920}}, Case{1920, 1080, 0.5625f, {3413.3333f, 1920}},
                          Case{1080, 1080, 0.5625f, {1920, 1920}}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        uitest::UiFixture ui(c.w, c.h);
        auto* full = ui.Box("full", {540, 960}, {0, 0});
        full->rectTransform()->StretchToParent();
        CornerBox(ui, "topLeft", {0, 1}, {200, 100});
        CornerBox(ui, "bottomRight", {1, 0}, {200, 100});
        auto* middle = ui.Box("middle", {0, 0}, {1080, 1920});  // the reference frame, centred
        middle->rectTransform()->anchoredPosition = {0, 0};
        middle->raycastTarget = false;

        EXPECT_NEAR(ui.canvas->scaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(ui.canvas->size().x, c.size.x, 1e-2f);
        EXPECT_NEAR(ui.canvas->size().y, c.size.y, 1e-2f);
        DrawList list = DrawCanvas(ui.canvas);
        ASSERT_EQ(list.vertices.size(), 16u);
        // The stretched layer covers the whole screen: no bars.
        DrawList first;
        first.vertices.assign(list.vertices.begin(), list.vertices.begin() + 4);
        Extent whole = Measure(first);
        EXPECT_NEAR(whole.lo.x, 0, 1e-2f);
        EXPECT_NEAR(whole.lo.y, 0, 1e-2f);
        EXPECT_NEAR(whole.hi.x, c.w, 1e-2f);
        EXPECT_NEAR(whole.hi.y, c.h, 1e-2f);
        // Corner elements sit on the screen's corners, at the reference's scale.
        EXPECT_NEAR(list.vertices[4].position.x, 0, 1e-2f);
        EXPECT_NEAR(list.vertices[4].position.y, 0, 1e-2f);
        glm::vec2 br = glm::max(glm::max(list.vertices[8].position, list.vertices[9].position),
                                glm::max(list.vertices[10].position, list.vertices[11].position));
        EXPECT_NEAR(br.x, c.w, 1e-2f);
        EXPECT_NEAR(br.y, c.h, 1e-2f);
        // The reference frame stays whole in the middle of the screen.
        DrawList frame;
        frame.vertices.assign(list.vertices.begin() + 12, list.vertices.end());
        Extent mid = Measure(frame);
        EXPECT_NEAR(mid.hi.x - mid.lo.x, 1080 * c.scale, 1e-2f);
        EXPECT_NEAR(mid.hi.y - mid.lo.y, 1920 * c.scale, 1e-2f);
        EXPECT_NEAR((mid.lo.x + mid.hi.x) * 0.5f, c.w * 0.5f, 1e-2f);
        EXPECT_NEAR((mid.lo.y + mid.hi.y) * 0.5f, c.h * 0.5f, 1e-2f);

        // Screen <-> canvas round trip; the finger finds the element it is on, and the stretched
        // layer at the screen's very edges.
        glm::vec2 top{100, ui.canvas->size().y - 50};
        glm::vec2 p = ui.canvas->CanvasToScreen(top);
        EXPECT_NEAR(glm::distance(ui.canvas->ScreenToCanvas(p), top), 0.0f, 1e-2f);
        EXPECT_EQ(ui.canvas->Raycast(p), ui.engine.FindByPath("topLeft")->GetComponent<Graphic>());
        EXPECT_EQ(ui.canvas->Raycast({c.w - 1.0f, c.h * 0.5f}), full);
        EXPECT_EQ(ui.canvas->Raycast({c.w - 5.0f, c.h - 5.0f}), ui.engine.FindByPath("bottomRight")->GetComponent<Graphic>());
    }
}

TEST(CanvasScaling, SafeAreaHoldsTheInterfaceWhileLayersRunToTheEdges) {
    // A 1080x2400 phone with a 120 px notch strip at the top and a 60 px gesture bar below.
    uitest::UiFixture ui;
    ui.engine.screen.SetDeviceSize(1080, 2400);
    ui.engine.screen.SetSafeInsets({0, 120, 0, 60});
    auto* dim = ui.Box("dim", {0, 0}, {0, 0});
    dim->rectTransform()->StretchToParent();
    // A whole-screen group holding a corner button, as the game's screens are built.
    GameObject* screenGo = GameObject::Create("screen", ui.canvas->transform());
    screenGo->AddComponent<RectTransform>()->StretchToParent();
    auto* button = ui.Box("button", {0, 0}, {200, 100}, screenGo->transform());
    auto* rt = button->rectTransform();
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    rt->anchoredPosition = {0, 0};

    DrawList list = DrawCanvas(ui.canvas);
    ASSERT_EQ(list.vertices.size(), 8u);
    DrawList first;
    first.vertices.assign(list.vertices.begin(), list.vertices.begin() + 4);
    Extent whole = Measure(first);
    EXPECT_NEAR(whole.lo.y, 0, 1e-2f);
    EXPECT_NEAR(whole.hi.y, 2400, 1e-2f);
    DrawList second;
    second.vertices.assign(list.vertices.begin() + 4, list.vertices.end());
    Extent box = Measure(second);
    EXPECT_NEAR(box.lo.y, 120, 1e-2f);  // just under the notch
    EXPECT_NEAR(box.hi.x, 1080, 1e-2f);
    // The tap at the element's laid-out centre (as a script finds it) hits it; the notch strip
    // above it is the dim's.
    auto corners = rt->GetWorldCorners();
    glm::vec2 at = ui.canvas->CanvasToScreen((corners[0] + corners[2]) * 0.5f);
    EXPECT_NEAR(at.y, 170, 1e-2f);
    EXPECT_EQ(ui.canvas->Raycast(at), button);
    EXPECT_EQ(ui.canvas->Raycast({1000, 60}), dim);
    EXPECT_EQ(ui.canvas->Raycast({540, 2390}), dim);

    // A screen too small for its insets keeps room for the interface.
    ui.engine.screen.SetSafeInsets({0, 5000, 0, 5000});
    ScreenRect safe = ui.engine.screen.SafeArea();
    EXPECT_GT(safe.height, 0.0f);
}

TEST(RectLayout, AnchorsPivotsAndTransformMovesAgree) {
    uitest::UiFixture ui;
    GameObject* panelGo = GameObject::Create("panel", ui.canvas->transform());
    auto* panel = panelGo->AddComponent<RectTransform>();
    panel->anchorMin = {0.0f, 0.0f};
    panel->anchorMax = {1.0f, 0.5f};
    panel->sizeDelta = {-80.0f, 0.0f};  // 40 units of margin each side
    EXPECT_FLOAT_EQ(panel->width(), 1000.0f);
    EXPECT_FLOAT_EQ(panel->height(), 960.0f);
    panel->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500.0f);
    EXPECT_FLOAT_EQ(panel->width(), 500.0f);

    GameObject* childGo = GameObject::Create("child", panelGo->transform());
    auto* child = childGo->AddComponent<RectTransform>();
    child->anchorMin = child->anchorMax = {1.0f, 1.0f};  // the panel's top-right corner
    child->pivot = {1.0f, 1.0f};
    child->sizeDelta = {100.0f, 50.0f};
    auto corners = child->GetWorldCorners();
    EXPECT_NEAR(corners[2].x, 540.0f + 250.0f, 1e-3f);  // panel centred, 500 wide
    EXPECT_NEAR(corners[2].y, 960.0f, 1e-3f);
    EXPECT_NEAR(corners[0].x, 540.0f + 150.0f, 1e-3f);

    // Moving the object through its Transform after a layout carries into anchoredPosition.
    ui.canvas->Layout();
    childGo->transform()->localPosition.x -= 30.0f;
    ui.canvas->Layout();
    EXPECT_FLOAT_EQ(child->anchoredPosition.x, -30.0f);
    child->SetPosition({400.0f, 700.0f});
    EXPECT_NEAR(glm::distance(child->position(), glm::vec2(400.0f, 700.0f)), 0.0f, 1e-3f);
}

TEST(ImageFill, FillAmountsCutTheExpectedPartOfTheRectangle) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float fill;
        glm::vec2 lo, hi;  // canvas units of the 400x400 box centred at (540, 960)
        float areaShare;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, {340, 760}, {440, 1160}, 0.25f},
        {Image::FillMethod::Horizontal, 1, 0.25f, {640, 760}, {740, 1160}, 0.25f},
        {Image::FillMethod::Vertical, 0, 0.5f, {340, 760}, {740, 960}, 0.5f},
        {Image::FillMethod::Radial360, 0, 0.125f, {540, 960}, {740, 1160}, 0.125f},  // up to the top-right corner
        {Image::FillMethod::Radial360, 0, 0.25f, {540, 960}, {740, 1160}, 0.25f},
        {Image::FillMethod::Radial360, 0, 0.5f, {540, 760}, {740, 1160}, 0.5f},
        {Image::FillMethod::Radial360, 0, 0.625f, {340, 760}, {740, 1160}, 0.625f},
        {Image::FillMethod::Radial360, 0, 1.0f, {340, 760}, {740, 1160}, 1.0f},
        {Image::FillMethod::Radial360, 0, 0.0f, {0, 0}, {0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        uitest::UiFixture ui;
        auto* img = ui.Box("bar", {540, 960}, {400, 400});
        img->type = Image::Type::Filled;
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->SetFillAmount(c.fill);
        DrawList list = DrawCanvas(ui.canvas);
        Extent e = Measure(list);
        EXPECT_NEAR(e.area, c.areaShare * 400 * 400, 1.0f) << int(c.method) << " fill " << c.fill;
        if (c.areaShare == 0.0f) continue;
        // Pixels are y down: canvas y = 1920 - pixel y.
        EXPECT_NEAR(e.lo.x, c.lo.x, 1e-2f) << c.fill;
        EXPECT_NEAR(e.hi.x, c.hi.x, 1e-2f) << c.fill;
        EXPECT_NEAR(1920 - e.hi.y, c.lo.y, 1e-2f) << c.fill;
        EXPECT_NEAR(1920 - e.lo.y, c.hi.y, 1e-2f) << c.fill;
    }
}

TEST(ImageFill, AmountIsHeldBetweenZeroAndOne) {
    uitest::UiFixture ui;
    auto* img = ui.Box("bar", {540, 960}, {100, 100});
    for (auto [in, out] : {std::pair{-0.5f, 0.0f}, {0.3f, 0.3f}, {1.7f, 1.0f}, {NAN, 0.0f}}) {
        img->SetFillAmount(in);
        EXPECT_FLOAT_EQ(img->fillAmount(), out) << in;
    }
}

TEST(ImageDraw, PreservedAspectTintAndGroupAlpha) {
    uitest::UiFixture ui;
    auto tex = std::make_shared<Texture>(200, 100);
    auto* img = ui.Box("pic", {540, 960}, {400, 400});
    img->sprite = Sprite::Create(tex);
    img->preserveAspect = true;
    img->color = {1, 1, 1, 0.8f};
    img->tint = {0.5f, 0.5f, 0.5f, 1.0f};
    img->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    DrawList list = DrawCanvas(ui.canvas);
    Extent e = Measure(list);
    EXPECT_NEAR(e.hi.x - e.lo.x, 400.0f, 1e-3f);
    EXPECT_NEAR(e.hi.y - e.lo.y, 200.0f, 1e-3f);
    EXPECT_NEAR(list.vertices[0].color.r, 0.5f, 1e-6f);
    EXPECT_NEAR(list.vertices[0].color.a, 0.4f, 1e-6f);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, tex.get());
}

namespace {
struct CountingTextRenderer : TextRenderer {
    int calls = 0;
    int lastSize = 0, lastWrap = 0;
    TexturePtr Render(const std::string&, int pixelSize, const std::string& utf8, int wrapWidth) override {
        ++calls;
        lastSize = pixelSize;
        lastWrap = wrapWidth;
        return std::make_shared<Texture>(static_cast<int>(utf8.size()) * pixelSize / 2, pixelSize);
    }
};
}  // namespace

TEST(TextLabel, RendersOnceUntilTextOrSizeChangesAndAlignsInItsRectangle) {
    uitest::UiFixture ui(540, 960);
    auto* renderer = ui.engine.AddService(std::make_unique<CountingTextRenderer>());
    GameObject* go = GameObject::Create("label", ui.canvas->transform());
    auto* label = go->AddComponent<Text>();
    label->rectTransform()->sizeDelta = {600, 200};
    label->text = "100";
    label->fontSize = 80;
    label->alignment = TextAnchor::LowerRight;

    DrawList list = DrawCanvas(ui.canvas);
    DrawCanvas(ui.canvas);
    EXPECT_EQ(renderer->calls, 1);
    // Glyphs at the screen's pixels (1080 wide), where the interface is drawn, not at the half-size
    // target: 80 canvas units are 80 pixels, the wrap 600.
    EXPECT_EQ(renderer->lastSize, 80);
    EXPECT_EQ(renderer->lastWrap, 600);
    // Lower-right: the texture's bottom-right corner is the rectangle's (840, 860) in canvas units.
    Extent e = Measure(list);
    EXPECT_NEAR(e.hi.x, 840 * 0.5f, 1e-3f);
    EXPECT_NEAR(e.hi.y, (1920 - 860) * 0.5f, 1e-3f);
    EXPECT_NEAR(e.hi.x - e.lo.x, 60.0f, 1e-3f);  // 3 glyphs of 20 px

    label->text = "200";
    DrawCanvas(ui.canvas);
    label->fontSize = 60;
    DrawCanvas(ui.canvas);
    EXPECT_EQ(renderer->calls, 3);
    EXPECT_TRUE(label->raycastTarget == false);
}

TEST(CanvasSystemLayer, TheFramesInterfaceLayerDrawsCanvasesBySortOrder) {
    uitest::UiFixture ui;
    ui.Box("back", {540, 960}, {100, 100})->color = {1, 0, 0, 1};
    auto* front = GameObject::Create("Popups")->AddComponent<Canvas>();
    front->sortingOrder = 5;
    GameObject* go = GameObject::Create("panel", front->transform());
    go->AddComponent<Image>()->color = {0, 0, 1, 1};
    ui.canvas->sortingOrder = 10;  // now above the popups canvas
    const DrawList& frame = RenderSystem::Get().BuildFrame();
    ASSERT_GE(frame.vertices.size(), 8u);
    EXPECT_EQ(frame.vertices[frame.vertices.size() - 1].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(frame.vertices[frame.vertices.size() - 5].color, glm::vec4(0, 0, 1, 1));
    // The finger meets the topmost canvas first.
    ui.engine.input.PushDown(0, {540, 960});
    ui.Frame();
    EXPECT_EQ(CanvasSystem::Get().Raycast({540, 960})->gameObject()->name, "back");
}

TEST(RectMask, ClipsDrawingAndHitsToTheMaskedRectangle) {
    uitest::UiFixture ui;
    auto* view = ui.Box("view", {540, 960}, {400, 400});
    view->raycastTarget = false;
    view->gameObject()->AddComponent<RectMask2D>();
    auto* wide = ui.Box("wide", {0, 0}, {1000, 100}, view->transform());
    ui.canvas->Layout();
    EXPECT_EQ(ui.canvas->Raycast(ui.Px({540, 960})), wide);
    EXPECT_EQ(ui.canvas->Raycast(ui.Px({900, 960})), nullptr);  // inside "wide", outside the view
    DrawList list;
    ui.canvas->Draw(list);
    ASSERT_EQ(list.commands.size(), 1u);  // the view and its content share the clip
    ASSERT_TRUE(list.commands[0].clip.has_value());
    EXPECT_EQ(*list.commands[0].clip, (ClipRect{340, 760, 400, 400}));
}

// A strip whose frame is drawn on its edges: the padding keeps its entries inside the frame, and
// the frame itself is drawn whole.
TEST(RectMask, PaddingClipsTheContentInsideTheFrameAndNotTheFrame) {
    uitest::UiFixture ui;
    auto* strip = ui.Box("strip", {540, 960}, {400, 200});
    strip->gameObject()->AddComponent<RectMask2D>()->padding = {50, 10, 30, 20};
    auto* entry = ui.Box("entry", {0, 0}, {1000, 1000}, strip->transform());
    ui.canvas->Layout();
    EXPECT_EQ(ui.canvas->Raycast(ui.Px({540, 960})), entry);
    EXPECT_EQ(ui.canvas->Raycast(ui.Px({360, 960})), strip) << "the frame's left edge is not under the entry";
    DrawList list;
    ui.canvas->Draw(list);
    ASSERT_EQ(list.commands.size(), 2u);
    ASSERT_TRUE(list.commands[0].clip.has_value());
    EXPECT_EQ(*list.commands[0].clip, (ClipRect{340, 860, 400, 200})) << "the frame is drawn whole";
    ASSERT_TRUE(list.commands[1].clip.has_value());
    // 400x200 at (340,860) in target pixels, less 50 left, 30 right, 20 at the top, 10 at the bottom.
    EXPECT_EQ(*list.commands[1].clip, (ClipRect{390, 880, 320, 170}));
}
