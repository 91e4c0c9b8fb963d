// The unlock screen: the feature announcements once per record, and the item offers of the
// player's level, taken by video, refused by the ad network, or let go.
#include "engine/ui/Text.h"
#include "game/progression/BonusBarManager.h"
#include "game/progression/LevelController.h"
#include "game/progression/NewItemUnlocked.h"
#include "publisher/NorvaCore.h"
#include "publisher/NorvaTestHooks.h"
#include "tests/progression/FlowRun.h"

using Unlock = FlowRun;

namespace {
std::string Message() { return NewItemUnlocked::instance->itemTypeText->text; }
bool PanelShown() { return NewItemUnlocked::instance->UnlockGo->activeSelf(); }
}  // namespace

TEST_F(Unlock, FeatureAnnouncementsShowOncePerRecord) {
    struct Case {
        int level;
        const char* message;  // "" for none
        int picture;          // entry of unlockGos
        bool SaveState::*flag;
    } cases[] = {
        {1, "", -1, nullptr},
        {2, "Special Items Unlocked", 2, &SaveState::spItemsFeaUnlocked},
        {3, "", -1, nullptr},
        {4, "Flowers Unlocked", 0, &SaveState::flowersFeaUnlocked},
        {5, "", -1, nullptr},
        {6, "Candles Unlocked", 1, &SaveState::candlesFeaUnlocked},
        {7, "", -1, nullptr},
    };
    for (const Case& c : cases) {
        const std::string lv = std::to_string(c.level);
        Start("playerLevel=" + lv + " levelUnlocked=" + lv + " loadSceneIndex=" + std::to_string(c.level - 1));
        NewItemUnlocked* unlock = NewItemUnlocked::instance;
        EXPECT_EQ(unlock->itemUnlocked, *c.message != 0) << "level " << lv;
        if (!c.flag) continue;
        // Left before the player saw it (the menu's tap reloads the scene): still pending.
        EXPECT_FALSE(Record().*c.flag) << "level " << lv;
        engine::SceneManager::LoadScene(Scene());
        Frames(3);
        unlock = NewItemUnlocked::instance;
        ASSERT_TRUE(unlock->itemUnlocked) << "level " << lv;
        FinishLevel();
        LevelController::instance->Finish();
        EXPECT_TRUE(PanelShown()) << "level " << lv;
        EXPECT_EQ(Message(), c.message);
        EXPECT_TRUE(unlock->unlockGos[static_cast<size_t>(c.picture)]->activeSelf()) << "level " << lv;
        EXPECT_TRUE(Record().*c.flag) << "stored once shown, level " << lv;
        engine::SceneManager::LoadScene(Scene());
        Frames(3);
        EXPECT_FALSE(NewItemUnlocked::instance->itemUnlocked) << "shown once per record, level " << lv;
    }
}

// Level 5 unlocks the second hose and the third flower: one offer per continue, in type order.
TEST_F(Unlock, ItemOffersComeOnePerContinueAndAVideoGrantsTheItem) {
    Start("playerLevel=5 levelUnlocked=5 loadSceneIndex=4", "ready");
    FinishLevel();
    LevelController::instance->Finish();
    norva::NorvaTestHooks::RateUsLater();  // the rate-us prompt holds the game still until answered
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(Message(), "New Hose Unlocked");
    NewItemUnlocked* unlock = NewItemUnlocked::instance;
    EXPECT_FALSE(unlock->loseItGo->activeSelf());
    Seconds(1.9);
    EXPECT_FALSE(unlock->loseItGo->activeSelf()) << "the decline waits 2 seconds";
    Seconds(0.2);
    EXPECT_TRUE(unlock->loseItGo->activeSelf());

    unlock->GetItem();
    unlock->GetItem();  // a second tap while the video plays
    Seconds(5.1);
    EXPECT_TRUE(Record().hoseUnlocked[1]);
    EXPECT_EQ(List("sounds").back(), "buyItem");
    unlock->OnClickContinue();  // the decline pressed while the reward closes the panel
    Seconds(1.5);
    EXPECT_EQ(Count(List("ads"), NewItemUnlocked::kLocation), 1);
    EXPECT_TRUE(PanelShown()) << "the next offer follows";
    EXPECT_EQ(Message(), "New Flower Unlocked");
    EXPECT_EQ(unlock->offeredIndex(), 2);
    EXPECT_TRUE(Events(NewItemUnlocked::kLocation).empty()) << "the offer is no part of the video funnel";
    Seconds(2.1);
    unlock->OnClickContinue();
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(Record().flowersUnlocked[2]) << "let go";
    EXPECT_TRUE(BonusBarManager::instance->bonusScreenGo->activeSelf()) << "the bar comes after the offers";
}

TEST_F(Unlock, FailedVideoKeepsTheOfferWithTheErrorSound) {
    Start("playerLevel=6 levelUnlocked=6 loadSceneIndex=5 candlesFeaUnlocked=true flowersUnlocked=1,0,0,1", "fail");
    FinishLevel();
    LevelController::instance->Finish();
    // The flower of level 6 is owned already: the offer goes on to the candle.
    ASSERT_EQ(Message(), "New Candle Unlocked");
    NewItemUnlocked::instance->GetItem();
    Frames(2);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(List("sounds").back(), "error");
    EXPECT_TRUE(List("popups").empty()) << "the unlock screen has no popup of its own";
    EXPECT_TRUE(Events(NewItemUnlocked::kLocation).empty()) << "a refused offer logs nothing either";
    EXPECT_FALSE(Record().candlesUnlocked[1]);
    game->engine.log.lines.clear();
    norva::NorvaTestHooks::SetAdMode(norva::AdMode::Ready);
    NewItemUnlocked::instance->GetItem();
    Seconds(5.1);
    EXPECT_TRUE(Record().candlesUnlocked[1]) << "a later video grants it";
}
