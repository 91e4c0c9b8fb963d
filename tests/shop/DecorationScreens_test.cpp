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
#include "game/shop/CandlesManager.h"
#include "game/shop/FlowerSelect.h"
#include "game/shop/FlowerSelectionPrefab.h"
#include "game/shop/FlowersManager.h"
#include "publisher/NorvaRewardedAds.h"
#include "publisher/NorvaTestHooks.h"
#include "tests/cleaning/DecorationFixture.h"

using namespace engine;

namespace {

// Left without a definition, so a screen type with no specialization fails to compile. The
// specializations give both screens the same member names: where the screen sits, which flags
// record ownership, and how to reach its decorations on SimController. DecorationScreen reads them
// through K, and that is how one test body can drive the flower screen and the candle screen.
template <class Screen>
struct Kind;

template <>
struct Kind<FlowerSelect> {
    using Entry = FlowerSelectionPrefab;
    // The index handed to OpenStep and the value currentStep has while the screen is open; the
    // confirm is expected to move it to 4.
    static constexpr int step = 3;
    static constexpr const char* path = "flowerSelect";
    static constexpr const char* location = "flowerSelect";
    // A pointer to member, applied with .* to whichever SaveState is at hand: the live one in
    // Flag, or the one still being seeded in an edit passed to Open.
    static constexpr OwnedFlags flags = &SaveState::flowersUnlocked;
    static size_t Made(SimController* sim) { return sim->flowers().size(); }
    static int Chosen(SimController* sim) { return sim->chosenFlower(); }
    static int Catalogue(const FlowerSelect* s) { return static_cast<int>(s->flowerScriptable->flowersData.size()); }
    static GameObject* List(SimController* sim) { return sim->flowersManager->gameObject(); }
    static void FromList(int i) { SimController::instance->OnClickFlower(i); }
    static void Confirm() { SimController::instance->OnFlowerPlaced(); }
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
    static GameObject* List(SimController* sim) { return sim->candlesManager->gameObject(); }
    static void FromList(int i) { SimController::instance->OnClickCandle(i); }
    static void Confirm() { SimController::instance->OnCandlePlaced(); }
};

// Fixture for the typed tests. DecorationRun is an ordinary base, so its members can be named
// directly in here; in the test bodies the fixture depends on TypeParam, which is why they write
// this-> for inherited names.
template <class Screen>
struct DecorationScreen : DecorationRun {
    using K = Kind<Screen>;
    // Null until Open succeeds. It points into the loaded scene, so after another LoadSceneNow it
    // has to be looked up again before use.
    Screen* screen = nullptr;

    // Starts a level-5 record with the given karma, lets edit change the record, and brings up the
    // screen. The ad mode is set first so that a video is ready at the first showing; a test that
    // wants none switches it afterwards. The ASSERT macros return from the function on failure, so
    // it has to return void.
    void Open(int karma, const std::function<void(SaveState&)>& edit = {}) {
        norva::NorvaTestHooks::SetAdMode(norva::AdMode::Ready);
        Build(5, karma, edit);
        OpenStep(K::step);
        GameObject* go = engine.FindByPath(K::path);
        ASSERT_NE(go, nullptr);
        screen = go->GetComponent<Screen>();
        ASSERT_NE(screen, nullptr);
    }
    // Switching off first is what makes a new showing: setting an active object active again would
    // change nothing, and the video item would not be drawn anew.
    void ShowAgain() {
        screen->gameObject()->SetActive(false);
        screen->gameObject()->SetActive(true);
    }
    bool Flag(int i) const { return (SaveManager::Instance->state.*K::flags)[static_cast<size_t>(i)]; }
    int VideoRequests() const {
        int n = 0;
        // Adds 1 for each matching line. The text stops at ", isShown", so the location must match
        // to its end while requests count whichever result follows.
        for (const auto& line : engine.log.lines)
            n += line.message.find(std::string("ShowRewardingAd -> location = ") + K::location + ", isShown") != std::string::npos;
        return n;
    }
    const std::string& LastSound() const { return PresentationRecord::Sounds().back(); }
    // The list strip's entry for catalogue item i.
    typename K::Entry* ListEntry(int i) {
        // Objects without the component give null, so the pointer is tested before its index is
        // read. The first match wins.
        for (GameObject* go : engine.Objects())
            if (auto* entry = go->GetComponent<typename K::Entry>(); entry && entry->index == i) return entry;
        ADD_FAILURE() << "no list entry for item " << i;
        return nullptr;
    }
    // from is a popup count taken earlier: with 3 then and 5 now, the last two are returned. The
    // min keeps the start inside the list if it has become shorter, giving an empty result.
    static std::vector<std::string> PopupsSince(size_t from) {
        const auto& all = PresentationRecord::Popups();
        return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
    }
};

using Screens = ::testing::Types<FlowerSelect, CandleSelect>;
// GoogleTest calls GetName for each type and puts the result in the test's name, so a failure says
// flowerSelect or candleSelect instead of a bare index.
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
    // With only four items, item 3 would be the sole candidate and the check for more than one
    // drawn value could not pass.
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
    // Replaces the state in memory, so the checks after it fail if the purchase was never saved.
    SaveManager::Instance->Load();  // what the store holds
    EXPECT_EQ(SaveManager::Instance->state.karmaPts, 0);
    EXPECT_TRUE(this->Flag(1));

    this->ShowAgain();
    EXPECT_FALSE(this->screen->buyGo->activeSelf()) << "the price marker stays hidden";
    // With 0 karma left a second charge could not be paid, so reaching two made decorations proves
    // the press was free. Made counts placements, so item 2 counts twice.
    this->screen->OnClickBuy();
    EXPECT_EQ(Kind<TypeParam>::Made(this->sim), 2u) << "item 2 again, for free";
    EXPECT_EQ(SaveManager::Instance->state.karmaPts, 0);

    // The list built on the next visit shows item 2 as owned instead of charging for it again.
    this->engine.LoadSceneNow(1);
    this->Frames(1);
    this->sim = SimController::instance;
    this->OpenStep(Kind<TypeParam>::step);
    // Without this flag the loop would pass silently if no entry had index 2.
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
    // Only flag 2 is set and there is no karma, so the press can succeed only by honouring the
    // list's flag.
    this->Open(0, [](SaveState& s) { (s.*Kind<TypeParam>::flags)[2] = true; });
    EXPECT_FALSE(this->screen->buyGo->activeSelf());
    this->screen->OnClickBuy();
    EXPECT_EQ(Kind<TypeParam>::Chosen(this->sim), 2);
}

// A pick closes the three choices; the list strip stays to change the decoration, and so does
// the step's confirm.
TYPED_TEST(DecorationScreen, APickClosesTheChoicesAndKeepsTheListAndTheConfirm) {
    using K = Kind<TypeParam>;
    this->Open(0);
    GameObject* choice = this->screen->selectImgs[0]->gameObject();
    GameObject* done = this->engine.FindByPath(std::string(K::path) + "/doneBtn");
    ASSERT_NE(done, nullptr);
    ASSERT_TRUE(choice->activeInHierarchy());
    this->screen->OnClickDefault();
    EXPECT_FALSE(choice->activeInHierarchy()) << "the three choices close";
    EXPECT_TRUE(K::List(this->sim)->activeInHierarchy()) << "the list strip stays";
    EXPECT_TRUE(done->activeInHierarchy()) << "and the confirm";
    // Calls SimController directly, so no price is asked although karma is 0. The second
    // decoration adds to Made, and the choices must not reopen.
    K::FromList(2);  // changed the mind: another from the list
    EXPECT_EQ(K::Made(this->sim), 2u);
    EXPECT_FALSE(choice->activeInHierarchy());
    K::Confirm();
    EXPECT_EQ(this->sim->currentStep, K::step + 1) << "confirmed";
}

// The list strip beside the screen sells at exactly its price, and one karma less is refused.
TYPED_TEST(DecorationScreen, AListEntrySellsAtExactlyItsPrice) {
    struct Row {
        int below;  // karma under the price
        const char* popup;
        bool owned;
    };
    // The refusal runs first, then the exact price, each on a freshly opened screen. For an entry
    // costing 300 the rows would give 299 and 300 karma.
    for (const Row row : {Row{1, "Not Enough Karma", false}, Row{0, "Item Bought", true}}) {
        SCOPED_TRACE(row.popup);
        this->Open(0);
        auto* entry = this->ListEntry(3);
        ASSERT_NE(entry, nullptr);
        ASSERT_GT(entry->cost, 0);
        // Derived from the entry's own cost, so the test holds when prices change. It is set after
        // Open because the price is known only once the entry exists.
        SaveManager::Instance->state.karmaPts = entry->cost - row.below;
        const size_t popups = PresentationRecord::Popups().size();
        entry->OnBuy();
        EXPECT_EQ(this->PopupsSince(popups), (std::vector<std::string>{row.popup}));
        EXPECT_EQ(this->LastSound(), row.owned ? "buyItem" : "error");
        EXPECT_EQ(SaveManager::Instance->state.karmaPts, row.owned ? 0 : entry->cost - row.below);
        EXPECT_EQ(this->Flag(3), row.owned);
        EXPECT_EQ(entry->costGo->activeSelf(), !row.owned);
        EXPECT_EQ(Kind<TypeParam>::Made(this->sim), 0u) << "buying does not place it";
        this->engine.LoadSceneNow(0);
    }
}

// Bought on the three-choice screen, then pressed in the list: taken, not charged again.
TYPED_TEST(DecorationScreen, TheKarmaItemBoughtOnTheScreenIsTakenFromTheListForFree) {
    // Enough for several purchases, so a wrong second charge would go through and show as 600
    // karma instead of being refused.
    this->Open(1000);
    auto* entry = this->ListEntry(2);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->costGo->activeSelf()) << "built before the purchase";
    this->screen->OnClickBuy();
    ASSERT_EQ(SaveManager::Instance->state.karmaPts, 800);
    EXPECT_FALSE(entry->costGo->activeSelf()) << "the list shows the purchase at once";
    // Counted after the purchase on the screen, so only popups from the list press are compared.
    const size_t popups = PresentationRecord::Popups().size();
    entry->OnBuy();
    EXPECT_EQ(SaveManager::Instance->state.karmaPts, 800);
    EXPECT_TRUE(this->PopupsSince(popups).empty()) << "no second \"Item Bought\"";
    EXPECT_EQ(Kind<TypeParam>::Made(this->sim), 2u);
    EXPECT_EQ(Kind<TypeParam>::Chosen(this->sim), 2);
    SaveManager::Instance->Load();
    EXPECT_EQ(SaveManager::Instance->state.karmaPts, 800) << "nor in the store";
}

// Bought in the list, then pressed on the screen: taken, not charged again.
TYPED_TEST(DecorationScreen, TheKarmaItemBoughtInTheListIsFreeOnTheScreen) {
    this->Open(0);
    auto* entry = this->ListEntry(2);
    ASSERT_NE(entry, nullptr);
    // Exactly the list's price, leaving 0. A second charge would then end in a refusal popup,
    // which the empty popup list rules out.
    SaveManager::Instance->state.karmaPts = entry->cost;
    entry->OnBuy();
    ASSERT_EQ(SaveManager::Instance->state.karmaPts, 0);
    const size_t popups = PresentationRecord::Popups().size();
    this->screen->OnClickBuy();
    EXPECT_TRUE(this->PopupsSince(popups).empty());
    EXPECT_EQ(SaveManager::Instance->state.karmaPts, 0);
    EXPECT_EQ(Kind<TypeParam>::Chosen(this->sim), 2);
}

TYPED_TEST(DecorationScreen, WithoutAVideoTheClickIsLoggedAndNoAdsShows) {
    this->Open(0);
    // Switched after Open, so the offer was shown with a video ready and the video is gone by the
    // click.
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
    // Plays past the end of the video; the reward is checked only after the ad is closed and two
    // more frames have run.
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
    EXPECT_TRUE(screen->tutorialGo->activeInHierarchy()) << "on screen, though the choices closed";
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
    // Called by hand while the screen is hidden: the tutorial flag must stay unset, so that the
    // same call after reopening still shows it.
    screen->CheckTutorial();
    EXPECT_FALSE(SaveManager::Instance->state.flowersTutorialShown) << "not seen, so not spent";
    screen->gameObject()->SetActive(true);
    screen->CheckTutorial();
    EXPECT_TRUE(screen->tutorialGo->activeSelf());
    EXPECT_TRUE(SaveManager::Instance->state.flowersTutorialShown);
}
