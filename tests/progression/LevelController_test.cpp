// The finish screen and what follows a level: the multiplier's angle bands and its video, the
// continue's stages and their debug lines, the level advance and the next scene, the music dip.
#include <cmath>
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/BonusBarManager.h"
#include "game/progression/LevelController.h"
#include "game/progression/MenuManager.h"
#include "game/progression/NewItemUnlocked.h"
#include "tests/progression/FlowRun.h"

namespace {

// Gives the largest float under a positive bound, so a case can sit directly beneath a band's edge
// and show which side the edge belongs to.
float Below(float bound) { return std::nextafter(bound, 0.0f); }

// Presses on through every stage after the finish screen up to the level-end interstitial, as a
// player would: the unlock panel's continue, the bar's continue or later control, the finish's continue.
void ContinueToAdvance(FlowRun& run) {
    // The guard ends the loop after twelve presses if a stage will not close; the caller's
    // expectations then fail instead of the test hanging.
    for (int guard = 0; guard < 12 && !LevelController::instance->advanceAsked(); ++guard) {
        NewItemUnlocked* unlock = NewItemUnlocked::instance;
        BonusBarManager* bar = BonusBarManager::instance;
        // The unlock panel is answered first, since it has a control of its own, and calling
        // Finish is left for when neither panel waits.
        if (unlock->UnlockGo->activeSelf()) {
            unlock->OnClickContinue();
        } else if (bar->bonusScreenGo->activeSelf() && bar->showBonusProgress) {
            // Four seconds outlast the second half's later control, which shows by 3.7 s, so the
            // close comes when a player could press it.
            run.Seconds(4);
            bar->OnClickClose();
        } else {
            LevelController::instance->Finish();
        }
    }
}

}  // namespace

// The bands include their lower edge and exclude their upper one: just under 56 is still 2, and 56
// itself is 3. The 7 passed in is no band's multiplier, so getting it back from 135 degrees
// upwards shows that the given value is kept there.
TEST(LevelControllerBands, ArrowAngleSelectsTheMultiplier) {
    struct Case {
        float degrees;
        int multiplier;
    } cases[] = {
        {0.0f, 2},   {Below(56.0f), 2},  {56.0f, 3},  {Below(70.0f), 3},  {70.0f, 4},  {Below(83.0f), 4},
        {83.0f, 5},  {90.0f, 5},         {Below(96.0f), 5}, {96.0f, 4}, {Below(110.0f), 4}, {110.0f, 3},
        {Below(123.0f), 3}, {123.0f, 2}, {Below(135.0f), 2}, {135.0f, 7}, {200.0f, 7}, {359.5f, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelController::MultiplierForAngle(c.degrees, 7), c.multiplier) << c.degrees << " degrees";
}

using LevelFinish = FlowRun;

// Level 1 with the arrow held at 90 degrees: the finish pays 100, the video the x5's 500, once.
TEST_F(LevelFinish, MultiplierVideoPaysTheArrowsKarmaOnce) {
    Start("playerLevel=1 levelUnlocked=1", "ready");
    LevelController* lc = LevelController::instance;
    FinishLevel();
    EXPECT_EQ(Record().karmaPts, 100);
    EXPECT_EQ(LastParams("rvImpression"), (nlohmann::ordered_json{{"location", "karmaMultiplier"}, {"adReady", 1}, {"lastMissionID", 1}}));
    EXPECT_EQ(Events().back(), "MissionCompleted 1");
    // The animator is off while the angle is set, and its clips are cleared afterwards, so that no
    // swing moves the arrow away from 90 before the controller reads it.
    lc->multiAnim->SetEnabled(false);
    lc->multiplierArrow->transform()->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    lc->multiAnim->SetEnabled(true);
    lc->multiAnim->clips.clear();  // the arrow stays where it was put
    Frames(2);
    // 90 lies in the band from 83 up to 96, so the multiplier is 5, and 5 times the finish's 100
    // gives the 500 shown in both texts.
    EXPECT_EQ(lc->multiplier, 5);
    EXPECT_EQ(lc->multiplierKarmaText->text, "500");
    EXPECT_EQ(lc->mulKarmaRewardText->text, "500");

    lc->OnClickRewardCoins();
    lc->OnClickRewardCoins();  // a second tap while the video plays
    EXPECT_FALSE(lc->multiAnim->enabled()) << "the arrow freezes while the video plays";
    Seconds(6);
    lc->OnClickRewardCoins();  // the offer is gone; a stray tap pays nothing
    Seconds(6);
    // 100 from the finish plus 500 from one video. Had the second or third tap paid as well, the
    // sum would be 1100 or more.
    EXPECT_EQ(Record().karmaPts, 600);
    EXPECT_EQ(Count(List("ads"), "karmaMultiplier"), 1);
    EXPECT_EQ(Events("karmaMultiplier"), (std::vector<std::string>{"rvImpression", "rvClicked", "rvWatched"}));
    EXPECT_EQ(Count(List("sounds"), "buyItem"), 1);
    EXPECT_FALSE(lc->mulitiplierKarmaBtnGo[0]->activeSelf());
}

TEST_F(LevelFinish, MultiplierWithoutAVideoShowsThePopupAndKeepsSwinging) {
    Start("playerLevel=3 levelUnlocked=3 loadSceneIndex=2", "none");
    LevelController* lc = LevelController::instance;
    FinishLevel();
    // With no video ready the press must leave the offer as it was: the karma stays at the
    // finish's 100, the arrow goes on swinging and the button remains, so the player can try
    // again.
    lc->OnClickRewardCoins();
    EXPECT_EQ(Record().karmaPts, 100);
    EXPECT_TRUE(lc->multiAnim->enabled());
    EXPECT_EQ(List("popups").size(), 1u);
    EXPECT_EQ(List("sounds").back(), "error");
    EXPECT_TRUE(List("ads").empty()) << "no video is asked for when none is ready";
    EXPECT_TRUE(lc->mulitiplierKarmaBtnGo[0]->activeSelf());
}

// A video that ends after the player left the scene pays nothing and touches nothing.
TEST_F(LevelFinish, MultiplierResultAfterTheSceneChangedIsDropped) {
    Start("playerLevel=1 levelUnlocked=1", "ready");
    FinishLevel();
    LevelController::instance->OnClickRewardCoins();
    engine::SceneManager::LoadScene("Level01");  // the player left (here: the scene started again)
    // Long enough for the video asked for in the old scene to end. Its result then arrives when
    // the controller that asked has been replaced, so there must be no rvWatched and no karma
    // beyond the finish's 100.
    Seconds(7);
    EXPECT_EQ(Scene(), "Level01");
    EXPECT_EQ(Record().karmaPts, 100);
    EXPECT_EQ(Events("karmaMultiplier"), (std::vector<std::string>{"rvImpression", "rvClicked"}));
}

// The continue's stages and their debug lines, for a level with a rate-us, a bar and the advance,
// and for a special level with none pending; the titles of both.
TEST_F(LevelFinish, ContinueRunsEachPendingStageWithItsLines) {
    Start("playerLevel=1 levelUnlocked=1");
    EXPECT_EQ(LevelController::instance->levelText->text, "Level 1");
    FinishLevel();
    // The continue button comes in with a delay after the finish screen; by 3.1 s it has to be
    // there.
    Seconds(3.1);
    EXPECT_TRUE(LevelController::instance->continueBtnGo->activeSelf());
    LevelController::instance->Finish();
    // One press passes two stages: it asks for the rating and opens the bar, and stops there
    // without reaching 6 and 7.
    EXPECT_EQ(Lines("####  Finish"), (std::vector<std::string>{"####  Finish 1", "####  Finish 2", "####  Finish 4"}));
    EXPECT_EQ(Lines("Nv_DEBUG:: NorvaManager:: ShowRateUsPopup").size(), 1u);
    Seconds(1);
    // Closing the bar runs Finish again by itself. Its second pass starts at 1, skips the stages
    // already done and goes through 6 and 7 to the advance.
    BonusBarManager::instance->OnClickClose();
    Frames(2);
    EXPECT_EQ(Lines("####  Finish"), (std::vector<std::string>{"####  Finish 1", "####  Finish 2", "####  Finish 4",
                                                               "####  Finish 1", "####  Finish 6", "####  Finish 7"}));
    EXPECT_EQ(Scene(), "Level02");

    // A second Start builds a new game with an empty log, so the line lists below begin afresh.
    // selectedBonusLev counts from zero: 1 is Special02, which the event reports as ID 2.
    Start("playerLevel=3 levelUnlocked=3 loadSceneIndex=2 isBonusLevel=true selectedBonusLev=1");
    EXPECT_EQ(Scene(), "Special02");
    EXPECT_EQ(LevelController::instance->levelText->text, "Special Lev.");
    FinishLevel();
    // lastMissionID is 2 although the record stands at level 3, because level 3 itself is not
    // finished yet. CoinBalance already holds the finish's 100.
    EXPECT_EQ(LastParams("specialLevelCompleted"),
              (nlohmann::ordered_json{{"lastMissionID", 2}, {"specialLevelID", 2}, {"specialLevelName", "Angel Garden"}, {"CoinBalance", 100}}));
    LevelController::instance->Finish();
    Frames(1);
    EXPECT_EQ(Lines("####  Finish"), (std::vector<std::string>{"####  Finish 1", "####  Finish 6", "####  Finish 7"}));
    EXPECT_TRUE(Lines("Nv_DEBUG:: NorvaManager:: ShowRateUsPopup").empty());
}

TEST_F(LevelFinish, RateUsIsAskedAfterLevelsOneThreeAndFiveOnly) {
    // Level 7 shows that the rule is not simply odd levels, and the last row that a special level
    // played at level 5 does not ask, though level 5 itself does.
    struct Case {
        const char* record;
        size_t requests;
    } cases[] = {
        {"playerLevel=1 levelUnlocked=1", 1},
        {"playerLevel=2 levelUnlocked=2 loadSceneIndex=1", 0},
        {"playerLevel=3 levelUnlocked=3 loadSceneIndex=2", 1},
        {"playerLevel=4 levelUnlocked=4 loadSceneIndex=3", 0},
        {"playerLevel=5 levelUnlocked=5 loadSceneIndex=4", 1},
        {"playerLevel=7 levelUnlocked=7 loadSceneIndex=6", 0},
        {"playerLevel=5 levelUnlocked=5 loadSceneIndex=4 isBonusLevel=true", 0},
    };
    for (const Case& c : cases) {
        Start(c.record);
        FinishLevel();
        LevelController::instance->Finish();
        LevelController::instance->Finish();  // once per scene, however often the player continues
        EXPECT_EQ(Lines("Nv_DEBUG:: NorvaManager:: ShowRateUsPopup").size(), c.requests) << c.record;
    }
}

// What follows each level: the scene loaded or the menu opened over it, the counters and the level-up.
TEST_F(LevelFinish, AdvancePicksWhatFollowsEachLevel) {
    // Finishing the newest level raises playerLevel and levelUnlocked together and keeps
    // loadSceneIndex one below them: level 3 ends as 4, 4, 3. A special level or a replay leaves
    // the three counters alone and logs no level-up. Where the menu opens, the finished level's
    // scene stays loaded beneath it.
    struct Case {
        const char* name;
        const char* record;
        const char* scene;  // after the advance
        bool menu;
        int playerLevel, levelUnlocked, loadSceneIndex;
        int levelUp;  // 0: none
    } cases[] = {
        {"level 1", "playerLevel=1 levelUnlocked=1", "Level02", false, 2, 2, 1, 2},
        {"level 2", "playerLevel=2 levelUnlocked=2 loadSceneIndex=1", "Level02", true, 3, 3, 2, 3},
        {"level 3", "playerLevel=3 levelUnlocked=3 loadSceneIndex=2", "Quiz", false, 4, 4, 3, 4},
        {"level 4", "playerLevel=4 levelUnlocked=4 loadSceneIndex=3", "Level04", true, 5, 5, 4, 5},
        {"special at 3", "playerLevel=3 levelUnlocked=3 loadSceneIndex=2 isBonusLevel=true", "Special01", true, 3, 3, 2, 0},
        {"replayed level 2", "playerLevel=2 levelUnlocked=5 loadSceneIndex=1", "Level02", false, 2, 5, 1, 0},
        {"last level", "playerLevel=8 levelUnlocked=8 loadSceneIndex=7", "Level08", true, 9, 9, 8, 9},
    };
    for (const Case& c : cases) {
        Start(c.record);
        // Taken after Start, which loads scenes of its own, so that growth from here on comes from
        // the advance alone.
        const size_t loadsBefore = game->engine.scenes.loadedHistory.size();
        FinishLevel();
        ContinueToAdvance(*this);
        Frames(2);
        EXPECT_EQ(Scene(), c.scene) << c.name;
        EXPECT_EQ(game->engine.scenes.loadedHistory.size() > loadsBefore, !c.menu) << c.name << ": a scene loads unless the menu opens";
        // The instance is tested before it is used, so the check also works in a scene that has no
        // menu.
        EXPECT_EQ(MenuManager::instance && MenuManager::instance->menuGo->activeSelf(), c.menu) << c.name;
        EXPECT_EQ(Record().playerLevel, c.playerLevel) << c.name;
        EXPECT_EQ(Record().levelUnlocked, c.levelUnlocked) << c.name;
        EXPECT_EQ(Record().loadSceneIndex, c.loadSceneIndex) << c.name;
        EXPECT_FALSE(Record().isBonusLevel) << c.name;
        const std::vector<std::string> events = Events();
        EXPECT_EQ(Count(events, "LevelUp " + std::to_string(c.levelUp)), c.levelUp ? 1 : 0) << c.name;
    }
    // Reads the game left by the last case in the table, so the "last level" row must stay at the
    // end.
    EXPECT_TRUE(MenuManager::instance->allCleanedGo->activeSelf()) << "past the last level the menu says so";
}

TEST_F(LevelFinish, SpecialLevelAdvanceMarksItCleaned) {
    // The index counts from zero, so this is the third special level. Checking its neighbour as
    // well shows that one flag is set and not the whole list.
    Start("playerLevel=5 levelUnlocked=5 loadSceneIndex=4 isBonusLevel=true selectedBonusLev=2");
    FinishLevel();
    EXPECT_FALSE(BonusBarManager::instance->showBonusProgress) << "no bar after a special level";
    ContinueToAdvance(*this);
    EXPECT_TRUE(Record().bonusLevUnlocked[2]);
    EXPECT_FALSE(Record().bonusLevUnlocked[1]);
}

// Presses that come faster than the interstitial covers the screen give one advance, not two.
TEST_F(LevelFinish, ExtraPressesDoNotAdvanceTwice) {
    Start("playerLevel=1 levelUnlocked=1", "ready");
    FinishLevel();
    Seconds(3.1);
    LevelController::instance->Finish();
    Seconds(1);
    // The first close asks for the interstitial; the two presses after it arrive while that is
    // still pending and have to be ignored. Otherwise levelUnlocked could reach 3 and a second
    // levelEnd request would be made.
    BonusBarManager::instance->OnClickClose();
    BonusBarManager::instance->OnClickClose();
    LevelController::instance->Finish();
    Seconds(7);
    EXPECT_EQ(Scene(), "Level02");
    EXPECT_EQ(Count(List("ads"), "levelEnd"), 1);
    EXPECT_EQ(Record().levelUnlocked, 2);
    EXPECT_EQ(Lines("####  Finish 7").size(), 1u);
}

TEST_F(LevelFinish, FinishDipsTheMusicForFiveSecondsAndGivesItBackWhenCutShort) {
    // Starts from 1.0, which is neither the dipped -40 nor the full 0, so a lookup that leaves the
    // value untouched cannot pass for a right answer.
    auto musicVol = [] {
        float db = 1.0f;
        engine::AudioMixer::Get().GetFloat("musicVol", db);
        return db;
    };
    Start("playerLevel=3 levelUnlocked=3 loadSceneIndex=2");
    FinishLevel();
    EXPECT_EQ(musicVol(), -40.0f);
    Seconds(5.1);
    EXPECT_EQ(musicVol(), 0.0f);

    LevelController::instance = nullptr;
    Start("playerLevel=3 levelUnlocked=3 loadSceneIndex=2");
    FinishLevel();
    // One second into the five-second dip, so the scene change cuts it off before it would give
    // the volume back in its own time.
    Seconds(1);
    engine::SceneManager::LoadScene("Level03");
    Frames(2);
    EXPECT_EQ(musicVol(), 0.0f) << "the next scene plays its music at full volume";

    Start("playerLevel=3 levelUnlocked=3 loadSceneIndex=2 musicOn=false");
    // With music off the level to keep is whatever the mixer held before, so the test compares
    // with that reading; a dip, or a restore to full volume, would show as a difference.
    const float before = musicVol();
    FinishLevel();
    EXPECT_EQ(musicVol(), before);
}
