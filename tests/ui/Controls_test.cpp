// Buttons (bound handlers and run-time listeners, switched off, tints, a tap's slop and a panel's
// first moment) and the scroll view's inertia, elasticity and normalized position.
#include <gtest/gtest.h>
#include <cmath>
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "tests/ui/UiTestKit.h"

using namespace engine;

namespace {
// Drives a button, a toggle and a scroll view with a simulated finger and checks how they answer.
// Each press, move or release queues one input event and steps the engine by a sixtieth of a
// second, so an expectation placed after it sees the result of that frame. Boxes without a parent
// are placed in canvas points, with (540, 960) as the middle. The scroll tests share two pointers
// that Build fills, so it has to run first in each of them.
struct ClickTarget : Behaviour {
    int clicks = 0;
    void OnClickThing() { ++clicks; }
};

struct ControlsTest : ::testing::Test, uitest::UiFixture {
    // Takes two frames, one for the press and one for the release, so the control is seen held
    // down in between.
    void Tap(glm::vec2 p) {
        Press(p);
        Release(p);
    }
};
}  // namespace

TEST_F(ControlsTest, ButtonCallsBoundHandlersAndListenersUnlessSwitchedOff) {
    auto* img = Box("btn", {540, 960}, {300, 120});
    auto* button = img->gameObject()->AddComponent<Button>();
    auto* target = GameObject::Create("LevelController")->AddComponent<ClickTarget>();
    button->onClick.Bind(target, &ClickTarget::OnClickThing);
    int listened = 0;
    button->onClick.AddListener([&] { ++listened; });
    Settle();

    Tap({540, 960});
    EXPECT_EQ(target->clicks, 1);
    EXPECT_EQ(listened, 1);

    // Run-time listeners go; the scene's binding stays.
    button->onClick.RemoveAllListeners();
    Tap({540, 960});
    EXPECT_EQ(target->clicks, 2);
    EXPECT_EQ(listened, 1);

    // Held down: pressed tint; switched off (or a group switched off): disabled tint, no click.
    Press({540, 960});
    EXPECT_EQ(img->tint, button->pressedColor);
    Release({540, 960});
    EXPECT_EQ(img->tint, button->normalColor);
    EXPECT_EQ(target->clicks, 3);
    button->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(img->tint, button->disabledColor);
    button->interactable = true;
    img->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(target->clicks, 3);

    // A binding to a destroyed behaviour is skipped.
    img->gameObject()->GetComponent<CanvasGroup>()->interactable = true;
    GameObject::Destroy(target->gameObject());
    Frame();
    Tap({540, 960});  // must not touch the dead target
}

TEST_F(ControlsTest, ToggleFlipsAndNotifies) {
    auto* img = Box("toggle", {540, 960}, {100, 100});
    auto* mark = Box("mark", {0, 0}, {50, 50}, img->transform());
    mark->raycastTarget = false;
    auto* toggle = img->gameObject()->AddComponent<Toggle>();
    toggle->graphic = mark;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Settle();
    Tap({540, 960});
    Tap({540, 960});
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    toggle->SetIsOn(false, false);
    EXPECT_FALSE(mark->enabled());
    EXPECT_EQ(seen.size(), 2u);
}

// A button fires for a tap only: a finger that went down on it while its panel was just coming
// up, or that went on to stroke across it, presses nothing; canvas units, so on any screen.
TEST(ControlsTap, AButtonFiresOnlyForATapOnceItsPanelHasBeenUpAMoment) {
    const glm::ivec2 screens[] = {{1080, 1920}, {1080, 2640}, {540, 1920}, {600, 2400}, {1920, 1080}};
    for (glm::ivec2 size : screens) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        uitest::UiFixture ui(size.x, size.y);
        auto* panel = ui.Box("panel", {540, 960}, {900, 400});
        auto* img = ui.Box("videoBtn", {0, 0}, {700, 200}, panel->transform());
        auto* button = img->gameObject()->AddComponent<Button>();
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        auto* toggleImg = ui.Box("toggle", {540, 1500}, {150, 150});
        auto* toggle = toggleImg->gameObject()->AddComponent<Toggle>();
        ui.Frame();
        // Canvas points of the reference frame, wherever its middle lies on this screen.
        const glm::vec2 shift = ui.canvas->size() * 0.5f - glm::vec2(540.0f, 960.0f);
        auto at = [&](float x, float y) { return glm::vec2(x, y) + shift; };

        // The panel just up: a press on it counts for nothing, however long it is held.
        ui.Press(at(540, 1500));
        ui.Release(at(540, 1500));
        ui.Press(at(540, 960));
        EXPECT_EQ(img->tint, button->normalColor);
        ui.Settle();
        ui.Release(at(540, 960));
        EXPECT_EQ(clicks, 0);
        EXPECT_TRUE(toggle->isOn());
        // A moment on, a tap is the player's, with the wobble a finger has.
        ui.Press(at(540, 960));
        ui.MoveTo(at(565, 975));
        ui.Release(at(570, 980));
        ui.Press(at(540, 1500));
        ui.Release(at(540, 1500));
        EXPECT_EQ(clicks, 1);
        EXPECT_FALSE(toggle->isOn());

        // A stroke that goes down on the button and lifts on it, a frame at a time or all in one.
        ui.Press(at(300, 960));
        EXPECT_EQ(img->tint, button->pressedColor);
        ui.MoveTo(at(500, 960));
        EXPECT_EQ(img->tint, button->normalColor) << "the stroke let the button go";
        ui.MoveTo(at(780, 960));
        ui.Release(at(780, 960));
        ui.Flick({at(780, 960), at(540, 960), at(300, 960)});
        EXPECT_EQ(clicks, 1);

        // Shown again, it waits again; the game paused under a dialog does not hold it longer.
        panel->gameObject()->SetActive(false);
        panel->gameObject()->SetActive(true);
        Time::SetTimeScale(0.0f);
        ui.Press(at(540, 960));
        ui.Release(at(540, 960));
        EXPECT_EQ(clicks, 1);
        ui.Settle();
        ui.Press(at(540, 960));
        ui.Release(at(540, 960));
        EXPECT_EQ(clicks, 2);
        Time::SetTimeScale(1.0f);
    }
}

namespace {
struct ScrollFixture : ControlsTest {
    ScrollRect* sr = nullptr;
    RectTransform* content = nullptr;
    // The content is 3000 wide in a view of 1000, so it can move (3000 - 1000) / 2 = 1000 units to
    // either side of the middle before an edge shows. The limits in the tests below come from
    // this.
    void Build(ScrollRect::MovementType type) {
        auto* view = Box("view", {540, 960}, {1000, 400});
        sr = view->gameObject()->AddComponent<ScrollRect>();
        content = Box("content", {0, 0}, {3000, 400}, view->transform())->rectTransform();
        sr->content = content;
        sr->vertical = false;
        sr->movementType = type;
    }
};
}  // namespace

TEST_F(ScrollFixture, InertiaDecaysByTheDecelerationRatePerSecond) {
    Build(ScrollRect::MovementType::Unrestricted);
    sr->velocity = {1000.0f, 0.0f};
    // Sixty frames make one second, after which 0.135 of the speed is left: 1000 becomes 135.
    Frames(60);
    EXPECT_NEAR(sr->velocity.x, 1000.0f * 0.135f, 1.0f);
    // Travelled: the integral of v0 * r^t over one second, about 432 units.
    const float expected = 1000.0f * (1.0f - 0.135f) / std::log(1.0f / 0.135f);
    EXPECT_NEAR(content->anchoredPosition.x, expected, 10.0f);
    Frames(240);
    // Decay alone would still leave about 0.04 after five seconds, so an exact zero needs a
    // cut-off for tiny speeds.
    EXPECT_EQ(sr->velocity.x, 0.0f);
    float rest = content->anchoredPosition.x;
    Frames(10);
    EXPECT_EQ(content->anchoredPosition.x, rest);
}

TEST_F(ScrollFixture, ElasticSpringsBackAndClampedStopsAtTheEdge) {
    Build(ScrollRect::MovementType::Elastic);
    content->anchoredPosition.x = 1500.0f;  // far past the left edge (limit 1000)
    Frames(60);
    EXPECT_NEAR(content->anchoredPosition.x, 1000.0f, 0.5f);

    content->anchoredPosition.x = 0.0f;
    sr->movementType = ScrollRect::MovementType::Clamped;
    // At this speed one frame covers about 333 units, so the edge is reached within the first few
    // frames and the rest of the second shows that the content stays there.
    sr->velocity = {-20000.0f, 0.0f};
    Frames(60);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -1000.0f);
    EXPECT_EQ(sr->velocity.x, 0.0f);
}

TEST_F(ScrollFixture, DragFollowsTheFingerAndReleaseKeepsItsSpeed) {
    Build(ScrollRect::MovementType::Elastic);
    SetRender(540, 960);  // half scale: 1 pixel is 2 canvas units
    Press({540, 960});
    MoveTo({500, 960});
    MoveTo({460, 960});
    // Two moves of 40 canvas units, though the finger crossed only 40 pixels in all. The first
    // move counts in full too.
    EXPECT_NEAR(content->anchoredPosition.x, -80.0f, 1e-3f);
    EXPECT_LT(sr->velocity.x, 0.0f);
    Release({460, 960});
    float atRelease = content->anchoredPosition.x;
    Frame();
    EXPECT_LT(content->anchoredPosition.x, atRelease);  // glides on

    // Touching again stops the glide.
    Press({540, 960});
    EXPECT_EQ(sr->velocity.x, 0.0f);
    Release({540, 960});
}

TEST_F(ScrollFixture, NormalizedPositionMapsTheContentsEdges) {
    Build(ScrollRect::MovementType::Clamped);
    // The content's left edge is at 1000 - 1500 = -500, exactly the left edge of the view.
    // Normalized 0 is therefore position 1000, 1 is -1000 and 0.5 is the middle.
    content->anchoredPosition.x = 1000.0f;  // left edge showing
    EXPECT_NEAR(sr->normalizedPosition().x, 0.0f, 1e-5f);
    sr->SetNormalizedPosition({1.0f, 0.0f});
    EXPECT_NEAR(content->anchoredPosition.x, -1000.0f, 1e-3f);
    sr->SetNormalizedPosition({0.5f, 0.0f});
    EXPECT_NEAR(content->anchoredPosition.x, 0.0f, 1e-3f);
}
