// The three tool choice screens in a level scene: what they share as one table over scraper, brush
// and hose (the draws and markers at each showing, a model for every catalogue tool, buying at the
// price and one under it, an owned buy tool taken free, a video with none ready, one request per
// press while a video is on its way, the second press after a video, a result arriving after the
// scene is gone, the skip button for a stuck player), then what only one of them does.
#include <functional>
#include <ostream>
#include "engine/fx/ParticleSystem.h"
#include "engine/paint/ScreenPainter.h"
#include "engine/render/SpriteRenderer.h"
#include "game/cleaning/Scrape.h"
#include "game/shop/BrushSelect.h"
#include "game/shop/ScrapeSelect.h"
#include "game/shop/WaterSelect.h"
#include "game/state/Catalogs.h"
#include "tests/shop/ShopRun.h"

using namespace engine;

namespace {

// One screen seen through what the tests press and read.
struct Screen {
    // Bound to one screen component, so they may be called only while its scene is loaded, even if
    // its panel is hidden.
    std::function<void()> Default, Buy, Video, Skip;
    // Copies of the draws at the moment of looking. The screen draws again at each showing, so a
    // view taken before that no longer matches.
    int buyItem = 0, videoItem = 0;
    std::vector<GameObject*> items, itemsRV;
    GameObject *buyGo = nullptr, *videoGo = nullptr, *skipBtnGo = nullptr, *selectItemsGo = nullptr, *root = nullptr;
    std::vector<Image*> selectImgs, itemImgs;
    std::vector<glm::vec4> selectColors;
    Text* costText = nullptr;
    // Asks the screen afresh at each call, unlike the copied numbers above, because the answer
    // changes during a test.
    std::function<bool()> pending;
};

// Fills the common view from any of the three screens. They are matched by member names alone, so
// a screen that renames one of these members stops compiling here.
template <class S>
Screen See(S* s) {
    Screen v;
    v.Default = [s] { s->OnClickDefault(); };
    v.Buy = [s] { s->OnClickBuy(); };
    v.Video = [s] { s->OnClickVideo(); };
    v.Skip = [s] { s->OnClickSkip(); };
    v.buyItem = s->buyItem();
    v.videoItem = s->videoItem();
    v.items = s->items;
    v.itemsRV = s->itemsRV;
    v.buyGo = s->buyGo;
    v.videoGo = s->videoGo;
    v.skipBtnGo = s->skipBtnGo;
    v.selectItemsGo = s->selectItemsGo;
    v.root = s->gameObject();
    v.selectImgs = s->selectImgs;
    v.itemImgs = s->itemImgs;
    v.selectColors = s->selectColors;
    v.costText = s->costText;
    v.pending = [s] { return s->videoRequestPending(); };
    return v;
}

// One row of the table: where the three screens differ for these tests, with member pointers
// choosing the save fields.
struct Kind {
    std::string name;
    int step;
    // Names the panel in the scene and is also the location written into the video events.
    std::string location;
    std::vector<bool> SaveState::*owned;
    int SaveState::*selected;
    // Takes the run because the screen component exists only once a level is open, long after the
    // table was made.
    std::function<Screen(ShopRun&)> screen;
    // The catalogue's pictures of the owned tools and of the video tools, in list order.
    std::function<std::pair<std::vector<SpritePtr>, std::vector<SpritePtr>>(ShopRun&)> icons;
};

// The owned and the video records are different types; all this needs of them is an icon. The
// order is kept, so index i here is index i in the catalogue.
template <class Record>
std::vector<SpritePtr> Icons(const std::vector<Record>& list) {
    std::vector<SpritePtr> out;
    for (const Record& r : list) out.push_back(r.icon.sprite);
    return out;
}
// Lets googletest show the row's name in its messages.
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

// Steps 0, 1 and 2 also index the level's steps: a test that finishes a screen expects step + 1 to
// follow.
std::vector<Kind> Kinds() {
    return {
        {"Scraper", 0, "scrapeSelect", &SaveState::scrapeUnlocked, &SaveState::selectedScrape,
         [](ShopRun& r) { return See(r.Get<ScrapeSelect>("scrapeSelect")); },
         [](ShopRun& r) {
             // The catalogue is taken from the screen itself, so the pictures compared are those
             // this screen works with.
             const ScrapeScriptable* c = r.Get<ScrapeSelect>("scrapeSelect")->scrapeScriptable;
             return std::pair{Icons(c->scrapeData), Icons(c->scrapeDataRV)};
         }},
        {"Brush", 1, "brushSelect", &SaveState::brushUnlocked, &SaveState::selectedBrush,
         [](ShopRun& r) { return See(r.Get<BrushSelect>("brushSelect")); },
         [](ShopRun& r) {
             const BrushScriptable* c = r.Get<BrushSelect>("brushSelect")->brushScriptable;
             return std::pair{Icons(c->brushData), Icons(c->brushDataRV)};
         }},
        {"Hose", 2, "waterSelect", &SaveState::hoseUnlocked, &SaveState::selectedHose,
         [](ShopRun& r) { return See(r.Get<WaterSelect>("waterSelect")); },
         [](ShopRun& r) {
             const WaterScriptable* c = r.Get<WaterSelect>("waterSelect")->waterScriptable;
             return std::pair{Icons(c->waterData), Icons(c->waterDataRV)};
         }},
    };
}

class ToolScreens : public ::testing::TestWithParam<Kind> {
protected:
    // A level at player level 3 opened at this kind's step (the steps before finished at once).
    std::unique_ptr<ShopRun> Open(const std::string& fields, const std::string& ads = "ready") {
        // The caller has to keep the returned run, since the views it takes point into that run's
        // level. Kind and test name keep the run names apart.
        auto run = std::make_unique<ShopRun>(GetParam().name + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                                             "playerLevel=3 levelUnlocked=3 " + fields, ads);
        EXPECT_TRUE(run->OpenStep(GetParam().step));
        return run;
    }
    Screen View(ShopRun& run) { return GetParam().screen(run); }
};

TEST_P(ToolScreens, EachShowingDrawsItsToolsAndLogsOneImpression) {
    const Kind& k = GetParam();
    // Without any karma the offer must still be shown with its price; being able to pay matters
    // only at the press.
    auto run = Open("karmaPts=0");
    Screen s = View(*run);
    const int n = static_cast<int>(s.items.size());
    // Item 0 is free, so there must be a second one to offer for karma.
    ASSERT_GE(n, 2);
    // The buy draw starts at 1 and leaves out the free tool. The video draw below may be 0,
    // because it counts in a list of its own.
    EXPECT_GE(s.buyItem, 1);
    EXPECT_LT(s.buyItem, n);
    EXPECT_GE(s.videoItem, 0);
    EXPECT_LT(s.videoItem, static_cast<int>(s.itemsRV.size()));
    EXPECT_TRUE(s.buyGo->activeSelf());
    EXPECT_TRUE(s.videoGo->activeSelf());
    EXPECT_FALSE(s.skipBtnGo->activeSelf());
    EXPECT_TRUE(s.selectItemsGo->activeSelf()) << "shown from player level 3";
    EXPECT_EQ(s.costText->text, "200");
    // Only the free tool is in the hand at the start. The drawn tools appear when they are bought
    // or earned.
    for (int i = 0; i < n; ++i) EXPECT_EQ(s.items[static_cast<size_t>(i)]->activeSelf(), i == 0) << i;
    for (GameObject* rv : s.itemsRV) EXPECT_FALSE(rv->activeSelf());
    // Colour 1 marks the choice in use and colour 0 the others; marker 0 belongs to the free tool
    // and marker 1 to the buy tool.
    EXPECT_EQ(s.selectImgs[0]->color, s.selectColors[1]);
    EXPECT_EQ(s.selectImgs[1]->color, s.selectColors[0]);
    EXPECT_NE(s.itemImgs[1]->sprite, nullptr);
    EXPECT_EQ(s.itemImgs[1]->sprite == s.itemImgs[0]->sprite, false) << "the buy tool is never the free one";
    // The events read as name, location and whether a video was ready, so this is one impression
    // with the ads ready.
    EXPECT_EQ(run->Events(), (std::vector<std::string>{"rvImpression " + k.location + " 1"}));
    EXPECT_EQ(ShopRun::Count(run->Sounds(), "btnClick"), 1);
    // The models sit two levels below the object with the Scrape component, hence the two parents.
    // The live instance has to change with the step, or a press would act on another step's tool.
    EXPECT_EQ(Scrape::instance, s.items[0]->transform()->parent()->parent()->gameObject()->GetComponent<Scrape>())
        << "the live tool is this step's";

    // Entry i of each list has its own model in the hand, showing that entry's picture (the free
    // tool keeps the cursor picture), so a drawn video tool is the one the player sees.
    const auto [owned, video] = k.icons(*run);
    // The loops below index the models by the catalogue's sizes, so the counts have to agree
    // first.
    ASSERT_EQ(s.items.size(), owned.size());
    ASSERT_EQ(s.itemsRV.size(), video.size());
    ASSERT_GE(video.size(), 2u);
    // Compares the textures and not the sprite objects, so a model may have a sprite of its own
    // made from the same picture. A missing renderer, sprite or icon counts as not showing it.
    auto shows = [](GameObject* model, const SpritePtr& icon) {
        auto* look = model->GetComponent<SpriteRenderer>();
        return look && look->sprite && icon && look->sprite->texture == icon->texture;
    };
    for (size_t i = 1; i < owned.size(); ++i) EXPECT_TRUE(shows(s.items[i], owned[i])) << "owned tool " << i;
    for (size_t i = 0; i < video.size(); ++i) EXPECT_TRUE(shows(s.itemsRV[i], video[i])) << "video tool " << i;
    // If both pictures were the same, the loop above could not tell a model in the wrong place
    // from the right one.
    EXPECT_NE(video[0]->texture, video[1]->texture) << "two video tools, two looks";
}

TEST_P(ToolScreens, BuyingCostsExactlyThePriceAndIsSavedOnce) {
    const Kind& k = GetParam();
    // 199 is one below the price of 200. The selected tool starts as 2, so that a screen saving
    // the free tool's 0 would show up in the last check.
    auto run = Open("karmaPts=199 selectedScrape=2 selectedBrush=2 selectedHose=2");
    Screen s = View(*run);
    run->Mark();
    s.Buy();
    EXPECT_EQ(run->Popups(), (std::vector<std::string>{"Not Enough Karma"}));
    EXPECT_EQ(run->Sounds(), (std::vector<std::string>{"error"}));
    EXPECT_FALSE((ShopRun::Record().*k.owned)[static_cast<size_t>(s.buyItem)]);
    EXPECT_TRUE(s.items[0]->activeSelf()) << "the tool in the hand stays";

    // Exactly the price must be enough and leave 0.
    ShopRun::Record().karmaPts = 200;
    run->Mark();
    s.Buy();
    EXPECT_EQ(ShopRun::Record().karmaPts, 0);
    // Read from the store and not from the live record, so a purchase held only in memory would
    // fail.
    EXPECT_TRUE((run->Stored().*k.owned)[static_cast<size_t>(s.buyItem)]) << "saved at once";
    EXPECT_EQ(run->Stored().karmaPts, 0);
    EXPECT_FALSE(s.buyGo->activeSelf());
    EXPECT_TRUE(s.items[static_cast<size_t>(s.buyItem)]->activeSelf());
    EXPECT_FALSE(s.items[0]->activeSelf());
    EXPECT_EQ(s.selectImgs[1]->color, s.selectColors[1]);
    EXPECT_EQ(run->Sounds(), (std::vector<std::string>{"buyItem"}));
    EXPECT_TRUE(run->Popups().empty()) << "the sparkle and the sound mark a purchase";
    EXPECT_TRUE(SimController::instance->stepCompleteParticles->isPlaying());

    run->Mark();
    // Puts the free tool back in the hand first. Otherwise the bought model would already be
    // visible and the second press would prove nothing.
    s.Default();
    s.Buy();  // owned now: taken again without charge
    EXPECT_EQ(ShopRun::Record().karmaPts, 0);
    EXPECT_TRUE(run->Popups().empty());
    EXPECT_TRUE(s.items[static_cast<size_t>(s.buyItem)]->activeSelf());
    EXPECT_EQ((run->Stored().*k.selected), 2) << "the screens never save the selected tool";
}

TEST_P(ToolScreens, AnOwnedBuyToolShowsNoPriceAndIsTakenFree) {
    // Unlocks all items of all three kinds, written as "1,1,1" and so on, because the buy tool is
    // drawn and any of them may come up.
    std::string all = "1";
    for (int i = 1; i < SaveState::kItemCount; ++i) all += ",1";
    auto run = Open("karmaPts=0 scrapeUnlocked=" + all + " brushUnlocked=" + all + " hoseUnlocked=" + all);
    Screen s = View(*run);
    EXPECT_FALSE(s.buyGo->activeSelf());
    run->Mark();
    // With no karma at all, a press that still asked for the price would be refused with a popup.
    s.Buy();
    EXPECT_TRUE(s.items[static_cast<size_t>(s.buyItem)]->activeSelf());
    EXPECT_TRUE(run->Popups().empty());
    EXPECT_EQ(ShopRun::Record().karmaPts, 0);
}

TEST_P(ToolScreens, NoVideoReadyLogsTheClickWithAdReadyZeroAndSaysNoAds) {
    const Kind& k = GetParam();
    auto run = Open("", "none");
    Screen s = View(*run);
    // Drops the impression logged at opening, so that the click is the only event expected.
    run->Mark();
    s.Video();
    EXPECT_EQ(run->Events(), (std::vector<std::string>{"rvClicked " + k.location + " 0"}));
    EXPECT_EQ(run->Popups(), (std::vector<std::string>{"No Ads"}));
    EXPECT_EQ(run->Sounds(), (std::vector<std::string>{"error"}));
    EXPECT_EQ(run->RewardedRequests(), 0) << "nothing is asked of the ad network without a video";
    EXPECT_TRUE(s.videoGo->activeSelf()) << "the offer stays";
    // A request left open here would block the next press, even after a video had become
    // available.
    EXPECT_FALSE(s.pending());
}

TEST_P(ToolScreens, AVideoIsAskedForOnceRewardedOnceAndThenTakenAgainFree) {
    const Kind& k = GetParam();
    auto run = Open("selectedScrape=2 selectedBrush=2 selectedHose=2");
    Screen s = View(*run);
    run->Mark();
    // The first press opens the request, and while it is pending the further ones are ignored.
    // That is why three presses give one request and, below, one rvClicked.
    s.Video();
    s.Video();  // the second tap of a double tap, before the video opens
    run->Seconds(0.2);
    s.Video();  // and one while it plays
    EXPECT_EQ(run->RewardedRequests(), 1);
    run->Seconds(6.0);  // the stand-in's video closes
    // The click comes before the reward, and each is logged once; the 1 says that a video was
    // ready.
    EXPECT_EQ(run->Events(), (std::vector<std::string>{"rvClicked " + k.location + " 1", "rvWatched " + k.location}));
    EXPECT_FALSE(s.videoGo->activeSelf());
    EXPECT_TRUE(s.itemsRV[static_cast<size_t>(s.videoItem)]->activeSelf());
    EXPECT_EQ(ShopRun::Count(run->Sounds(), "buyItem"), 1);
    EXPECT_FALSE(SimController::instance->canDoTask) << "the video tool cleans by itself";
    // The reward closes the panel, yet the press below still works, since it calls the component
    // directly.
    EXPECT_FALSE(s.root->activeSelf()) << "every step panel closes";

    run->Mark();
    s.Video();  // watched already: the tool again, no video, no event
    EXPECT_EQ(run->RewardedRequests(), 0);
    EXPECT_TRUE(run->Events().empty());
    EXPECT_EQ(run->Sounds(), (std::vector<std::string>{"buyItem"}));

    // The tool was taken twice, by the reward and by the press after it. Two sweeps each ending
    // the step would take it to step + 2.
    run->Seconds(3.5);  // the sweep's three seconds: the step moves on exactly once
    EXPECT_EQ(SimController::instance->currentStep, k.step + 1);
    EXPECT_EQ((run->Stored().*k.selected), 2) << "the screens never write the selected tool";
}

TEST_P(ToolScreens, AVideoResultAfterTheSceneWentTouchesNothing) {
    auto run = Open("");
    Screen s = View(*run);
    run->Mark();
    s.Video();
    // The view's pointers belong to the level that is being replaced, so nothing of s may be used
    // from here on.
    run->game->engine.RequestSceneLoad(1);  // the level again, while the video plays
    run->Seconds(6.0);                       // the video closes: its screen is gone
    EXPECT_EQ(run->RewardedRequests(), 1);
    // The new level logs impressions of its own, so the list cannot be expected to be empty. It is
    // searched for the one event that must not come.
    for (const std::string& e : run->Events()) EXPECT_EQ(e.find("rvWatched"), std::string::npos) << e;
    EXPECT_EQ(ShopRun::Count(run->Sounds(), "buyItem"), 0);
    // A late reward acting on the new level could have pushed it past its first step.
    EXPECT_EQ(SimController::instance->currentStep, 0) << "the new level starts afresh";
}

TEST_P(ToolScreens, AStuckPlayerGetsTheSkipButtonAfterTwentySeconds) {
    const Kind& k = GetParam();
    auto run = Open("");
    Screen s = View(*run);
    // 19.5 seconds is still under the limit and 19.5 + 0.6 = 20.1 just over it, so the button must
    // appear between the two checks.
    run->Seconds(19.5);
    EXPECT_FALSE(s.skipBtnGo->activeSelf());
    run->Seconds(0.6);
    ASSERT_TRUE(s.skipBtnGo->activeSelf());
    s.Skip();
    // The button leads to the next step whether or not anything was cleaned.
    EXPECT_EQ(SimController::instance->currentStep, k.step + 1);
}

// Gives each case the row's name as its ending, which has to be unique and free of spaces and
// dashes.
INSTANTIATE_TEST_SUITE_P(Shop, ToolScreens, ::testing::ValuesIn(Kinds()),
                         [](const ::testing::TestParamInfo<Kind>& info) { return info.param.name; });

TEST(ScraperScreen, TutorialAtTheFirstLevelAndChoicesFromTheThird) {
    ShopRun run("scraper-tutorial", "playerLevel=3 levelUnlocked=3");
    ASSERT_TRUE(run.UntilStep(0));
    auto* screen = run.Get<ScrapeSelect>("scrapeSelect");
    EXPECT_FALSE(screen->tutorialGo->activeSelf());
    struct Case {
        int level;
        bool choices;
        bool tutorial;
    } cases[] = {{1, false, true}, {2, false, false}, {3, true, false}};
    // Level 1 shows the tutorial without the choices, level 2 neither of them, and level 3 the
    // choices alone.
    for (const Case& c : cases) {
        // The screen looks at the level when it is shown, so the record is changed before the
        // panel is switched off and on.
        ShopRun::Record().playerLevel = c.level;
        screen->gameObject()->SetActive(false);
        screen->gameObject()->SetActive(true);  // shown again, as at a step start
        EXPECT_EQ(screen->selectItemsGo->activeSelf(), c.choices) << c.level;
        EXPECT_EQ(screen->tutorialGo->activeSelf(), c.tutorial) << c.level;
        // Enough for the tutorial to hide itself. For the other levels it shows that none appears
        // late.
        run.Seconds(2.1);
        EXPECT_FALSE(screen->tutorialGo->activeSelf()) << c.level;
    }
}

TEST(HoseScreen, TheVideoHoseWashesWithoutSpray) {
    ShopRun run("hose-spray", "playerLevel=3 levelUnlocked=3");
    ASSERT_TRUE(run.OpenStep(2));
    auto* screen = run.Get<WaterSelect>("waterSelect");
    Scrape* hose = SimController::instance->screenPainters[2]->gameObject()->GetComponentInChildren<Scrape>(true);
    // The spray has to be on to begin with, or finding it off at the end would say nothing about
    // the video hose.
    EXPECT_TRUE(hose->particleOn);
    screen->OnClickVideo();
    // Steps until the offer disappears, which is when the reward arrives, for at most 8 * 60 = 480
    // frames. Stopping on that frame lets the checks below see the hose as the reward leaves it,
    // before the step moves on.
    for (int i = 0; i < 8 * 60 && screen->videoGo->activeSelf(); ++i) run.game->Step();
    EXPECT_FALSE(SimController::instance->canDoTask) << "the video hose washes by itself";
    // Both are checked: the flag that allows the spray, and the spray object, which must not stay
    // visible from before.
    EXPECT_FALSE(hose->particleOn);
    EXPECT_FALSE(hose->particleGo->activeSelf());
    EXPECT_EQ(hose->transform()->localPosition, glm::vec3(0.0f, 4.0f, 0.0f));
}

}  // namespace
