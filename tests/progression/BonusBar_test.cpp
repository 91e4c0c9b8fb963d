// The bonus bar: its two halves with their timings and texts, the special-level offer and the
// choice that wraps over the special levels, the silhouettes, and the video's paths.
#include "engine/fx/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/BonusBarManager.h"
#include "game/progression/LevelController.h"
#include "game/progression/MenuManager.h"
#include "tests/progression/FlowRun.h"
#include "publisher/NorvaTestHooks.h"

// Checks the bar's three pure rules without starting a game. The label is rounded to the nearest
// whole percent and padded to two digits: 0.123 is 12.3 and gives 12%, while 0.995 is 99.5 and
// already reads 100% although the bar is not quite full.
TEST(BonusBarRules, PercentTextSpecialChoiceAndSilhouettes) {
    struct Label {
        float fill;
        const char* text;
    } labels[] = {{0.0f, "00%"}, {0.07f, "07%"}, {0.123f, "12%"}, {0.5f, "50%"}, {0.995f, "100%"}, {1.0f, "100%"}};
    for (const Label& l : labels) EXPECT_EQ(BonusBarManager::FillLabel(l.fill), l.text) << l.fill;
    // With three special levels the offers run through them after levels 2, 4, 6, then again.
    const int chosen[][2] = {{2, 0}, {4, 1}, {6, 2}, {8, 0}, {10, 1}, {12, 2}, {60, 2}};
    // The expected values fit level / 2 - 1, wrapped by the number of special levels: level 8
    // gives 3 % 3 = 0 and level 60 gives 29 % 3 = 2.
    for (const auto& c : chosen) EXPECT_EQ(BonusBarManager::SpecialLevelFor(c[0], 3), c[1]) << "after level " << c[0];
    // A count of zero needs its own answer, because a remainder by zero is undefined; -1 cannot be
    // mistaken for an index.
    EXPECT_EQ(BonusBarManager::SpecialLevelFor(4, 0), -1) << "no special level to offer";
    const int pairs[][2] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {6, 2}};
    // Two neighbouring levels share a picture, as (level - 1) / 2 in whole numbers: 3 and 4 both
    // give 1. The index is not wrapped here; the bar does that when it picks from its lists.
    for (const auto& p : pairs) EXPECT_EQ(BonusBarManager::SilhouetteIndex(p[0]), p[1]) << "level " << p[0];
}

using BonusBar = FlowRun;

namespace {
// Goes from the running level to the open bar: FinishLevel starts the finish coroutine, and Finish
// stands for the player's continue press. The records used with it name items as owned, so that an
// unlock offer does not come up before the bar.
void OpenBar(FlowRun& run) {
    run.FinishLevel();
    LevelController::instance->Finish();
    // The rate-us prompt after levels 1, 3 and 5 holds the game still until the player answers it.
    norva::NorvaTestHooks::RateUsLater();
}
}  // namespace

TEST_F(BonusBar, FirstHalfFillsToFiftyAndOffersContinue) {
    Start("playerLevel=3 levelUnlocked=3 loadSceneIndex=2 scrapeUnlocked=1,1");  // the level's scraper owned: no offer
    OpenBar(*this);
    BonusBarManager* bar = BonusBarManager::instance;
    ASSERT_TRUE(bar->bonusScreenGo->activeSelf());
    // 18 steps bring the fill to about 0.25, half of this half's way. A step adds roughly 0.014,
    // so the tolerance of 0.02 forgives one step of slip.
    Seconds(0.3);
    EXPECT_NEAR(bar->fillImg->fillAmount(), 0.25f, 0.02f);
    EXPECT_FALSE(bar->continueGo->activeSelf());
    Seconds(0.35);
    // Compared exactly: the fill has to land on 0.5 and not merely stop near it.
    EXPECT_EQ(bar->fillImg->fillAmount(), 0.5f);
    EXPECT_EQ(bar->fillText->text, "50%");
    EXPECT_TRUE(bar->continueGo->activeSelf());
    EXPECT_FALSE(bar->videoGo->activeSelf());
    EXPECT_TRUE(Events(BonusBarManager::kLocation).empty()) << "the first half logs nothing";
}

TEST_F(BonusBar, SecondHalfOffersTheSpecialLevelThenLater) {
    Start("playerLevel=4 levelUnlocked=4 loadSceneIndex=3 flowersFeaUnlocked=true brushUnlocked=1,1 flowersUnlocked=1,1");
    OpenBar(*this);
    BonusBarManager* bar = BonusBarManager::instance;
    // Read before a further frame runs, so the impression belongs to the bar's opening. adReady is
    // 0 because Start's default ad mode is "none".
    EXPECT_EQ(LastParams("rvImpression"), (nlohmann::ordered_json{{"location", "bonusLevel"}, {"adReady", 0}, {"lastMissionID", 4}}));
    EXPECT_TRUE(bar->videoGo->activeSelf()) << "the offer can be taken while the bar fills";
    Seconds(0.65);
    EXPECT_EQ(bar->fillText->text, "100%");
    EXPECT_EQ(bar->scaleAnim->currentClip(), "bonus");
    EXPECT_EQ(Count(List("sounds"), "buyItem"), 0);
    Seconds(0.5);
    EXPECT_EQ(Count(List("sounds"), "buyItem"), 1);
    // Brackets the later control's delay: 39 + 30 + 144 = 213 steps, or 3.55 s, is still too
    // early, and 9 more make 3.7 s, when it must show.
    Seconds(2.4);
    EXPECT_FALSE(bar->laterGo->activeSelf());
    Seconds(0.15);
    EXPECT_TRUE(bar->laterGo->activeSelf());
    bar->OnClickClose();
    const std::vector<std::string> lines = Lines("####  Finish");
    // OpenBar's own continue press has already written such lines, so just the last three are
    // compared.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"####  Finish 1", "####  Finish 6", "####  Finish 7"}))
        << "later goes on to the level-end interstitial";
}

TEST_F(BonusBar, VideoOpensTheChosenSpecialLevelOnce) {
    Start("playerLevel=4 levelUnlocked=4 loadSceneIndex=3 flowersFeaUnlocked=true brushUnlocked=1,1 flowersUnlocked=1,1", "ready");
    OpenBar(*this);
    BonusBarManager::instance->OnClickVideo();
    BonusBarManager::instance->OnClickVideo();
    Seconds(5.2);
    EXPECT_EQ(Scene(), "Special02");
    EXPECT_EQ(Count(List("ads"), "bonusLevel"), 1);
    // The finished level is counted before the special one opens: level 4 becomes 5, and the scene
    // index stays one less than the level. The selected special level is SpecialLevelFor(4, 3) =
    // 1, which is Special02 by name.
    EXPECT_EQ(Record().playerLevel, 5);
    EXPECT_EQ(Record().levelUnlocked, 5);
    EXPECT_EQ(Record().loadSceneIndex, 4);
    EXPECT_EQ(Record().selectedBonusLev, 1);
    EXPECT_TRUE(Record().isBonusLevel);
    EXPECT_EQ(Count(Events(), "LevelUp 5"), 0) << "this path logs no level-up";
    EXPECT_EQ(Count(List("ads"), "levelEnd"), 0);
    EXPECT_EQ(Events(BonusBarManager::kLocation), (std::vector<std::string>{"rvImpression", "rvClicked", "rvWatched"}));
}

TEST_F(BonusBar, FailedVideoAndTheTestingSwitch) {
    Start("playerLevel=8 levelUnlocked=8 loadSceneIndex=7 brushUnlocked=1,1,1 flowersUnlocked=1,1,1,1,1,1 candlesUnlocked=1,1,1,1", "none");
    OpenBar(*this);
    BonusBarManager::instance->OnClickVideo();
    EXPECT_EQ(List("popups").size(), 1u);
    EXPECT_EQ(List("sounds").back(), "error");
    EXPECT_TRUE(BonusBarManager::instance->bonusScreenGo->activeSelf());
    EXPECT_EQ(Scene(), "Level08");

    SaveManager::Instance->testing = true;
    // Presses the same bar again, so this also shows that a failed try leaves the offer usable.
    BonusBarManager::instance->OnClickVideo();
    Frames(2);
    EXPECT_EQ(Scene(), "Special01") << "after level 8 the three special levels come round to the first";
    EXPECT_EQ(Events(BonusBarManager::kLocation), (std::vector<std::string>{"rvImpression", "rvClicked"}))
        << "the testing switch opens it with no video and no events";
}

// The silhouettes come round again past the end of their lists, and with no special level to
// open the bar offers none.
TEST_F(BonusBar, SilhouettesWrapAndNoSpecialLevelMeansNoVideo) {
    Start("playerLevel=9 levelUnlocked=9 loadSceneIndex=8 isBonusLevel=true");
    BonusBarManager* bar = BonusBarManager::instance;
    bar->blackSprites = {std::make_shared<engine::Sprite>(), std::make_shared<engine::Sprite>(), std::make_shared<engine::Sprite>()};
    bar->greySprites = bar->blackSprites;
    // Switching the object off and on makes the bar choose its pictures again, this time from the
    // lists just set.
    bar->gameObject()->SetActive(false);
    bar->gameObject()->SetActive(true);
    // (9 - 1) / 2 = 4, and 4 % 3 = 1.
    EXPECT_EQ(bar->silloutteImgs[0]->sprite, bar->blackSprites[1]) << "level 9 is the fifth pair: index 4 of 3 pictures";

    LevelsScriptable none;
    none.normalLevels = MenuManager::instance->levelsScriptable->normalLevels;
    // The menu merely points at this local catalogue, so it must stay alive for the steps below.
    // Its normal levels are kept and its special list is empty.
    MenuManager::instance->levelsScriptable = &none;
    Record().playerLevel = 10;
    bar->FillBar2();
    Seconds(3.7);
    EXPECT_FALSE(bar->videoGo->activeSelf());
    EXPECT_TRUE(bar->laterGo->activeSelf());
    bar->OnClickVideo();
    EXPECT_EQ(Scene(), "Special01");
}
