// The progress bar and the completions: 90 % on release versus exactly 1 at once, the single
// precision 0.9, the bar before the first touch and its clamping, level 2's automatic scraping,
// the washing sweep that ends once the step moved on, the resolution after completions, and the
// authored references that take the bar from 0 to 1 as the player cleans.
#include "tests/cleaning/CleaningFixture.h"

namespace {

struct Progress : CleaningFixture {
    glm::vec2 offGrave{5.0f, 5.0f};  // the finger on the sky: the tool paints nothing there
    void StartAtScraping() {
        Build(3, 0, 3);
        ASSERT_TRUE(UntilWorkable());
        sim->changeRefs[0] = 1000.0f;  // empty at 1000 texels left, full at 0
        sim->changeRefs[1] = 0.0f;
    }
    // One frame with the counter reporting `count`, the finger as given.
    void FrameWith(int count) {
        sim->changeCounters[0]->count = count;
        Frames(1);
    }
};

}  // namespace

TEST_F(Progress, BarStaysEmptyBeforeTheFirstTouchThenFollowsTheCounterClamped) {
    StartAtScraping();
    FrameWith(100);  // 0.9 done, but nobody touched the grave yet
    EXPECT_EQ(bars[0]->fillAmount(), 0.0f);
    EXPECT_EQ(percent->text, "0%");
    engine.input.PushDown(0, offGrave);
    FrameWith(400);
    EXPECT_TRUE(sim->taskStarted);  // held on the sky: the ray missed, the step still counts as touched
    EXPECT_FLOAT_EQ(bars[0]->fillAmount(), 0.6f);
    EXPECT_EQ(percent->text, "60%");
    FrameWith(1500);  // the wrong side of the start reference
    EXPECT_EQ(bars[0]->fillAmount(), 0.0f);
    EXPECT_EQ(percent->text, "0%");
    EXPECT_EQ(sim->currentStep, 0);
}

TEST_F(Progress, NinetyPercentCompletesOnReleaseAndFullCompletesAtOnce) {
    StartAtScraping();
    engine.input.PushDown(0, offGrave);
    FrameWith(110);  // 0.89
    EXPECT_TRUE(sim->stepUIGos[0]->activeSelf());
    engine.input.PushUp(0, offGrave);
    FrameWith(110);
    EXPECT_EQ(sim->currentStep, 0);
    EXPECT_TRUE(sim->stepUIGos[0]->activeSelf());

    engine.input.PushDown(0, offGrave);
    FrameWith(50);  // 0.95 held: the panel goes, nothing completes
    EXPECT_FALSE(sim->stepUIGos[0]->activeSelf());
    FrameWith(50);
    EXPECT_EQ(sim->currentStep, 0);
    engine.input.PushUp(0, offGrave);
    FrameWith(50);
    EXPECT_EQ(sim->currentStep, 1);
    EXPECT_FALSE(sim->showProgressText);
    EXPECT_EQ(sim->changeCounters[0]->Recount(), 0);  // the instant completion wiped the rest
    EXPECT_EQ(bars[0]->fillAmount(), 1.0f);

    // Brushing: exactly full completes with the finger still down.
    ASSERT_TRUE(UntilWorkable());
    sim->changeRefs[2] = 0.0f;
    sim->changeRefs[3] = 100.0f;
    engine.input.PushDown(0, offGrave);
    sim->changeCounters[1]->count = 99;
    Frames(1);
    EXPECT_EQ(sim->currentStep, 1);
    sim->changeCounters[1]->count = 250;  // beyond the end reference: clamped full, so at once
    Frames(1);
    EXPECT_EQ(percent->text, "100%");
    EXPECT_EQ(sim->currentStep, 2);
}

TEST_F(Progress, APointNineInSinglePrecisionIsBelowNinetyPercent) {
    StartAtScraping();
    sim->changeRefs[0] = 0.0f;
    sim->changeRefs[1] = 10.0f;
    engine.input.PushDown(0, offGrave);
    FrameWith(9);
    ASSERT_EQ(bars[0]->fillAmount(), 0.9f);
    EXPECT_EQ(percent->text, "90%");
    engine.input.PushUp(0, offGrave);
    FrameWith(9);
    EXPECT_EQ(sim->currentStep, 0);
    EXPECT_TRUE(sim->stepUIGos[0]->activeSelf());
}

TEST_F(Progress, LevelTwoScrapingFinishesByItselfAndResolutionIsTheStartUpSize) {
    Build(2, 0, 2);
    const int w = SaveManager::Instance->w, h = SaveManager::Instance->h;
    ASSERT_NE(engine::Screen::width(), w);  // the start-up lowered it
    Frames(5);
    EXPECT_EQ(sim->currentStep, 0);
    Frames(2);
    EXPECT_EQ(sim->currentStep, 1);
    EXPECT_EQ(bars[0]->fillAmount(), 1.0f);
    EXPECT_EQ(sim->changeCounters[0]->count, 0);  // wiped although the painters were switched off
    EXPECT_EQ(engine::Screen::width(), w);
    EXPECT_EQ(engine::Screen::height(), h);
    Seconds(1.2);
    EXPECT_TRUE(Interstitials().empty());
}

TEST_F(Progress, SweepsRestoreTheResolutionAndTheWashingSweepStopsOnceTheStepMovedOn) {
    // A screen whose fifth is a multiple of 20 rows high, so the washing sweep pauses between
    // rows (at 1920 / 5 = 384 its rows never fall on a multiple of 80 and it runs in one frame).
    engine.screen.SetResolution(1000, 2000, true, 60);
    Build(3, 0, 3);
    const int w = SaveManager::Instance->w, h = SaveManager::Instance->h;
    ASSERT_TRUE(UntilWorkable());
    const int before = sim->changeCounters[0]->count;
    sim->canDoTask = false;  // as the rewarded tool does first
    sim->ScrapeACTD();
    EXPECT_EQ(engine::Screen::width(), static_cast<int>(w / 5.0f));
    EXPECT_TRUE(sim->autoCompleteRunning());
    for (int i = 0; i < 30 && sim->autoCompleteRunning(); ++i) Frames(1);
    EXPECT_FALSE(sim->autoCompleteRunning());
    EXPECT_EQ(engine::Screen::width(), w);
    EXPECT_EQ(engine::Screen::height(), h);
    EXPECT_LT(sim->changeCounters[0]->count, before / 10);  // the visible crust is gone
    EXPECT_EQ(sim->currentStep, 0);
    Seconds(3.0);  // StepCompleteCo
    EXPECT_EQ(sim->currentStep, 1);
    EXPECT_EQ(bars[0]->fillAmount(), 1.0f);

    // Instant completion of brushing leaves the start-up size too.
    ASSERT_TRUE(UntilWorkable());
    sim->OnClickNextStep();
    EXPECT_EQ(engine::Screen::width(), w);
    ASSERT_TRUE(UntilWorkable());

    // Washing with a rewarded hose; the step moves on while the sweep runs.
    sim->canDoTask = false;
    sim->CleanACTD();
    Frames(1);
    ASSERT_TRUE(sim->autoCompleteRunning());
    sim->currentStep = 3;
    Frames(1);
    EXPECT_FALSE(sim->autoCompleteRunning());
    EXPECT_EQ(engine::Screen::width(), w);
    sim->currentStep = 2;

    // A skip while a sweep runs ends the step once: the sweep's own completion does not advance again.
    sim->CleanACTD();
    sim->OnClickNextStep();
    EXPECT_EQ(engine::Screen::width(), w);
    ASSERT_EQ(FinishScreens(), 0);
    Seconds(3.5);
    EXPECT_EQ(sim->currentStep, 3);
    EXPECT_EQ(FinishScreens(), 1);
}

TEST_F(Progress, AuthoredReferencesTakeEachBarFromEmptyToFullAsThePlayerCleans) {
    Build(3, 0, 3);
    // The grave's front on screen, swept in rows by the finger.
    const glm::vec3 c = rig.dirtyGrave->transform()->position();
    auto drag = [&](int step) {
        std::vector<float> fills;
        for (float y = 1.0f; y >= -1.0f && sim->currentStep == step; y -= 0.12f) {
            for (float x = -0.75f; x <= 0.75f && sim->currentStep == step; x += 0.08f) {
                glm::vec2 p(cam->WorldToScreenPoint(c + glm::vec3(x, y, -0.2f)));
                if (fills.empty()) engine.input.PushDown(0, p);
                else engine.input.PushMove(0, p);
                Frames(1);
                fills.push_back(bars[static_cast<size_t>(step)]->fillAmount());
            }
        }
        engine.input.PushUp(0, {0, 0});
        Frames(1);
        return fills;
    };
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_TRUE(UntilWorkable());
        Seconds(0.3);  // past the tool's rest
        if (step == 1) {
            // Brushing starts where scraping left the surface.
            EXPECT_EQ(sim->changeRefs[2], static_cast<float>(sim->changeCounters[0]->count));
            EXPECT_NEAR(sim->changeCounters[1]->count, sim->changeRefs[2], 50.0f);
        }
        std::vector<float> fills = drag(step);
        ASSERT_GT(fills.size(), 4u);
        EXPECT_LT(fills.front(), 0.2f);
        EXPECT_GE(fills.back(), 0.9f);
        for (size_t i = 1; i < fills.size(); ++i) ASSERT_GE(fills[i], fills[i - 1]);
        EXPECT_EQ(sim->currentStep, step + 1);
    }
}

TEST(CleaningLevelFile, ReadsTheAuthoredLevelAndNamesTheBadEntry) {
    CleaningLevel level;
    std::string error;
    ASSERT_TRUE(LoadCleaningLevel(GC_CONTENT_DIR "/levels/level01.json", level, error)) << error;
    EXPECT_EQ(level.model, "models/grave.obj");
    EXPECT_TRUE(level.layers[1].film);
    EXPECT_EQ(level.counters[1].target, 255);
    EXPECT_TRUE(level.look.shape.empty()) << "the first level keeps its own model and pictures";

    // A look picks the shape's model and the stone's picture in place of the grave's own.
    ASSERT_TRUE(ParseCleaningLevel(R"({"grave": {"model": "m.obj"}, "layers": [{}, {}, {}], "counters": [{}, {}, {}],
        "graveLook": {"shape": "obelisk", "stone": "redSandstone", "engraving": 4, "dirtSeed": 9,
        "backdrop": "art/backgrounds/churchyard_autumn.png"}})",
                                   "levels/y.json", level, error))
        << error;
    EXPECT_EQ(level.model, "models/graves/obelisk.obj");
    EXPECT_EQ(level.stone, "art/graves/obelisk_redSandstone_clean.png");
    EXPECT_EQ(level.look.engraving, 4);
    EXPECT_EQ(level.look.dirtSeed, 9);
    EXPECT_EQ(level.look.backdrop, "art/backgrounds/churchyard_autumn.png");

    const std::pair<const char*, const char*> bad[] = {
        {"[1, 2]", "is not a JSON object"},
        {R"({"grave": {}, "layers": []})", "layers: must list three"},
        {R"({"grave": {}, "layers": [{}, {"colour": [1, 2, 300]}, {}], "counters": [{}, {}, {}]})", "layers[1].colour"},
        {R"({"grave": {}, "layers": [{}, {}, {}], "counters": [{}, {"threshold": "x"}, {}]})", "counters[1].threshold"},
        {R"({"grave": {"textureSize": 9}, "layers": [{}, {}, {}], "counters": [{}, {}, {}]})", "grave.textureSize"},
        {R"({"grave": {}, "layers": [{}, {}, {}], "counters": [{}, {}, {}], "graveLook": {"shape": "pyramid"}})", "graveLook.shape: must be one of rounded"},
        {R"({"grave": {}, "layers": [{}, {}, {}], "counters": [{}, {}, {}], "graveLook": {"shape": "slab", "stone": "jade"}})", "graveLook.stone"},
        {R"({"grave": {}, "layers": [{}, {}, {}], "counters": [{}, {}, {}], "graveLook": {"stone": "whiteMarble"}})", "graveLook.shape: must be given"},
        {R"({"grave": {}, "layers": [{}, {}, {}], "counters": [{}, {}, {}], "graveLook": {"shape": "slab", "engraving": -2}})", "graveLook.engraving"},
        {R"({"grave": {}, "layers": [{}, {}, {}], "counters": [{}, {}, {}], "graveLook": {"dirtSeed": "x"}})", "graveLook.dirtSeed"},
    };
    for (auto [text, where] : bad) {
        EXPECT_FALSE(ParseCleaningLevel(text, "levels/x.json", level, error)) << text;
        EXPECT_NE(error.find("levels/x.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(where), std::string::npos) << error;
    }
    EXPECT_FALSE(LoadCleaningLevel("/nonexistent/level.json", level, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

// The self-cleaning sweeps lay out their rows from the bottom-left corner: the washing sweep's
// rows run from the screen's top edge down, so its first frames clean the upper part of the stone.
// (The brushing sweep's random 3-5 unit decal covers the whole stone from any row.)
TEST_F(Progress, TheWashingSweepStartsAtTheTop) {
    engine.screen.SetResolution(1000, 2000, true, 60);
    Build(1, 0, 1);
    ASSERT_TRUE(UntilWorkable());
    ASSERT_EQ(sim->currentStep, 2);
    const int layer = SurfaceLayerOf(2);
    const auto& entries = rig.surface->map().entries();
    float middle = 0.0f;
    for (const auto& e : entries) middle += e.position.y / static_cast<float>(entries.size());
    std::vector<uint8_t> before;
    for (const auto& e : entries) before.push_back(rig.surface->AmountAt(layer, e.x, e.y));
    sim->canDoTask = false;
    sim->CleanACTD();
    Frames(2);
    int lower = 0, upper = 0;
    for (size_t i = 0; i < entries.size(); ++i)
        if (rig.surface->AmountAt(layer, entries[i].x, entries[i].y) != before[i])
            (entries[i].position.y < middle ? lower : upper) += 1;
    EXPECT_GT(upper, 2 * lower) << "lower " << lower << ", upper " << upper;
}

// One bar on show, the current step's, filled from the bar's left end: a finished step's full
// bar never stands beside the next step's "0%".
TEST_F(Progress, OnlyTheCurrentStepsBarIsOnShow) {
    auto shown = [&] {
        std::string on;
        for (engine::Image* bar : bars) on += bar->gameObject()->activeSelf() ? '1' : '0';
        return on;
    };
    StartAtScraping();
    EXPECT_EQ(shown(), "100");
    engine.input.PushDown(0, offGrave);
    FrameWith(0);  // full at once
    EXPECT_EQ(sim->currentStep, 1);
    EXPECT_EQ(shown(), "100");  // the full bar stays through the cheer
    engine.input.PushUp(0, offGrave);
    ASSERT_TRUE(UntilWorkable());
    EXPECT_EQ(shown(), "010");
    EXPECT_EQ(bars[1]->fillAmount(), 0.0f);
    EXPECT_EQ(percent->text, "0%");
}

TEST_F(Progress, TheFirstLevelShowsTheWashingBarAlone) {
    Build(1, 0, 1);
    Frames(2);
    EXPECT_FALSE(bars[0]->gameObject()->activeSelf());
    EXPECT_FALSE(bars[1]->gameObject()->activeSelf());
    EXPECT_TRUE(bars[2]->gameObject()->activeSelf());
}
