// The player aids of a cleaning step: the auto-complete button past half the bar when the setting
// is on (never when off), its press finishing the step once with the step's sweep, the setting
// carried into the next level; and the last spots glowing after the finger rested three seconds
// past 80 %, put out by the next touch.
#include "tests/cleaning/CleaningFixture.h"

namespace {

struct Aids : CleaningFixture {
    glm::vec2 offGrave{5.0f, 5.0f};
    engine::GameObject* autoBtn = nullptr;
    void StartAtScraping(bool autoComplete) {
        Build(3, 0, 3);
        autoBtn = engine::GameObject::Create("autoCompleteBtnGo");
        sim->autoCompleteBtnGo = autoBtn;
        sim->autoCompleteOn = autoComplete;  // as the settings panel's switch sets it
        ASSERT_TRUE(UntilWorkable());
        sim->changeRefs[0] = 1000.0f;
        sim->changeRefs[1] = 0.0f;
        // The grave touched once, then let go.
        engine.input.PushDown(0, offGrave);
        Frames(1);
        engine.input.PushUp(0, offGrave);
        Frames(1);
    }
    void FillTo(float fill) {
        sim->changeCounters[0]->count = static_cast<int>(1000.0f * (1.0f - fill));
        Frames(1);
    }
};

struct SettingCase {
    const char* name;
    bool on;
};
void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

class AutoComplete : public Aids, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(AutoComplete, ShowsPastHalfOnlyWithTheSettingAndOnePressFinishesTheStepOnce) {
    const bool on = GetParam().on;
    StartAtScraping(on);
    FillTo(0.45f);
    EXPECT_FALSE(autoBtn->activeSelf());
    FillTo(0.55f);
    EXPECT_EQ(autoBtn->activeSelf(), on);

    sim->OnClickAutoComplete();
    sim->OnClickAutoComplete();  // a second press while the sweep runs
    EXPECT_EQ(sim->autoCompleteRunning(), on);
    EXPECT_EQ(sim->canDoTask, !on);
    EXPECT_FALSE(autoBtn->activeSelf());
    Seconds(3.2);
    EXPECT_EQ(sim->currentStep, on ? 1 : 0);
    if (on) {
        EXPECT_EQ(bars[0]->fillAmount(), 1.0f);
        ASSERT_TRUE(UntilWorkable());
        EXPECT_EQ(sim->currentStep, 1) << "the press ended one step, not two";
    }
}

INSTANTIATE_TEST_SUITE_P(Setting, AutoComplete, ::testing::Values(SettingCase{"On", true}, SettingCase{"Off", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Aids, TheSettingIsTakenFromTheRecordAtEachLevelStart) {
    Build(3, 0, 3);
    EXPECT_FALSE(sim->autoCompleteOn);
    SaveManager::Instance->state.autoComplete = true;
    sim->gameObject()->SetActive(false);
    sim->gameObject()->SetActive(true);  // the level starts again
    EXPECT_TRUE(sim->autoCompleteOn);
}

TEST_F(Aids, LastSpotsGlowAfterThreeRestingSecondsPastEightyPercentAndTheNextTouchPutsThemOut) {
    StartAtScraping(false);
    FillTo(0.75f);
    Seconds(3.5);
    EXPECT_FALSE(sim->lastSpotsGlow().glowing()) << "not past 80 %";

    engine.input.PushDown(0, offGrave);
    FillTo(0.85f);
    engine.input.PushUp(0, offGrave);
    Frames(1);
    Seconds(2.8);
    EXPECT_FALSE(sim->lastSpotsGlow().glowing());
    Seconds(0.4);
    ASSERT_TRUE(sim->lastSpotsGlow().glowing());
    EXPECT_GT(sim->lastSpotsGlow().spots().spotCount(), 0u);
    Seconds(0.5);
    EXPECT_GT(sim->lastSpotsGlow().spots().glow(), 0);

    engine.input.PushDown(0, offGrave);
    Frames(1);
    EXPECT_FALSE(sim->lastSpotsGlow().glowing());
    engine.input.PushUp(0, offGrave);
    Seconds(3.2);
    EXPECT_TRUE(sim->lastSpotsGlow().glowing()) << "resting again lights them again";
    sim->OnClickNextStep();
    EXPECT_FALSE(sim->lastSpotsGlow().glowing()) << "the step ended";
}

}  // namespace
