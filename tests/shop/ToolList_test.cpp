// The three tool lists in a level scene, as one table over scrapers, brushes and hoses: the build
// (entries in catalogue order, price overlays, unlock and reach captions, no lock), select and buy
// with their popups and sounds, a tool bought on the choice screen taken from the list without a
// second charge, the tool in the hand with its reach, purchases kept across a restart; then the
// scraper list's tutorial and the example script that buys a scraper.
#include <algorithm>
#include <functional>
#include <ostream>
#include "engine/paint/ScreenPainter.h"
#include "game/scenes/GameScenes.h"
#include "game/shop/BrushManager.h"
#include "game/shop/BrushSelect.h"
#include "game/shop/ScrapeManager.h"
#include "game/shop/ScrapeSelect.h"
#include "game/shop/ToolHand.h"
#include "game/shop/WaterManager.h"
#include "game/shop/WaterSelect.h"
#include "tests/app/ExampleRun.h"
#include "tests/shop/ShopRun.h"

using namespace engine;

namespace {

// One entry seen through what the tests press and read.
struct Entry {
    // The presses are bound to one entry's component, so the tests need no common base class for
    // the three entry types.
    std::function<void()> Select, Buy;
    // Index and cost are copied when the entry is looked at; the objects and texts below are
    // pointers into the scene and show its current state.
    int index = 0;
    int cost = 0;
    GameObject *lockGo = nullptr, *costGo = nullptr;
    Text *unlockText = nullptr, *requiredKarmaText = nullptr, *reachText = nullptr;
};

// The two presses come in as member pointers because their names differ between the entry types.
// The fields are read by name, so each type has to offer the same ones.
template <class E>
Entry SeeEntry(E* e, void (E::*select)(), void (E::*buy)()) {
    return {[e, select] { (e->*select)(); }, [e, buy] { (e->*buy)(); }, e->index, e->cost, e->lockGo, e->costGo,
            e->unlockText, e->requiredKarmaText, e->reachText};
}

// One row of the table: everything in which the scraper, brush and hose lists differ for these
// tests. The test bodies use only this and Entry.
struct Kind {
    std::string name;
    int step;
    std::string screen;  // the step's panel, parent of its list
    // Member pointers pick the field and not a particular save, so the same row reads the live
    // record and the stored one: (Record().*owned)[1] and (Stored().*owned)[1].
    std::vector<bool> SaveState::*owned;
    int SaveState::*selected;
    std::function<std::vector<Entry>(Transform*)> entries;
    std::function<void(GameObject*)> buyOnScreen;  // the choice screen's buy press, and its buy tool index
    std::function<int(GameObject*)> screenBuyItem;
    // A function and not a pointer, since the table is made while the tests are registered; the
    // catalogues are looked up only when a test asks.
    std::function<const ToolReach*()> reach;
};
// Googletest finds this by its name and prints the row's name in messages instead of the raw bytes
// of the struct.
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

// Makes the reader for one entry type; E is deduced from the two member pointers, so a table row
// names only the presses.
template <class E>
std::function<std::vector<Entry>(Transform*)> Entries(void (E::*select)(), void (E::*buy)()) {
    // Goes through the container's children in order, so position i in the result is the i-th
    // entry on screen. Each child must carry an E, because SeeEntry reads its fields straight
    // away.
    return [select, buy](Transform* container) {
        std::vector<Entry> out;
        for (int i = 0; i < container->childCount(); ++i)
            out.push_back(SeeEntry(container->GetChild(i)->gameObject()->GetComponent<E>(), select, buy));
        return out;
    };
}

// The step numbers 0, 1 and 2 also serve as the row in the price and level tables and as the index
// into screenPainters, so their order matters.
std::vector<Kind> Kinds() {
    return {
        {"Scrapers", 0, "scrapeSelect", &SaveState::scrapeUnlocked, &SaveState::selectedScrape,
         Entries(&ScrapeSelectionPrefab::OnClickScrape, &ScrapeSelectionPrefab::OnBuyScrape),
         [](GameObject* s) { s->GetComponent<ScrapeSelect>()->OnClickBuy(); },
         [](GameObject* s) { return s->GetComponent<ScrapeSelect>()->buyItem(); },
         [] { return &gamescenes::SharedCatalogs()->scrape.reach; }},
        {"Brushes", 1, "brushSelect", &SaveState::brushUnlocked, &SaveState::selectedBrush,
         Entries(&BrushSelectionPrefab::OnClickBrush, &BrushSelectionPrefab::OnBuy),
         [](GameObject* s) { s->GetComponent<BrushSelect>()->OnClickBuy(); },
         [](GameObject* s) { return s->GetComponent<BrushSelect>()->buyItem(); },
         [] { return &gamescenes::SharedCatalogs()->brush.reach; }},
        {"Hoses", 2, "waterSelect", &SaveState::hoseUnlocked, &SaveState::selectedHose,
         Entries(&WaterSelectionPrefab::OnClickWater, &WaterSelectionPrefab::OnBuy),
         [](GameObject* s) { s->GetComponent<WaterSelect>()->OnClickBuy(); },
         [](GameObject* s) { return s->GetComponent<WaterSelect>()->buyItem(); },
         [] { return &gamescenes::SharedCatalogs()->water.reach; }},
    };
}

// Fixture for the tests over all three lists. It owns the run, and screen and container point into
// that run's level, so they are null before OpenList and stale after a restart.
class ToolLists : public ::testing::TestWithParam<Kind> {
protected:
    std::unique_ptr<ShopRun> run;
    GameObject* screen = nullptr;
    Transform* container = nullptr;

    // The step opened with its list shown (built on that first frame).
    std::vector<Entry> OpenList(const std::string& fields) {
        // Kind and test name together give each case a run name of its own.
        run = std::make_unique<ShopRun>(GetParam().name + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                                        "playerLevel=3 levelUnlocked=3 " + fields);
        // EXPECT and not ASSERT, because a function that returns a value cannot use the fatal
        // macros.
        EXPECT_TRUE(run->OpenStep(GetParam().step));
        screen = run->Find(GetParam().screen);
        // The choice items and the list share the panel, so one is hidden as the other is shown.
        screen->transform()->Find("selectItemsGo")->gameObject()->SetActive(false);
        screen->transform()->Find("toolList")->gameObject()->SetActive(true);
        // One frame at 60 a second lets the list create its entries; reading the container earlier
        // would find it unbuilt.
        run->Seconds(1.0 / 60.0);
        container = screen->transform()->Find("toolList/view/container");
        // Popups and sounds are read from the last mark on, so what opening the step produced does
        // not count in the tests.
        run->Mark();
        return GetParam().entries(container);
    }
    // The models of the step's tool, in the order of the items: the model at position i is the one
    // shown when item i is in the hand.
    std::vector<GameObject*> Models() const {
        Scrape* tool = SimController::instance->screenPainters[static_cast<size_t>(GetParam().step)]
                           ->gameObject()->GetComponentInChildren<Scrape>(true);
        std::vector<GameObject*> out;
        for (int i = 0; i < tool->obj->transform()->childCount(); ++i) out.push_back(tool->obj->transform()->GetChild(i)->gameObject());
        return out;
    }
};

TEST_P(ToolLists, BuildsOneEntryPerItemInCatalogueOrder) {
    std::vector<Entry> entries = OpenList("");
    // The first three entries are indexed without further checks below, so a short list stops the
    // test here.
    ASSERT_GE(entries.size(), 6u);
    // The first three tools of each kind, as the catalogue has always held them.
    const std::string prices[3][3] = {{"0", "300", "900"}, {"0", "350", "1000"}, {"0", "400", "1200"}};
    // Row is the kind, column the item. For hoses (k = 2) the entry at i = 1 must read "400" and
    // "Unlocks at Level 5".
    const int levels[3][3] = {{0, 3, 7}, {0, 4, 8}, {0, 5, 9}};
    const int k = GetParam().step;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const Entry& e = entries[static_cast<size_t>(i)];
        EXPECT_EQ(e.index, i);
        // Item 0 is free and has no price overlay; with no purchase made yet, each of the others
        // shows one.
        EXPECT_EQ(e.costGo->activeSelf(), i != 0) << i;
        if (i < 3) {
            EXPECT_EQ(e.requiredKarmaText->text, prices[k][i]);
            EXPECT_EQ(e.unlockText->text, "Unlocks at Level " + std::to_string(levels[k][i]));
        }
        EXPECT_FALSE(e.lockGo->activeSelf()) << "a built entry never shows its lock";
    }
    // The free tool has the plain reach and so an empty caption, while the third tool of each kind
    // adds half again.
    EXPECT_EQ(entries[0].reachText->text, "");
    EXPECT_EQ(entries[2].reachText->text, "Reach +50 %");
}

TEST_P(ToolLists, SelectAndBuyAnswerWithTheirPopupsAndSounds) {
    const Kind& k = GetParam();
    std::vector<Entry> entries = OpenList("karmaPts=0");
    // Item 1 is the cheapest one with a price: 300, 350 or 400 by kind.
    const Entry& dear = entries[1];

    dear.Select();
    EXPECT_EQ(run->Popups(), (std::vector<std::string>{"Item Not Owned"}));
    EXPECT_EQ(run->Sounds(), (std::vector<std::string>{"error"}));
    EXPECT_TRUE(screen->activeSelf()) << "the step controller was not called";

    // One below the price, for scrapers 299, is the highest balance that must be refused.
    ShopRun::Record().karmaPts = dear.cost - 1;
    run->Mark();
    dear.Buy();
    EXPECT_EQ(run->Popups(), (std::vector<std::string>{"Not Enough Karma"}));
    EXPECT_EQ(run->Sounds(), (std::vector<std::string>{"error"}));
    EXPECT_FALSE((run->Stored().*k.owned)[1]);

    // Exactly the price must be enough and leave 0. The mark is set again so that the refusal's
    // popup and sound are not read a second time.
    ShopRun::Record().karmaPts = dear.cost;
    run->Mark();
    dear.Buy();
    EXPECT_EQ(run->Popups(), (std::vector<std::string>{"Item Bought"}));
    EXPECT_EQ(run->Sounds(), (std::vector<std::string>{"buyItem"}));
    EXPECT_EQ(run->Stored().karmaPts, 0);
    EXPECT_TRUE((run->Stored().*k.owned)[1]) << "saved at once";
    EXPECT_FALSE(dear.costGo->activeSelf());
    EXPECT_TRUE(screen->activeSelf()) << "buying does not take the tool";

    const float base = toolhand::BaseRadius(k.step);
    // The same press that was refused at the start is made again, now that the item is owned; no
    // popup may come this time.
    run->Mark();
    dear.Select();
    EXPECT_TRUE(run->Popups().empty());
    EXPECT_FALSE(screen->activeSelf()) << "the step controller took it and closed the panel";
    EXPECT_TRUE(SimController::instance->canDoTask);
    EXPECT_EQ(run->Stored().*k.selected, 1) << "a pick from the list is saved";
    std::vector<GameObject*> models = Models();
    // Exactly one model may be visible. Checking them all also catches a former tool that was left
    // on.
    for (size_t i = 0; i < models.size(); ++i) EXPECT_EQ(models[i]->activeSelf(), i == 1) << i;
    const float reach = k.reach()->Owned(1);
    // A factor of 1 would make the radius check below pass even if the reach were ignored, so it
    // must be greater.
    EXPECT_GT(reach, 1.0f);
    EXPECT_FLOAT_EQ(SimController::instance->screenPainters[static_cast<size_t>(k.step)]->brush->radius, base * reach);
}

TEST_P(ToolLists, TheFreeToolIsTakenWithIndexZero) {
    const Kind& k = GetParam();
    std::vector<Entry> entries = OpenList("");
    entries[0].Select();
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(run->Stored().*k.selected, 0);
    EXPECT_TRUE(Models()[0]->activeSelf());
    // The plain base radius is expected, since the free tool brings no reach of its own.
    EXPECT_FLOAT_EQ(SimController::instance->screenPainters[static_cast<size_t>(k.step)]->brush->radius,
                    toolhand::BaseRadius(k.step));
}

TEST_P(ToolLists, AToolBoughtOnTheChoiceScreenIsNotChargedAgain) {
    const Kind& k = GetParam();
    std::vector<Entry> entries = OpenList("karmaPts=2000");
    // The tool offered on the choice screen is drawn when the screen is shown, so its index is
    // asked for and not assumed.
    const int bought = k.screenBuyItem(screen);
    k.buyOnScreen(screen);  // 200 on the choice screen
    ASSERT_EQ(ShopRun::Record().karmaPts, 1800);
    const Entry& e = entries[static_cast<size_t>(bought)];
    EXPECT_TRUE(e.costGo->activeSelf()) << "built before the purchase";
    run->Mark();
    // The entry's overlay still shows a price, but the item is already owned. The press must go by
    // the record: it keeps the 1800, hides the overlay and takes the tool as a selection would.
    e.Buy();
    EXPECT_EQ(ShopRun::Record().karmaPts, 1800);
    EXPECT_FALSE(e.costGo->activeSelf());
    EXPECT_TRUE(run->Popups().empty());
    EXPECT_EQ(run->Stored().*k.selected, bought) << "taken from the list";
}

TEST_P(ToolLists, PurchasesOnBothScreensSurviveARestart) {
    const Kind& k = GetParam();
    std::vector<Entry> entries = OpenList("karmaPts=2000");
    const int onScreen = k.screenBuyItem(screen);
    k.buyOnScreen(screen);
    // Picks a priced item other than the one bought on the choice screen, so that two separate
    // purchases are made: 2 if that was item 1, else 1.
    const int inList = onScreen == 1 ? 2 : 1;
    entries[static_cast<size_t>(inList)].Buy();
    // For scrapers with item 1 bought on the screen: 2000 - 200 - 900 = 900 karma left.
    const int left = 2000 - 200 - entries[static_cast<size_t>(inList)].cost;
    run->Restart();
    // The entries and the panel belong to the level before the restart, so from here on only the
    // reloaded record is read.
    ASSERT_NE(SaveManager::Instance, nullptr);
    EXPECT_EQ(ShopRun::Record().karmaPts, left);
    EXPECT_TRUE((ShopRun::Record().*k.owned)[static_cast<size_t>(onScreen)]);
    EXPECT_TRUE((ShopRun::Record().*k.owned)[static_cast<size_t>(inList)]);
}

// The row's name becomes the last part of the test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Shop, ToolLists, ::testing::ValuesIn(Kinds()),
                         [](const ::testing::TestParamInfo<Kind>& info) { return info.param.name; });

TEST(ScraperList, TutorialOnlyAtTheFirstLevel) {
    for (int level : {1, 3}) {
        ShopRun run("list-tutorial-" + std::to_string(level), "playerLevel=3 levelUnlocked=3");
        ASSERT_TRUE(run.UntilStep(0));
        // The level is changed after the scene is up but before the list is first shown, which is
        // when the list looks at it.
        ShopRun::Record().playerLevel = level;
        GameObject* list = run.Find("scrapeSelect/toolList");
        list->SetActive(true);
        run.Seconds(0.1);
        GameObject* tutorial = list->GetComponent<ScrapeManager>()->tutorialGo;
        EXPECT_EQ(tutorial->activeSelf(), level == 1) << level;
        // With the 0.1 seconds above this makes 2.1 in all, by which time the tutorial has hidden
        // itself. At level 3 it must not turn up late either.
        run.Seconds(2.0);
        EXPECT_FALSE(tutorial->activeSelf()) << level;
    }
}

}  // namespace

// The example script that buys the scraper offered for karma and cleans with it: the price paid,
// the ownership kept in the store, the scraping step finished.
TEST(ShopExample, BuyAScraperPaysAndKeepsTheTool) {
    std::string failure;
    auto report = RunExample("scripts/examples/buy-a-scraper.txt", "buy-a-scraper", &failure);
    // Checked before the report is read, because a failed run need not have filled it.
    ASSERT_EQ(failure, "");
    EXPECT_EQ(report["record"]["karmaPts"], 800);
    const auto& owned = report["record"]["scrapeUnlocked"];
    EXPECT_EQ(owned[0], true);
    // Item 0 is the free scraper and is left out of the count. Which other one was offered depends
    // on a draw, so the number owned is checked and not an index.
    EXPECT_EQ(std::count(owned.begin() + 1, owned.end(), true), 1) << "exactly the scraper offered was bought";
    EXPECT_EQ(report["record"]["selectedScrape"], 0) << "the choice screen never saves the tool";
    std::vector<std::string> sounds = report["sounds"];
    EXPECT_EQ(ShopRun::Count(sounds, "buyItem"), 1);
    EXPECT_EQ(ShopRun::Count(sounds, "stepComplete"), 1) << "the scraping step was cleaned";
    // A purchase on the choice screen shows no popup, so one here would mean that a press was
    // refused.
    EXPECT_TRUE(report["popups"].empty());
}
