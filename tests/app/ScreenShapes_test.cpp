// A level played on screens of the shapes players have (9:16, 20:9, 19.5:9 and 21:9 phones, a 3:4
// tablet, a landscape window): the interface keeps to its corners and edges on screen, the grave
// stays whole in the camera at least at its 9:16 size, a tap at a button's middle on screen
// presses it, and a drag over the grave paints the stone under the finger.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include "app/GameApp.h"
#include "app/ScriptRecord.h"
#include "engine/paint/ScreenPainter.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Graphic.h"
#include "game/cleaning/SimController.h"
#include "game/state/SaveManager.h"

namespace {

namespace fs = std::filesystem;

struct Shape {
    int w, h;
    engine::SafeInsets insets{};  // a notch at the top, a gesture bar at the bottom
};

std::string Name(const Shape& s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h) + (s.insets.top || s.insets.bottom ? "_notched" : "");
}
void PrintTo(const Shape& s, std::ostream* os) { *os << Name(s); }

// A screen rectangle in rendering pixels (origin top-left).
struct Box {
    glm::vec2 lo, hi;
    glm::vec2 centre() const { return (lo + hi) * 0.5f; }
};

class ScreenShapes : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gravecare-shapes-" + Name(GetParam()) + "-" + std::to_string(::getpid()));
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir, ec);
        // The third level opens each step with its tool choices at the bottom of the screen.
        const fs::path record = dir / "record.txt";
        std::ofstream(record) << "# record: playerLevel=3 levelUnlocked=3 loadSceneIndex=2 karmaPts=1000\n";
        std::string error;
        ASSERT_TRUE(app::SeedRecordFromScript(record.string(), dir.string(), error)) << error;
        app::RunOptions options;
        options.saveDir = dir.string();
        options.quiet = true;
        options.screenSize = engine::ScreenSize{GetParam().w, GetParam().h};
        options.safeInsets = GetParam().insets;
        game = std::make_unique<app::GameApp>(options);
        ASSERT_EQ(game->Start(app::GameApp::Display::Headless), "");
        ASSERT_EQ(game->engine.screen.deviceWidth, GetParam().w);
        ASSERT_EQ(game->engine.screen.deviceHeight, GetParam().h);
        Seconds(2.6);  // the level has opened on its first step's choices
    }
    void TearDown() override {
        game.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) game->Step();
    }
    glm::vec2 Render() const {
        return {static_cast<float>(game->engine.screen.renderWidth), static_cast<float>(game->engine.screen.renderHeight)};
    }
    engine::GameObject* Find(const std::string& path) { return game->engine.FindByPath(path); }
    // Where an interface element lies on screen, in rendering pixels.
    Box OnScreen(const std::string& path) {
        engine::GameObject* go = game->engine.FindByPath(path);
        if (!go) {
            ADD_FAILURE() << path << " is not on screen";
            return {};
        }
        auto corners = go->GetComponent<engine::RectTransform>()->GetWorldCorners();
        const engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>();
        Box box{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
        for (glm::vec2 c : corners) {
            glm::vec2 p = canvas->CanvasToScreen(c);
            box.lo = glm::min(box.lo, p);
            box.hi = glm::max(box.hi, p);
        }
        return box;
    }
    engine::ScreenPainter* Painter(int step) {
        auto* sim = game->engine.FindByPath("SimController")->GetComponent<SimController>();
        return sim && step < static_cast<int>(sim->screenPainters.size()) ? sim->screenPainters[step] : nullptr;
    }
    // The grave as the main camera shows it, in rendering pixels.
    Box GraveOnScreen() {
        engine::ScreenPainter* painter = Painter(0);
        if (!painter || !painter->target) return {};
        const engine::Camera* camera = engine::Camera::main();
        const auto& mesh = painter->target->GetComponent<engine::MeshFilter>()->mesh();
        Box box{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
        for (glm::vec3 v : mesh->positions) {
            glm::vec3 p = camera->WorldToScreenPoint(painter->target->transform()->TransformPoint(v));
            box.lo = glm::min(box.lo, glm::vec2(p));
            box.hi = glm::max(box.hi, glm::vec2(p));
        }
        return box;
    }
    float CanvasScale() const { return engine::CanvasScale({1080.0f, 1920.0f}, Render()); }
    void ExpectOnScreen(const Box& b, const std::string& what) {
        const glm::vec2 size = Render();
        EXPECT_GE(b.lo.x, -0.5f) << what;
        EXPECT_GE(b.lo.y, -0.5f) << what;
        EXPECT_LE(b.hi.x, size.x + 0.5f) << what;
        EXPECT_LE(b.hi.y, size.y + 0.5f) << what;
    }

    fs::path dir;
    std::unique_ptr<app::GameApp> game;
};

TEST_P(ScreenShapes, InterfaceKeepsItsAnchorsOnScreen) {
    const glm::vec2 size = Render();
    const engine::ScreenRect safe = game->engine.screen.SafeArea();
    const float safeTop = safe.y, safeBottom = safe.y + safe.height;
    // Near a corner of the safe area: inside it, within 80 reference units of both its edges.
    const float nearEdge = 80.0f * CanvasScale();
    Box karma = OnScreen("DisplayKarmaPts");
    ExpectOnScreen(karma, "karma panel");
    EXPECT_LT(karma.lo.x, nearEdge);
    EXPECT_GE(karma.lo.y, safeTop - 0.5f);
    EXPECT_LT(karma.lo.y, safeTop + nearEdge);
    Box settings = OnScreen("settingsBtn");
    ExpectOnScreen(settings, "settings button");
    EXPECT_GT(settings.hi.x, size.x - nearEdge);
    EXPECT_GE(settings.lo.y, safeTop - 0.5f);
    EXPECT_LT(settings.lo.y, safeTop + nearEdge);

    // The bars at the top, in the middle; the choices at the bottom, above the banner.
    Box bar = OnScreen("progressBarGo");
    ExpectOnScreen(bar, "progress bar");
    EXPECT_LT(bar.hi.y, size.y * 0.3f);
    EXPECT_NEAR(bar.centre().x, size.x * 0.5f, 1.0f);
    Box banner = OnScreen("NorvaBanner/strip");
    EXPECT_NEAR(banner.hi.y, safeBottom, 0.5f);
    EXPECT_NEAR(banner.hi.x - banner.lo.x, size.x, 0.5f);
    for (const char* choice : {"defaultBtn", "buyBtn", "videoBtn"}) {
        // The frames themselves; the price badge below the middle one is left out.
        Box b = OnScreen(std::string("scrapeSelect/selectItemsGo/") + choice);
        ExpectOnScreen(b, choice);
        EXPECT_GT(b.lo.y, size.y * 0.5f) << choice;
        EXPECT_LE(b.hi.y, banner.lo.y + 0.5f) << choice << " reaches under the banner";
    }
    EXPECT_NEAR(OnScreen("scrapeSelect/selectItemsGo/buyBtn").centre().x, size.x * 0.5f, 1.0f);
}

TEST_P(ScreenShapes, GraveStaysWholeAtLeastAtItsPortraitSize) {
    const glm::vec2 size = Render();
    Box grave = GraveOnScreen();
    ExpectOnScreen(grave, "grave");
    EXPECT_NEAR(grave.centre().x, size.x * 0.5f, size.x * 0.01f);
    // The grave's size in reference units, here and on the 9:16 screen the game was drawn for.
    const glm::vec2 here = (grave.hi - grave.lo) / CanvasScale();
    game->SetScreenSize({1080, 1920});
    Box portrait = GraveOnScreen();
    const glm::vec2 drawn = (portrait.hi - portrait.lo) / CanvasScale();
    EXPECT_GE(here.x, drawn.x * 0.99f);
    EXPECT_GE(here.y, drawn.y * 0.99f);
    // And back: the run goes on at its own shape, and its next picture has that shape.
    game->SetScreenSize({GetParam().w, GetParam().h}, GetParam().insets);
    EXPECT_NEAR(GraveOnScreen().hi.x, grave.hi.x, 0.5f);
    ASSERT_EQ(game->Shot((dir / "shape.png").string()), "");
    engine::TexturePtr frame = game->CaptureFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, GetParam().w);  // the screen's own pixels: the scene is scaled up to them
    EXPECT_NEAR(static_cast<float>(frame->width) / frame->height, static_cast<float>(GetParam().w) / GetParam().h, 0.01f);
}

TEST_P(ScreenShapes, TapsAndDragsLandUnderTheFinger) {
    // The finger on the middle of the tool sold for karma: the button under it, and the tap buys it.
    auto at = game->Locate("scrapeSelect/selectItemsGo/buyBtn");
    ASSERT_TRUE(at);
    const glm::vec2 px = *at * Render();
    engine::CanvasSystem::Get().LayoutAll();
    engine::Graphic* hit = engine::CanvasSystem::Get().Raycast(px);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject(), Find("scrapeSelect/selectItemsGo/buyBtn"));
    auto settings = game->Locate("settingsBtn");
    ASSERT_TRUE(settings);
    hit = engine::CanvasSystem::Get().Raycast(*settings * Render());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject(), Find("settingsBtn"));

    const int karma = SaveManager::Instance->state.karmaPts;
    game->engine.input.PushDown(0, px);
    game->Step();
    game->engine.input.PushUp(0, px);
    Seconds(0.5);
    ASSERT_LT(SaveManager::Instance->state.karmaPts, karma) << "the tap did not buy the tool";

    // A stroke across the grave's middle; the finger rests at its end, where the last paint is.
    Box grave = GraveOnScreen();
    const glm::vec2 from{glm::mix(grave.lo.x, grave.hi.x, 0.3f), glm::mix(grave.lo.y, grave.hi.y, 0.45f)};
    const glm::vec2 to{glm::mix(grave.lo.x, grave.hi.x, 0.7f), glm::mix(grave.lo.y, grave.hi.y, 0.55f)};
    game->engine.input.PushDown(0, from);
    game->Step();
    for (int i = 1; i <= 20; ++i) {
        game->engine.input.PushMove(0, glm::mix(from, to, i / 20.0f));
        game->Step();
    }
    Seconds(0.1);
    engine::ScreenPainter* painter = Painter(0);
    ASSERT_NE(painter, nullptr);
    ASSERT_TRUE(painter->lastHit) << "the stroke missed the grave";
    const glm::vec3 world = painter->target->transform()->TransformPoint(painter->lastHitPoint);
    const glm::vec3 seen = engine::Camera::main()->WorldToScreenPoint(world);
    EXPECT_LT(glm::distance(glm::vec2(seen), to), 1.5f) << "painted at " << seen.x << "," << seen.y << " for a finger at "
                                                        << to.x << "," << to.y;
    game->engine.input.PushUp(0, to);
    game->Step();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes,
                         ::testing::Values(Shape{1080, 1920}, Shape{1080, 2400}, Shape{1170, 2532}, Shape{1080, 2520},
                                           Shape{1536, 2048}, Shape{1920, 1080}, Shape{1170, 2532, {0, 141, 0, 102}}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return "s" + Name(info.param); });

}  // namespace
