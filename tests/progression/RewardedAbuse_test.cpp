// What an impatient or unlucky player can do to the rewarded offers of the level flow: press a
// video button twice within a frame, or leave the scene while its video plays; and karma paid to a
// balance at the top of its counter. Every offer asks through the one shared request, so these
// cases hold for each of them.
#include <functional>
#include <limits>
#include "game/progression/BonusBarManager.h"
#include "game/progression/LevelController.h"
#include "game/progression/LevelSelectBtnPrefab.h"
#include "game/progression/MenuManager.h"
#include "game/progression/MiniGame.h"
#include "game/progression/NewItemUnlocked.h"
#include "game/shop/ScrapeSelect.h"
#include "publisher/NorvaTestHooks.h"
#include "tests/progression/FlowRun.h"

namespace {

MiniGame* Quiz() { return engine::GameObject::Find("MiniGame")->GetComponent<MiniGame>(); }

int WrongAnswer(MiniGame* quiz) {
    const WSIData& q = quiz->wsiScriptable->wsiData[0];
    return (q.rightAnsIndex + 1) % static_cast<int>(q.ans.size());
}

struct Offer {
    const char* name;
    const char* location;
    const char* record;
    std::function<void(FlowRun&)> open;  // up to the moment the offer can be pressed
    std::function<void()> press;
    bool funnel = true;  // logs "rvClicked" and "rvWatched" (the new-item offer logs none)
};

std::vector<Offer> Offers() {
    const char* level4 = "playerLevel=4 levelUnlocked=4 loadSceneIndex=3 flowersFeaUnlocked=true brushUnlocked=1,1 flowersUnlocked=1,1";
    return {
        {"Multiplier", LevelController::kLocation, "playerLevel=1 levelUnlocked=1", [](FlowRun& run) { run.FinishLevel(); },
         [] { LevelController::instance->OnClickRewardCoins(); }},
        {"BonusBar", BonusBarManager::kLocation, level4,
         [](FlowRun& run) {
             run.FinishLevel();
             LevelController::instance->Finish();
             norva::NorvaTestHooks::RateUsLater();
         },
         [] { BonusBarManager::instance->OnClickVideo(); }},
        {"QuizTryAgain", MiniGame::kLocation, level4,
         [](FlowRun& run) {
             engine::SceneManager::LoadScene("Quiz");
             run.Frames(2);
             Quiz()->OnClickAns(WrongAnswer(Quiz()));
         },
         [] { Quiz()->OnClickTryAgain(); }},
        {"UnlockOffer", NewItemUnlocked::kLocation, "playerLevel=5 levelUnlocked=5 loadSceneIndex=4",
         [](FlowRun& run) {
             run.FinishLevel();
             LevelController::instance->Finish();
             norva::NorvaTestHooks::RateUsLater();
             run.Seconds(2.1);
         },
         [] { NewItemUnlocked::instance->GetItem(); }, false},
        {"MenuSpecialLevel", MenuManager::kLocation, "playerLevel=5 levelUnlocked=5 loadSceneIndex=4",
         [](FlowRun&) { MenuManager::instance->ShowMenu(); },
         [] { MenuManager::instance->spLevelBtns[0]->OnClickLevel(); }},
        {"ScraperVideo", ScrapeSelect::kLocation, "playerLevel=3 levelUnlocked=3 loadSceneIndex=2",
         [](FlowRun& run) { run.Seconds(2.5); },
         [] { engine::GameObject::Find("scrapeSelect")->GetComponent<ScrapeSelect>()->OnClickVideo(); }},
    };
}

void PrintTo(const Offer& offer, std::ostream* out) { *out << offer.name; }

struct RewardedAbuse : FlowRun, ::testing::WithParamInterface<Offer> {
    int Watched() { return Count(Events(GetParam().location), "rvWatched"); }
};

}  // namespace

// Two presses a frame apart: one video, one reward.
TEST_P(RewardedAbuse, ADoublePressAsksOnceAndRewardsOnce) {
    const Offer& offer = GetParam();
    Start(offer.record, "ready");
    offer.open(*this);
    offer.press();
    Frames(1);
    offer.press();
    Seconds(7);
    EXPECT_EQ(Count(List("ads"), offer.location), 1);
    EXPECT_EQ(Count(Events(offer.location), "rvClicked"), offer.funnel ? 1 : 0);
    EXPECT_EQ(Watched(), offer.funnel ? 1 : 0);
    EXPECT_EQ(Count(List("sounds"), "buyItem"), 1) << "the reward's sound, once";
}

// The scene goes while the video plays: its answer finds the offer gone and gives nothing.
TEST_P(RewardedAbuse, ASceneChangeDuringTheVideoGrantsNothing) {
    const Offer& offer = GetParam();
    Start(offer.record, "ready");
    offer.open(*this);
    const SaveState before = Record();
    const std::string scene = Scene();
    offer.press();
    Frames(1);
    engine::SceneManager::LoadScene(scene);  // the player left: here the scene starts again
    Seconds(7);
    EXPECT_EQ(Scene(), scene);
    EXPECT_EQ(Count(List("ads"), offer.location), 1);
    EXPECT_EQ(Watched(), 0);
    EXPECT_EQ(Count(List("sounds"), "buyItem"), 0);
    EXPECT_EQ(Record().karmaPts, before.karmaPts);
    EXPECT_EQ(Record().bonusLevUnlocked, before.bonusLevUnlocked);
}

INSTANTIATE_TEST_SUITE_P(Flow, RewardedAbuse, ::testing::ValuesIn(Offers()),
                         [](const ::testing::TestParamInfo<Offer>& info) { return std::string(info.param.name); });

using KarmaAtTheTop = FlowRun;
constexpr int kTop = std::numeric_limits<int>::max();

// A balance just short of the counter's top: the level's 100 and the multiplier's video each
// leave it at the top, never negative.
TEST_F(KarmaAtTheTop, TheLevelAndTheMultiplierStopAtTheTop) {
    Start("playerLevel=1 levelUnlocked=1 karmaPts=" + std::to_string(kTop - 50), "ready");
    FinishLevel();
    EXPECT_EQ(Record().karmaPts, kTop) << "the level's 100";
    LevelController::instance->OnClickRewardCoins();
    Seconds(6);
    EXPECT_EQ(Count(Events(LevelController::kLocation), "rvWatched"), 1);
    EXPECT_EQ(Record().karmaPts, kTop) << "the multiplier's video";
}

TEST_F(KarmaAtTheTop, TheQuizStopsAtTheTop) {
    Start("playerLevel=4 levelUnlocked=4 loadSceneIndex=3 karmaPts=" + std::to_string(kTop - 999));
    engine::SceneManager::LoadScene("Quiz");
    Frames(2);
    Quiz()->OnClickAns(Quiz()->wsiScriptable->wsiData[0].rightAnsIndex);
    EXPECT_EQ(Record().karmaPts, kTop) << "the quiz's 1000";
    EXPECT_EQ(Quiz()->karmaText->text, std::to_string(kTop));
}
