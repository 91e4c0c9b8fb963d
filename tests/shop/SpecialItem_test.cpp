// The special item step of a level from player level 7 that ends with it: the normal item bought
// with exactly its price, the premium one with the test switch or without a video, both in either
// order ending the step a second after the second, the skip (once), and a bonus level's mission id.
#include "engine/app/Random.h"
#include "game/cleaning/SpecialItemUI.h"
#include "game/shop/SpecialItemSelect.h"
#include "publisher/NorvaRewardedAds.h"
#include "publisher/NorvaTestHooks.h"
#include "tests/cleaning/DecorationFixture.h"

using namespace engine;

namespace {

// Fixture for the tests of step 5, the special item step. A test calls Open first; until then
// select is null. The component belongs to the level's scene, so the pointer is good only while
// that level stays loaded.
struct SpecialStep : DecorationRun {
    SpecialItemSelect* select = nullptr;

    // Builds a level at player level 7 with the given karma and walks it from step 3 to step 5.
    // The optional edit changes the save state the level is built from. The function returns void
    // because the ASSERT_ macros can be used only in void functions.
    void Open(int karma, const std::function<void(SaveState&)>& edit = {}) {
        norva::NorvaTestHooks::SetAdMode(norva::AdMode::Ready);
        Build(7, karma, edit);
        OpenStep(3);
        // From level 7 the last step is drawn: find a draw that gives the special item (step 5).
        uint32_t seed = 1;
        // Each trial seeds the generator and makes the same draw the flower click will make. If no
        // seed below 100 gives 5, the loop leaves seed at 100 and the check of currentStep reports
        // it.
        for (; seed < 100; ++seed) {
            engine.random.Seed(seed);
            if (Random::Range(4, 6) == 5) break;
        }
        // The trial draw moved the generator on, so it is seeded again and the click repeats the
        // draw that gave 5. This holds only while the click's step draw is the first one after
        // seeding.
        engine.random.Seed(seed);
        sim->OnClickFlower(0);
        ASSERT_EQ(sim->currentStep, 5);
        OpenStep(5);
        select = sim->stepGos[5]->GetComponent<SpecialItemSelect>();
        ASSERT_NE(select, nullptr);
    }
    // Item 0 is the normal version, placed by OnClickNormal, and item 1 the premium one, placed by
    // OnClickVideo.
    bool Shown(int item) const { return select->specialItems[static_cast<size_t>(item)]->activeSelf(); }
};

}  // namespace

TEST_F(SpecialStep, TheNormalItemIsBoughtWithExactlyItsPrice) {
    Open(300);
    EXPECT_EQ(DecorationRun::CustomEvents("specialItemSelect"), (std::vector<std::string>{"rvImpression", "rvImpression"}))
        << "the screen and its panel each report the offer";
    EXPECT_FALSE(Shown(0));
    select->OnClickNormal();
    EXPECT_EQ(SaveManager::Instance->state.karmaPts, 0);
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(select->coinsGo->activeSelf());
    EXPECT_EQ(PresentationRecord::Sounds().back(), "stepComplete");
    select->OnClickNormal();  // the buy button is gone: nothing more to pay
    // A second press that still placed something would make this 2, which is the count that ends
    // the step.
    EXPECT_EQ(select->itemsPlaced, 1);
    // Two seconds is longer than the one-second wait before the finish, so a step wrongly ended by
    // a single item would have moved on by now.
    Seconds(2);
    EXPECT_EQ(sim->currentStep, 5) << "one version placed: the step waits for the other or a skip";
}

TEST_F(SpecialStep, OneKarmaShortIsRefused) {
    // 299 is one below the price of 300, the highest balance that must still be refused.
    Open(299);
    select->OnClickNormal();
    EXPECT_EQ(PresentationRecord::Popups().back(), "Not Enough Karma");
    EXPECT_EQ(PresentationRecord::Sounds().back(), "error");
    EXPECT_EQ(SaveManager::Instance->state.karmaPts, 299);
    EXPECT_FALSE(Shown(0));
}

TEST_F(SpecialStep, TheTestSwitchGivesThePremiumItemLoggingOnlyTheWatch) {
    Open(0);
    // Karma is 0, so the premium item cannot have been paid for. The switch is set after the step
    // has opened, which leaves the two opening impressions as in a normal run.
    SaveManager::Instance->testing = true;
    select->OnClickVideo();
    // The whole list is compared, so an rvClicked between the impressions and rvWatched would fail
    // here.
    EXPECT_EQ(DecorationRun::CustomEvents("specialItemSelect"),
              (std::vector<std::string>{"rvImpression", "rvImpression", "rvWatched"}));
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(select->videoGo->activeSelf());
}

TEST_F(SpecialStep, WithoutAVideoTheClickIsLoggedAndNoAdsShows) {
    Open(0);
    // Open sets the ads to ready, so they are switched off only afterwards: the step opens with a
    // video available and the click finds none.
    norva::NorvaTestHooks::SetAdMode(norva::AdMode::None);
    select->OnClickVideo();
    // The last event is the click itself, which shows that no rvWatched followed it.
    EXPECT_EQ(DecorationRun::CustomEvents("specialItemSelect").back(), "rvClicked");
    EXPECT_EQ(DecorationRun::LastParam("rvClicked", "adReady"), 0);
    EXPECT_EQ(PresentationRecord::Popups().back(), "No Ads");
    EXPECT_FALSE(Shown(1));
}

TEST_F(SpecialStep, BothVersionsInEitherOrderEndTheStepASecondAfterTheSecond) {
    for (bool normalFirst : {true, false}) {
        SCOPED_TRACE(normalFirst ? "normal first" : "premium first");
        Open(300);
        // An entry with a task picture: the picture shows while the step runs.
        SpecialItemScriptable withTask = *select->specialItemScriptable;
        withTask.SpItemData[0].taskSprite.sprite = std::make_shared<Sprite>();
        // The changed catalogue is a local of this pass, so the level that points to it has to be
        // unloaded before the pass ends. LoadSceneNow at the bottom does that.
        select->specialItemScriptable = &withTask;
        // Hiding and showing the screen makes it set itself up again, this time from the changed
        // catalogue.
        select->gameObject()->SetActive(false);
        select->gameObject()->SetActive(true);
        ASSERT_TRUE(select->taskImg->gameObject()->activeSelf());
        auto premium = [&] {
            select->OnClickVideo();
            select->OnClickVideo();  // a double tap asks for one video
            // Waits at most 600 frames, ten seconds at 60 a second, and stops on the frame the
            // item appears. When premium comes second, the one-second wait checked below is
            // therefore counted from the placement and not from the click.
            for (int i = 0; i < 60 * 10 && !Shown(1); ++i) Frames(1);  // until the reward arrives
            ASSERT_TRUE(Shown(1));
        };
        if (normalFirst) select->OnClickNormal();
        else premium();
        EXPECT_TRUE(select->spUIGo->activeSelf()) << "the offers stay until both are placed";
        if (normalFirst) premium();
        else select->OnClickNormal();
        EXPECT_TRUE(Shown(0));
        EXPECT_TRUE(Shown(1));
        EXPECT_EQ(select->itemsPlaced, 2);
        EXPECT_FALSE(select->spUIGo->activeSelf()) << "the objects of the step hide with the second placement";
        EXPECT_FALSE(select->taskImg->gameObject()->activeSelf());
        // 0.9 seconds is just short of the wait and 0.9 + 0.2 = 1.1 just past it, so the two
        // checks pin the finish to about one second after the second item.
        Seconds(0.9);
        EXPECT_EQ(FinishScreens(), 0);
        Seconds(0.2);
        Frames(1);
        EXPECT_EQ(FinishScreens(), 1);
        EXPECT_TRUE(Shown(0)) << "the keepsakes stay on the grave";
        engine.LoadSceneNow(0);
    }
}

TEST_F(SpecialStep, SkipEndsTheStepAtOnceAndOnlyOnce) {
    Open(300);
    select->OnClickNormal();
    select->OnClickSkip();
    select->OnClickSkip();
    // Gives a finish left over from the second skip time to show itself.
    Seconds(2);
    EXPECT_EQ(FinishScreens(), 1) << "one finish: karma is paid once";
    EXPECT_EQ(sim->currentStep, 6);
}

TEST_F(SpecialStep, ASkipDuringTheLastSecondEndsTheStepOnce) {
    Open(0);
    // With the switch on, the premium item is placed by the click itself, so both items are down
    // at once and the half second below starts at a known moment.
    SaveManager::Instance->testing = true;
    SaveManager::Instance->state.karmaPts = 300;
    select->OnClickNormal();
    select->OnClickVideo();
    // Half way through the wait the delayed finish is still due when the skip ends the step. The
    // two seconds that follow run past its time, so a second finish would be counted.
    Seconds(0.5);
    select->OnClickSkip();
    Seconds(2);
    EXPECT_EQ(FinishScreens(), 1);
}

TEST_F(SpecialStep, ABonusLevelReportsTheMissionBeforeIt) {
    Open(0, [](SaveState& s) { s.isBonusLevel = true; });
    // The impression was logged when the step opened, but rvClicked needs a press. Both must carry
    // the same mission: level 7 - 1 = 6.
    select->OnClickVideo();
    EXPECT_EQ(DecorationRun::LastParam("rvImpression", "lastMissionID"), 6);
    EXPECT_EQ(DecorationRun::LastParam("rvClicked", "lastMissionID"), 6);
}
