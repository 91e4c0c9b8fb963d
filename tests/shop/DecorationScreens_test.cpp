// The flower and candle screens as one design, run over both: the video decoration drawn from
// item 3 on, buying the karma item with exactly its price or one karma less, the price marker
// after a purchase (and the list agreeing about it), no video, a watched video and a double press,
// the mission id of a bonus level; then the flower tutorial, once per record.
#include <set>
#include "engine/scene/SceneManager.h"
#include "game/cleaning/DragDropCandle.h"
#include "game/cleaning/DragDropFlower.h"
#include "game/shop/CandleSelect.h"
#include "game/shop/CandleSelectionPrefab.h"
#include "game/shop/FlowerSelect.h"
#include "game/shop/FlowerSelectionPrefab.h"
#include "publisher/NorvaRewardedAds.h"
#include "publisher/NorvaTestHooks.h"
#include "tests/cleaning/DecorationFixture.h"

using namespace engine;

namespace {

template <class Screen>
struct Kind;

template <>
struct Kind<FlowerSelect> {
    using Entry = FlowerSelectionPrefab;
    static constexpr int step = 3;
    static constexpr const char* path = "flowerSelect";
    static constexpr const char* location = "flowerSelect";
    static constexpr OwnedFlags flags = &SaveState::flowersUnlocked;
    static size_t Made(SimController* sim) { return sim->flowers().size(); }
    static int Chosen(SimController* sim) { return sim->chosenFlower(); }
    static int Catalogue(const FlowerSelect* s) { return static_cast<int>(s->flowerScriptable->flowersData.size()); }
};

template <>
struct Kind<CandleSelect> {
    using Entry = CandleSelectionPrefab;
    static constexpr int step = 4;
    static constexpr const char* path = "candleSelect";
    static constexpr const char* location = "candleSelect";
    static constexpr OwnedFlags flags = &SaveState::candlesUnlocked;
    static size_t Made(SimController* sim) { return sim->candles().size(); }
    static int Chosen(SimController* sim) { return sim->chosenCandle(); }
    static int Catalogue(const CandleSelect* s) { return static_cast<int>(s->candlesScriptable->candlesData.size()); }
};

template <class Screen>
struct DecorationScreen : DecorationRun {
    using K = Kind<Screen>;
    Screen* screen = nullptr;

    void Open(int karma, const std::function<void(SaveState&)>& edit = {}) {
        norva::NorvaTestHooks::SetAdMode(norva::AdMode::Ready);
        Build(5, karma, edit);
        OpenStep(K::step);
        GameObject* go = engine.FindByPath(K::path);
        ASSERT_NE(go, nullptr);
        screen = go->GetComponent<Screen>();
        ASSERT_NE(screen, nullptr);
    }
    void ShowAgain() {
        screen->gameObject()->SetActive(false);
        screen->gameObject()->SetActive(true);
    }
    bool Flag(int i) const { return (SaveManager::Instance->state.*K::flags)[static_cast<size_t>(i)]; }
    int VideoRequests() const {
        int n = 0;
        for (const auto& line : engine.log.lines)
            n += line.message.find(std::string("ShowRewardingAd -> location = ") + K::location + ", isShown") != std::string::npos;
        return n;
    }
    const std::string& LastSound() const { return PresentationRecord::Sounds().back(); }
};

using Screens = ::testing::Types<FlowerSelect, CandleSelect>;
struct ScreenNames {
    template <class T>
    static std::string GetName(int) {
        return Kind<T>::path;
    }
};
TYPED_TEST_SUITE(DecorationScreen, Screens, ScreenNames);

}  // namespace

TYPED_TEST(DecorationScreen, TheVideoDecorationIsDrawnFromItemThreeOnEachShowing) {
    this->Open(0);
    const int n = Kind<TypeParam>::Catalogue(this->screen);
    ASSERT_GE(n, 5);
    std::set<int> drawn;
    for (int i = 0; i < 40; ++i) {
        this->ShowAgain();
        drawn.insert(this->screen->videoItem());
    }
    EXPECT_GE(*drawn.begin(), 3);
    EXPECT_LT(*drawn.rbegin(), n);
    EXPECT_GT(drawn.size(), 1u) << "a fresh draw each showing";
    EXPECT_EQ(DecorationRun::CustomEvents(Kind<TypeParam>::location).front(), "rvImpression");
}

TYPED_TEST(DecorationScreen, BuyingWithExactlyThePriceOwnsTheKarmaItemForGood) {
    this->Open(200);
    ASSERT_EQ(this->screen->buycost, 200);
    EXPECT_TRUE(this->screen->buyGo->activeSelf());
    this->screen->OnClickBuy();
    EXPECT_EQ(SaveManager::Instance->state.karmaPts, 0);
    EXPECT_TRUE(this->Flag(1)) << "flag 1 keeps meaning the karma item, as stored records have it";
    EXPECT_TRUE(this->Flag(2)) << "and the list's own flag for item 2";
    EXPECT_EQ(Kind<TypeParam>::Made(this->sim), 1u);
    EXPECT_EQ(Kind<TypeParam>::Chosen(this->sim), 2);
    EXPECT_FALSE(this->screen->buyGo->activeSelf());
    EXPECT_EQ(this->LastSound(), "buyItem");
    SaveManager::Instance->Load();  // what the store holds
    EXPECT_EQ(SaveManager::Instance->state.karmaPts, 0);
    EXPECT_TRUE(this->Flag(1));

    this->ShowAgain();
    EXPECT_FALSE(this->screen->buyGo->activeSelf()) << "the price marker stays hidden";
    this->screen->OnClickBuy();
    EXPECT_EQ(Kind<TypeParam>::Made(this->sim), 2u) << "item 2 again, for free";
    EXPECT_EQ(SaveManager::Instance->state.karmaPts, 0);

    // The list built on the next visit shows item 2 as owned instead of charging for it again.
    this->engine.LoadSceneNow(1);
    this->Frames(1);
    this->sim = SimController::instance;
    this->OpenStep(Kind<TypeParam>::step);
    bool checked = false;
    for (GameObject* go : this->engine.Objects())
        if (auto* entry = go->GetComponent<typename Kind<TypeParam>::Entry>(); entry && entry->index == 2) {
            EXPECT_FALSE(entry->costGo->activeSelf());
            checked = true;
        }
    EXPECT_TRUE(checked);
}

TYPED_TEST(DecorationScreen, OneKarmaShortIsRefusedAndNothingIsMade) {
    this->Open(199);
    this->screen->OnClickBuy();
    EXPECT_EQ(PresentationRecord::Popups().back(), "Not Enough Karma");
    EXPECT_EQ(this->LastSound(), "error");
    EXPECT_EQ(SaveManager::Instance->state.karmaPts, 199);
    EXPECT_FALSE(this->Flag(1));
    EXPECT_EQ(Kind<TypeParam>::Made(this->sim), 0u);
}

TYPED_TEST(DecorationScreen, TheListsPurchaseOfItemTwoCountsHereToo) {
    this->Open(0, [](SaveState& s) { (s.*Kind<TypeParam>::flags)[2] = true; });
    EXPECT_FALSE(this->screen->buyGo->activeSelf());
    this->screen->OnClickBuy();
    EXPECT_EQ(Kind<TypeParam>::Chosen(this->sim), 2);
}

TYPED_TEST(DecorationScreen, WithoutAVideoTheClickIsLoggedAndNoAdsShows) {
    this->Open(0);
    norva::NorvaTestHooks::SetAdMode(norva::AdMode::None);
    this->screen->OnClickVideo();
    EXPECT_EQ(DecorationRun::CustomEvents(Kind<TypeParam>::location).back(), "rvClicked");
    EXPECT_EQ(DecorationRun::LastParam("rvClicked", "adReady"), 0);
    EXPECT_EQ(PresentationRecord::Popups().back(), "No Ads");
    EXPECT_EQ(this->LastSound(), "error");
    EXPECT_EQ(Kind<TypeParam>::Made(this->sim), 0u);
    EXPECT_TRUE(this->screen->videoGo->activeSelf());
}

TYPED_TEST(DecorationScreen, AWatchedVideoGivesItsDecorationOnceAndThenRepeatsItWithoutAnAd) {
    this->Open(0);
    this->screen->OnClickVideo();
    this->screen->OnClickVideo();  // a double tap while the video is asked for
    EXPECT_TRUE(this->screen->videoRequestPending());
    EXPECT_EQ(this->VideoRequests(), 1);
    this->Seconds(norva::NorvaRewardedAds::kVideoSeconds + 0.5);
    norva::NorvaTestHooks::CloseAd();
    this->Frames(2);
    EXPECT_EQ(DecorationRun::CustomEvents(Kind<TypeParam>::location),
              (std::vector<std::string>{"rvImpression", "rvClicked", "rvWatched"}));
    EXPECT_EQ(Kind<TypeParam>::Made(this->sim), 1u) << "one reward for one video";
    EXPECT_EQ(Kind<TypeParam>::Chosen(this->sim), this->screen->videoItem());
    EXPECT_FALSE(this->screen->videoGo->activeSelf());
    EXPECT_EQ(this->LastSound(), "buyItem");

    this->screen->OnClickVideo();
    EXPECT_EQ(this->VideoRequests(), 1) << "watched since the screen opened: no second video";
    EXPECT_EQ(Kind<TypeParam>::Made(this->sim), 2u);
    EXPECT_EQ(this->screen->selectImgs[2]->color, this->screen->selectColors[1]);
}

TYPED_TEST(DecorationScreen, ABonusLevelReportsThePlayerLevelUnchanged) {
    this->Open(0, [](SaveState& s) { s.isBonusLevel = true; });
    this->screen->OnClickVideo();
    EXPECT_EQ(DecorationRun::LastParam("rvImpression", "lastMissionID"), 5);
    EXPECT_EQ(DecorationRun::LastParam("rvClicked", "lastMissionID"), 5);
}

using FlowerScreen = DecorationScreen<FlowerSelect>;

TEST_F(FlowerScreen, TheTutorialShowsOnTheFirstPickOfARecordAndNeverAgain) {
    Open(0);
    ASSERT_FALSE(screen->tutorialGo->activeSelf());
    screen->OnClickDefault();
    EXPECT_TRUE(screen->tutorialGo->activeSelf());
    EXPECT_TRUE(SaveManager::Instance->state.flowersTutorialShown);
    Seconds(2.05);
    EXPECT_FALSE(screen->tutorialGo->activeSelf());
    screen->OnClickDefault();
    EXPECT_FALSE(screen->tutorialGo->activeSelf());

    engine.LoadSceneNow(1);  // a later level of the same record
    Frames(1);
    sim = SimController::instance;
    OpenStep(3);
    screen = engine.FindByPath("flowerSelect")->GetComponent<FlowerSelect>();
    screen->OnClickDefault();
    EXPECT_FALSE(screen->tutorialGo->activeSelf());
}

TEST_F(FlowerScreen, AClosedScreenKeepsTheTutorialForLater) {
    Open(0);
    screen->gameObject()->SetActive(false);
    screen->CheckTutorial();
    EXPECT_FALSE(SaveManager::Instance->state.flowersTutorialShown) << "not seen, so not spent";
    screen->gameObject()->SetActive(true);
    screen->CheckTutorial();
    EXPECT_TRUE(screen->tutorialGo->activeSelf());
    EXPECT_TRUE(SaveManager::Instance->state.flowersTutorialShown);
}
