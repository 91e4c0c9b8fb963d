// The step machine over whole levels: which steps run for each player level and lastStepIndex,
// the step icons, the slot count, the interstitials between steps, and the finish hand-over.
#include <ostream>
#include <set>
#include <string>
#include "tests/cleaning/CleaningFixture.h"

namespace {

struct LevelRow {
    int playerLevel;
    int lastStepIndex;
    int levelUnlocked;
    int maxSteps;
    std::vector<int> steps;  // every value currentStep takes, in order (7+: the last may be 4 or 5)
    std::vector<std::string> ads;
};

const LevelRow kRows[] = {
    {1, 0, 1, 3, {2}, {}},
    {1, 3, 3, 3, {2}, {"waterStepCompleted"}},
    {2, 0, 2, 3, {0, 1, 2}, {"brushStepCompleted"}},
    {3, 0, 3, 3, {0, 1, 2}, {"scrapeStepCompleted", "brushStepCompleted", "waterStepCompleted"}},
    {4, 2, 4, 4, {0, 1, 2, 3}, {"scrapeStepCompleted", "brushStepCompleted", "waterStepCompleted"}},
    {5, 0, 5, 4, {0, 1, 2, 4}, {"scrapeStepCompleted", "brushStepCompleted"}},
    {6, 1, 6, 5, {0, 1, 2, 3, 4}, {"scrapeStepCompleted", "brushStepCompleted", "waterStepCompleted"}},
    {7, 0, 7, 4, {0, 1, 2, 45}, {"scrapeStepCompleted", "brushStepCompleted"}},
    {9, 1, 9, 5, {0, 1, 2, 3, 45}, {"scrapeStepCompleted", "brushStepCompleted", "waterStepCompleted"}},
};

// Read in test names and failures as "Level4LastStep2", never as the row's bytes.
std::string RowName(const LevelRow& row) {
    return "Level" + std::to_string(row.playerLevel) + "LastStep" + std::to_string(row.lastStepIndex);
}
void PrintTo(const LevelRow& row, std::ostream* out) { *out << RowName(row); }

struct StepTable : CleaningFixture, ::testing::WithParamInterface<LevelRow> {};

}  // namespace

TEST_P(StepTable, RunsTheLevelsStepsWithIconsAdsAndFinish) {
    const LevelRow& row = GetParam();
    Build(row.playerLevel, row.lastStepIndex, row.levelUnlocked);
    std::vector<int> seen{sim->currentStep};
    int openFrames = 0;
    for (int guard = 0; guard < 60 * 40 && FinishScreens() == 0; ++guard) {
        Frames(1);
        const int s = sim->currentStep;
        if (s > 5 || !sim->stepGos[static_cast<size_t>(s)]->activeSelf()) {
            openFrames = 0;
            continue;
        }
        if (seen.back() != s) seen.push_back(s);
        // The player takes a while in each step, so each interstitial check sees the step after it.
        if (++openFrames < 72) continue;
        openFrames = 0;
        // The step is open: the icons show the steps done, this one current, the rest pending.
        const int shown = std::min(s, 4);
        EXPECT_EQ(icons[static_cast<size_t>(shown)]->sprite, current) << "step " << s;
        for (int i = 0; i < sim->maxSteps; ++i) {
            if (i == shown || !icons[static_cast<size_t>(i)]->gameObject()->activeSelf()) continue;
            EXPECT_EQ(icons[static_cast<size_t>(i)]->sprite, (i < shown) ? done : pending) << "icon " << i << " in step " << s;
        }
        if (s <= 2) {
            ASSERT_TRUE(sim->canDoTask);
            sim->OnClickNextStep();
        } else {
            sim->OnClickNextStep();  // does nothing in a decoration step
            EXPECT_EQ(sim->currentStep, s);
            sim->NextStep();
        }
    }
    EXPECT_EQ(sim->maxSteps, row.maxSteps);
    ASSERT_EQ(FinishScreens(), 1);
    EXPECT_TRUE(sim->finishGo->activeSelf());
    EXPECT_TRUE(rig.cleanGrave->activeSelf());
    EXPECT_FALSE(rig.dirtyGrave->activeSelf());
    EXPECT_FALSE(sim->tools->activeSelf());
    // Level 1 hides the scraping and brushing icons; level 2 the scraping one.
    if (row.playerLevel <= 2) {
        EXPECT_FALSE(icons[0]->gameObject()->activeSelf());
    }
    if (row.playerLevel == 1) {
        EXPECT_FALSE(icons[1]->gameObject()->activeSelf());
    }

    std::vector<int> expected = row.steps;
    if (expected.back() == 45) {
        ASSERT_TRUE(seen.back() == 4 || seen.back() == 5) << seen.back();
        expected.back() = seen.back();
    }
    EXPECT_EQ(seen, expected);
    Seconds(1.5);  // the interstitial after the last step comes 1 s after the finish started
    EXPECT_EQ(Interstitials(), row.ads);
}

INSTANTIATE_TEST_SUITE_P(Levels, StepTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<LevelRow>& info) { return RowName(info.param); });

TEST_F(CleaningFixture, FromLevelSevenTheFinalStepIsFourOrFiveAndSharesIconFour) {
    std::set<int> finals;
    Build(8, 0, 8);
    for (uint32_t seed = 1; seed <= 12 && finals.size() < 2; ++seed) {
        engine.random.Seed(seed);
        sim->gameObject()->SetActive(false);  // reactivation restarts the level
        sim->gameObject()->SetActive(true);
        ASSERT_TRUE(UntilWorkable());
        sim->OnClickNextStep();
        ASSERT_TRUE(UntilWorkable());
        sim->OnClickNextStep();
        ASSERT_TRUE(UntilWorkable());
        sim->OnClickNextStep();
        finals.insert(sim->currentStep);
        EXPECT_EQ(icons[4]->sprite, current);
    }
    EXPECT_EQ(finals, (std::set<int>{4, 5}));
}

TEST_F(CleaningFixture, PickingAToolPersistsItAndMakesTheStepWorkableAtOnce) {
    Build(3, 0, 3);
    Seconds(2.1);
    ASSERT_TRUE(sim->stepUIGos[0]->activeSelf());
    sim->canDoTask = false;  // as while a tool screen waits for the choice
    sim->OnClickScrape(2);
    EXPECT_EQ(SaveManager::Instance->state.selectedScrape, 2);
    EXPECT_TRUE(sim->canDoTask);
    EXPECT_FALSE(sim->stepUIGos[0]->activeSelf());
    EXPECT_TRUE(sim->stepGos[0]->activeSelf());
    for (auto* p : rig.painters) EXPECT_TRUE(p->doPaint);
}
