// The tool under the finger: blocked by the settings panel, a miss that resets the tilt and stops
// the particles, the vibration rules, the rest after the tool shows, and taskStarted on a held finger.
#include "tests/cleaning/CleaningFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include <algorithm>

namespace {

struct ToolPointer : CleaningFixture {
    Scrape* tool = nullptr;
    engine::ParticleSystem* dust = nullptr;
    void Open(bool vibrationOn) {
        Build(3, 0, 3, vibrationOn);
        ASSERT_TRUE(UntilWorkable());
        tool = rig.scrapes[0];
        dust = tool->particleGo->GetComponent<engine::ParticleSystem>();
        ASSERT_EQ(Scrape::instance, tool);
    }
    glm::vec3 Rest() const { return Scrape::kRestPosition; }
    int Crust() const { return sim->changeCounters[0]->count; }
};

}  // namespace

TEST_F(ToolPointer, RestsForAMomentThenFollowsAndPaints) {
    Open(false);
    const int before = Crust();
    const glm::vec2 onGrave = GraveCentreOnScreen();
    engine.input.PushDown(0, onGrave);
    Frames(1);
    EXPECT_TRUE(sim->taskStarted);
    for (int i = 0; i < 10; ++i) {  // within 0.2 s of the step opening the tool stays put
        EXPECT_EQ(tool->transform()->position(), Rest()) << "frame " << i;
        engine.input.PushMove(0, onGrave + glm::vec2(i * 3.0f, 0.0f));
        Frames(1);
    }
    Frames(3);
    EXPECT_NE(tool->transform()->position(), Rest());
    EXPECT_FLOAT_EQ(tool->transform()->position().z, 2.0f);
    EXPECT_LT(Crust(), before);  // it painted under the finger all along
    EXPECT_TRUE(dust->isPlaying());
    // SetPos puts it back at rest for another moment.
    tool->SetPos();
    Frames(2);
    EXPECT_EQ(tool->transform()->position(), Rest());
}

TEST_F(ToolPointer, TheSettingsPanelBlocksMovingPaintingAndTouching) {
    Open(false);
    Seconds(0.3);
    settingsGo->SetActive(true);
    const int before = Crust();
    engine.input.PushDown(0, GraveCentreOnScreen());
    Frames(5);
    EXPECT_EQ(Crust(), before);
    EXPECT_EQ(tool->transform()->position(), Rest());
    EXPECT_FALSE(sim->taskStarted);
    settingsGo->SetActive(false);
    Frames(1);
    EXPECT_LT(Crust(), before);
    EXPECT_TRUE(sim->taskStarted);
}

TEST_F(ToolPointer, AMissResetsTheTiltAndStopsTheParticles) {
    Open(false);
    Seconds(0.3);
    const glm::vec3 upright = tool->transform()->forward();
    engine.input.PushDown(0, GraveCentreOnScreen());
    Frames(3);
    EXPECT_GT(glm::length(tool->transform()->forward() - upright), 1e-3f);  // leaning to the stone
    EXPECT_TRUE(dust->isEmitting());
    engine.input.PushMove(0, {5.0f, 5.0f});
    Frames(1);
    EXPECT_LT(glm::length(tool->transform()->forward() - upright), 1e-5f);
    EXPECT_FALSE(dust->isEmitting());
    EXPECT_NE(tool->transform()->position(), Rest());  // it still follows the finger
}

TEST_F(ToolPointer, TouchingALooseObjectSwitchesItsGravityOn) {
    Open(false);
    Seconds(0.3);
    auto* body = rig.dirtyGrave->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->isKinematic = true;  // the grave itself must not fall away in the test
    engine.input.PushDown(0, GraveCentreOnScreen());
    Frames(1);
    EXPECT_TRUE(body->useGravity);
}

TEST_F(ToolPointer, VibratesOnShowAndOnMovingStrokesOnlyWhenSwitchedOn) {
    Open(false);
    Seconds(0.3);
    glm::vec2 p = GraveCentreOnScreen();
    engine.input.PushDown(0, p);
    for (int i = 0; i < 5; ++i) {
        engine.input.PushMove(0, p + glm::vec2(i * 4.0f, 0.0f));
        Frames(1);
    }
    EXPECT_TRUE(platform().vibrations.empty());
}

TEST_F(ToolPointer, VibrationOnBuzzesOnceOnShowThenOnEveryMovingFrameOverTheGrave) {
    Open(true);
    EXPECT_EQ(platform().vibrations, (std::vector<int>{engine::Vibration::kDefaultMilliseconds}));
    Seconds(0.3);
    platform().vibrations.clear();
    glm::vec2 p = GraveCentreOnScreen();
    engine.input.PushDown(0, p);
    Frames(1);  // the first frame of a touch has not moved
    engine.input.PushMove(0, p + glm::vec2(6.0f, 0.0f));
    Frames(1);
    engine.input.PushMove(0, p + glm::vec2(12.0f, 0.0f));
    Frames(1);
    Frames(1);  // held still
    EXPECT_EQ(platform().vibrations, (std::vector<int>{100, 100}));
    platform().vibrations.clear();
    engine.input.PushMove(0, {5.0f, 5.0f});  // moving over the sky
    Frames(1);
    tool->particleOn = false;  // the hose screen's rewarded tool clears it
    engine.input.PushMove(0, p);
    Frames(1);
    EXPECT_TRUE(platform().vibrations.empty());
    EXPECT_FALSE(tool->particleGo->activeSelf());
}

// A hidden or destroyed tool is no longer the live one: the next step's screen opens before its
// tool shows and must find none, never the last step's (or a dead scene's) tool.
TEST_F(ToolPointer, TheLiveToolIsEmptyOnceItIsHiddenOrDestroyed) {
    Open(false);
    SimController::instance->ScrapeAutoComplete();  // the scraper's step ends: its tool is hidden
    EXPECT_EQ(Scrape::instance, nullptr);
    ASSERT_TRUE(UntilWorkable());
    EXPECT_EQ(Scrape::instance, rig.scrapes[1]);
    engine::GameObject::Destroy(rig.scrapes[1]->gameObject());
    Frames(1);
    EXPECT_EQ(Scrape::instance, nullptr);
}

namespace {
// A fine tool over the grave, and where its stone reaches on screen, for the flicks below.
struct FlickFixture : ToolPointer {
    engine::ScreenPainter* painter = nullptr;
    glm::vec2 centre{0.0f};
    float left = 0.0f, right = 0.0f, inner = 0.0f;
    void Ready() {
        Open(false);
        Seconds(0.3);
        painter = tool->screenPainter;
        ASSERT_NE(painter, nullptr);
        painter->brush->radius = 0.1f;  // a fine tool: a flick is many brush widths long
        centre = GraveCentreOnScreen();
        // How far the stone reaches either side of its centre on screen, found as the painter sees it.
        auto reach = [&](float side) {
            float px = 0.0f;
            while (OnGrave(centre + glm::vec2(side * (px + 1.0f), 0.0f))) px += 1.0f;
            return px;
        };
        left = reach(-1.0f);
        right = reach(1.0f);
        inner = std::min(left, right);
        ASSERT_GT(inner, 20.0f);
    }
    bool OnGrave(glm::vec2 p) { return painter->PaintAt(p, true, 1.0f); }
    // How many texels around the point still hold moss.
    int MossNear(glm::vec2 p) {
        EXPECT_TRUE(OnGrave(p));
        const auto& entries = painter->surface->map().entries();
        const engine::PaintMask& moss = *painter->surface->layer(painter->layer);
        int near = 0, left = 0;
        for (uint32_t i = 0; i < entries.size(); ++i)
            if (glm::length(entries[i].position - painter->lastHitPoint) < 0.05f) {
                ++near;
                left += moss.amountOfEntry(i) != 0;
            }
        EXPECT_GT(near, 0);
        return left;
    }
    // Of `points` evenly along a line, how many still hold moss.
    int SpotsLeft(glm::vec2 from, glm::vec2 to, int points = 14) {
        int spots = 0;
        for (int k = 0; k < points; ++k) spots += MossNear(glm::mix(from, to, static_cast<float>(k) / (points - 1))) > 0;
        return spots;
    }
    // Down at the first point, through the others and up at the last, within one frame.
    void FlickInOneFrame(const std::vector<glm::vec2>& way) {
        engine.input.PushDown(0, way.front());
        for (size_t i = 1; i < way.size(); ++i) engine.input.PushMove(0, way[i]);
        engine.input.PushUp(0, way.back());
        Frames(1);
    }
};
}  // namespace

// A flick that arrives as one move (a fast finger, a browser's coalesced touch) from beside the
// stone to beside it on the other side washes a continuous line across the stone, not nothing;
// lifting and touching again elsewhere starts afresh.
TEST_F(FlickFixture, AFastFlickWashesAContinuousLineAcrossTheGrave) {
    Ready();
    const glm::vec2 besideLeft = centre - glm::vec2(left + 10.0f, 0.0f), besideRight = centre + glm::vec2(right + 10.0f, 0.0f);
    ASSERT_FALSE(OnGrave(besideLeft));
    ASSERT_FALSE(OnGrave(besideRight));

    engine.input.PushDown(0, besideLeft);
    Frames(1);
    engine.input.PushMove(0, besideRight);
    Frames(1);
    engine.input.PushUp(0, besideRight);
    Frames(1);
    const glm::vec2 from = centre - glm::vec2(0.9f * left, 0.0f), to = centre + glm::vec2(0.9f * right, 0.0f);
    EXPECT_EQ(SpotsLeft(from, to), 0) << "of 14 points along the flick";
    EXPECT_EQ(sim->changeCounters[0]->count, sim->changeCounters[0]->Recount());

    // A second touch further down, lifted and put down again: the way between the two stays.
    const glm::vec2 low = centre + glm::vec2(-0.8f * inner, 0.6f * inner), high = centre + glm::vec2(0.8f * inner, 0.6f * inner);
    engine.input.PushDown(0, low);
    Frames(1);
    engine.input.PushUp(0, low);
    Frames(1);
    engine.input.PushDown(0, high);
    Frames(1);
    engine.input.PushUp(0, high);
    Frames(1);
    EXPECT_GT(MossNear(glm::mix(low, high, 0.5f)), 0) << "two taps are no stroke";
}

// Press, moves and release can all come within one frame (a flick on a phone, a frame that took
// long): the tool washes the whole way, through every point in the order the finger took them,
// and a tap and a second tap within one frame stay two spots.
TEST_F(FlickFixture, AFlickWithinOneFrameWashesItsWholeWayInOrder) {
    Ready();
    const glm::vec2 besideLeft = centre - glm::vec2(left + 10.0f, 0.0f), besideRight = centre + glm::vec2(right + 10.0f, 0.0f);
    FlickInOneFrame({besideLeft, besideRight});
    EXPECT_EQ(SpotsLeft(centre - glm::vec2(0.9f * left, 0.0f), centre + glm::vec2(0.9f * right, 0.0f)), 0)
        << "of 14 points along a press, one move and a release in one frame";

    // A V in the upper half: both arms washed, the straight line between its ends left alone.
    const glm::vec2 a = centre + glm::vec2(-0.8f, -0.7f) * inner, b = centre + glm::vec2(0.0f, -0.2f) * inner,
                    c = centre + glm::vec2(0.8f, -0.7f) * inner;
    FlickInOneFrame({a, b, c});
    EXPECT_EQ(SpotsLeft(a, b, 8), 0) << "the V's first arm";
    EXPECT_EQ(SpotsLeft(b, c, 8), 0) << "the V's second arm";
    EXPECT_GT(MossNear(glm::mix(a, c, 0.5f)), 0) << "the finger never went straight from end to end";

    // A tap, lifted and a second tap, all within one frame: two spots, not a stroke between.
    const glm::vec2 low = centre + glm::vec2(-0.8f * inner, 0.6f * inner), high = centre + glm::vec2(0.8f * inner, 0.6f * inner);
    engine.input.PushDown(0, low);
    engine.input.PushUp(0, low);
    engine.input.PushDown(0, high);
    engine.input.PushUp(0, high);
    Frames(2);
    EXPECT_EQ(MossNear(low), 0);
    EXPECT_EQ(MossNear(high), 0) << "the second tap is pressed a frame later, not lost";
    EXPECT_GT(MossNear(glm::mix(low, high, 0.5f)), 0) << "two taps are no stroke";
    EXPECT_EQ(sim->changeCounters[0]->count, sim->changeCounters[0]->Recount());
}

// A tap on a button over the grave (a choice, "Back") is no stroke: the tool stays at rest, paints
// nothing and the step is not touched; the next press off the buttons works the grave as before.
TEST_F(ToolPointer, APressOnAButtonLeavesTheToolAtRest) {
    Open(false);
    Seconds(0.3);
    engine::GameObject* canvasGo = engine::GameObject::Create("ButtonCanvas");
    canvasGo->AddComponent<engine::Canvas>();
    engine::GameObject* buttonGo = engine::GameObject::Create("choice", canvasGo->transform());
    buttonGo->AddComponent<engine::RectTransform>()->StretchToParent();
    buttonGo->AddComponent<engine::Image>();
    buttonGo->AddComponent<engine::Button>();
    Frames(1);
    const int before = Crust();
    engine.input.PushDown(0, GraveCentreOnScreen());
    Frames(3);
    engine.input.PushMove(0, GraveCentreOnScreen() + glm::vec2(20.0f, 0.0f));
    Frames(3);
    EXPECT_EQ(tool->transform()->position(), Rest());
    EXPECT_EQ(Crust(), before);
    EXPECT_FALSE(sim->taskStarted);
    // Its lift too: the finger lets go of the button, not of the tool.
    engine.input.PushUp(0, GraveCentreOnScreen());
    Frames(1);
    EXPECT_EQ(tool->transform()->position(), Rest());
    EXPECT_EQ(Crust(), before);
    buttonGo->SetActive(false);
    engine.input.PushDown(0, GraveCentreOnScreen());
    Frames(2);
    EXPECT_NE(tool->transform()->position(), Rest());
    EXPECT_LT(Crust(), before);
}
