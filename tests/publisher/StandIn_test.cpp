// The publisher stand-in on its own: how each ad mode answers, the files it keeps in the data
// directory, the privacy dialog and age gate, and the rate-us prompt.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "publisher/NorvaAnalyticsService.h"
#include "publisher/NorvaCore.h"
#include "publisher/NorvaCrashTool.h"
#include "publisher/NorvaInterstitials.h"
#include "publisher/NorvaPrivacySettings.h"
#include "publisher/NorvaRateUs.h"
#include "publisher/NorvaRewardedAds.h"
#include "publisher/NorvaTestHooks.h"

using namespace engine;
using namespace norva;

namespace {
// Runs the publisher's static calls against a real engine with no game in it. The store is
// declared before the engine, so it is destroyed after the engine that was given its address.
struct StandInRun : ::testing::Test {
    MemoryStore store;
    Engine engine;
    std::filesystem::path dir;
    void SetUp() override {
        engine.SetStore(&store);
        // The test's name and the process id keep tests that run at the same time out of each
        // other's files.
        dir = std::filesystem::temp_directory_path() /
              ("gc_standin_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        // A directory left by an earlier process with the same id would add old lines to the
        // counts below.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Steps whole frames at 60 per second, rounded to the nearest: 0.1 gives 6 frames, and 1.0 /
    // 60.0 gives 1.5 cut down to one frame.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) engine.Step(1.0 / 60.0);
    }
    std::vector<std::string> FileLines(const std::string& name) const {
        std::ifstream in(dir / name);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};
}  // namespace

TEST_F(StandInRun, EachAdModeAnswersAsItSays) {
    struct Case {
        const char* mode;
        bool ready;
        bool shown;
    };
    // "fail" is the case that separates the two flags: the ad reports ready, yet Show returns
    // false.
    for (Case c : {Case{"ready", true, true}, Case{"none", false, false}, Case{"fail", true, false}}) {
        ASSERT_TRUE(NorvaTestHooks::SetAdMode(c.mode));
        EXPECT_EQ(NorvaRewardedAds::IsReady(), c.ready) << c.mode;
        int answers = 0;
        bool reward = false;
        EXPECT_EQ(NorvaRewardedAds::Show("x", [&](bool r) { ++answers, reward = r; }), c.shown) << c.mode;
        // A shown ad has not answered yet at this point, because its callback waits for the video
        // to end.
        EXPECT_EQ(answers, c.shown ? 0 : 1) << c.mode << ": an ad not shown answers false at once";
        // The wait runs past the end of the video, so a second answer would be counted and the
        // next mode starts with no video playing.
        Seconds(NorvaRewardedAds::kVideoSeconds + 0.1);
        EXPECT_EQ(answers, 1) << c.mode;
        EXPECT_EQ(reward, c.shown) << c.mode;
    }
    EXPECT_FALSE(NorvaTestHooks::SetAdMode("sometimes"));
    EXPECT_EQ(engine.log.lines.back().message, "Norva:: unknown ad mode \"sometimes\": use ready, none, fail or real");
}

TEST_F(StandInRun, RealModeLoadsOverTimeAndRefillsAfterEachShow) {
    // The fixed seed makes the random course of the loading the same on each run, so the waits
    // below can be fixed numbers.
    engine.random.Seed(7);
    NorvaTestHooks::SetAdMode(AdMode::Real);
    EXPECT_FALSE(NorvaRewardedAds::IsReady()) << "nothing is loaded at first";
    Seconds(30);
    ASSERT_TRUE(NorvaRewardedAds::IsReady());
    ASSERT_TRUE(NorvaInterstitials::IsReady());
    ASSERT_TRUE(NorvaInterstitials::Show("levelEnd", {}));
    EXPECT_FALSE(NorvaInterstitials::IsReady()) << "a shown ad is used up";
    // The first part lets the shown ad run out, the other 30 seconds give the next one time to
    // load.
    Seconds(NorvaInterstitials::kAdSeconds + 30);
    EXPECT_TRUE(NorvaInterstitials::IsReady());
}

TEST_F(StandInRun, AnalyticsGoToOneJsonLineEachAndAnEchoInTheLog) {
    NorvaCore::SetDataDirectory(dir.string());
    NorvaAnalyticsService::LevelUp(1);
    NorvaAnalyticsService::LogCustomEvent("rvClicked", {{"location", "scrapeSelect"}, {"adReady", 1}, {"lastMissionID", 3}});
    const auto lines = FileLines("analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    auto second = nlohmann::ordered_json::parse(lines[1]);
    EXPECT_EQ(second["name"], "rvClicked");
    // ordered_json keeps the keys as they stand in the file, so this checks their order too; plain
    // json would sort adReady first.
    EXPECT_EQ(second["params"].dump(), R"({"location":"scrapeSelect","adReady":1,"lastMissionID":3})");
    // LevelUp carries no parameters. Indexing a missing key of a non-const json yields null, so
    // this holds whether the key is absent or null.
    EXPECT_TRUE(nlohmann::json::parse(lines[0])["params"].is_null());
    EXPECT_EQ(engine.log.lines.back().message,
              R"(Norva_Analytics:: LogCustomEvent -> eventName = rvClicked, eventParams = { "location": "scrapeSelect", "adReady": 1, "lastMissionID": 3 })");

    NorvaCore::SetDataDirectory("");
    NorvaAnalyticsService::LevelUp(2);
    EXPECT_EQ(FileLines("analytics.jsonl").size(), 2u) << "no directory, no file";
}

TEST_F(StandInRun, BreadcrumbTrailIsBoundedAndReadByTheNextRun) {
    NorvaCore::SetDataDirectory(dir.string());
    for (size_t i = 0; i < NorvaCrashTool::kMaxBreadCrumbs + 50; ++i)
        NorvaCrashTool::AddBreadCrumb("crumb " + std::to_string(i));
    // The newline has to be escaped in the file, or this crumb would take two lines and the line
    // count below would be one too high.
    NorvaCrashTool::AddBreadCrumb("two\nlines \\ here");
    EXPECT_EQ(NorvaTestHooks::BreadCrumbs().size(), NorvaCrashTool::kMaxBreadCrumbs);
    EXPECT_EQ(FileLines(NorvaCrashTool::kFileName).size(), NorvaCrashTool::kMaxBreadCrumbs);

    // A second engine plays the next run: given the same directory, it has to get the trail back
    // from the file.
    Engine next;
    NorvaCore::SetDataDirectory(dir.string());
    ASSERT_EQ(NorvaTestHooks::BreadCrumbs().size(), NorvaCrashTool::kMaxBreadCrumbs);
    // The loop adds the limit plus 50 crumbs and the two-line one makes 51 too many, so crumbs 0
    // to 50 have dropped out.
    EXPECT_EQ(NorvaTestHooks::BreadCrumbs().front(), "crumb 51");
    EXPECT_EQ(NorvaTestHooks::BreadCrumbs().back(), "two\nlines \\ here");
}

TEST_F(StandInRun, PrivacyDialogStoresTheChoiceAndClosesOnce) {
    int closed = 0;
    // The two callbacks add different amounts, so the sum tells which ran: 10 is the second alone,
    // 11 is both, once each.
    NorvaPrivacySettings::ShowPrivacySettings([&] { ++closed; });
    ASSERT_TRUE(NorvaTestHooks::IsPrivacyDialogShown());
    ASSERT_NE(engine.FindByPath("NorvaPrivacyDialog/panel/personalisedBtn"), nullptr);
    NorvaPrivacySettings::ShowPrivacySettings([&] { closed += 10; });
    EXPECT_EQ(closed, 10) << "a second request while open closes at once";
    NorvaTestHooks::ChoosePrivacy(false);
    // The choice is stored as soon as it is made, before the dialog closes.
    EXPECT_EQ(NorvaPrivacySettings::CustomConsentGetConsent(), NorvaPrivacySettings::ConsentType::NPA);
    NorvaTestHooks::ClosePrivacyDialog();
    EXPECT_EQ(closed, 11);
    Seconds(0.1);
    EXPECT_EQ(engine.FindByPath("NorvaPrivacyDialog"), nullptr);

    EXPECT_TRUE(NorvaPrivacySettings::ShouldShowAgeGate());
    NorvaPrivacySettings::SetAge(-3);
    NorvaPrivacySettings::SetAge(400);
    EXPECT_TRUE(NorvaPrivacySettings::ShouldShowAgeGate()) << "impossible ages are refused";
    NorvaPrivacySettings::SetAge(14);
    EXPECT_FALSE(NorvaPrivacySettings::ShouldShowAgeGate());
    // Forgetting the user clears the age and the consent together.
    NorvaPrivacySettings::ForgetUser();
    EXPECT_TRUE(NorvaPrivacySettings::ShouldShowAgeGate());
    EXPECT_EQ(NorvaPrivacySettings::CustomConsentGetConsent(), NorvaPrivacySettings::ConsentType::UNKNOWN);
}

TEST_F(StandInRun, RateUsOpensTheStorePageAndStaysAwayOnceRated) {
    auto* platform = dynamic_cast<RecordingPlatformServices*>(engine.platform);
    ASSERT_NE(platform, nullptr);
    NorvaRateUs::Button();
    EXPECT_TRUE(platform->openedUrls.empty()) << "no address set: nothing opens";
    NorvaRateUs::SetStoreAddress("https://store.example.com/gravecare");
    NorvaRateUs::Popup();
    ASSERT_TRUE(NorvaTestHooks::IsRateUsShown());
    NorvaTestHooks::RateUsLater();
    // "Later" does not count as rated, so the prompt comes up again and can be answered with a
    // rating.
    NorvaRateUs::Popup();
    NorvaTestHooks::RateUsRate();
    // Exactly one address: neither the button press before the address was set nor "later" opened
    // anything.
    EXPECT_EQ(platform->openedUrls, std::vector<std::string>{"https://store.example.com/gravecare"});
    NorvaRateUs::Popup();
    EXPECT_FALSE(NorvaTestHooks::IsRateUsShown());
    NorvaRateUs::Button();
    EXPECT_EQ(platform->openedUrls.size(), 2u) << "the settings button always opens the page";
}

TEST_F(StandInRun, TheFingerClosesAnInterstitialOnlyOnceItsCloseButtonShows) {
    // The taps below are in device pixels, so the screen size must be fixed for them to land on
    // the close button in the corner.
    engine.screen.SetDeviceSize(1080, 1920);
    int continued = 0;
    ASSERT_TRUE(NorvaInterstitials::Show("levelEnd", [&] { ++continued; }));
    Seconds(0.5);
    EXPECT_EQ(engine.FindByPath("NorvaAdOverlay/closeBtn"), nullptr) << "no close button before its delay";
    // Press and release fall in separate frames, so the engine sees a whole tap.
    auto tapCorner = [&] {
        engine.input.PushDown(0, {980.0f, 100.0f});
        Seconds(1.0 / 60.0);
        engine.input.PushUp(0, {980.0f, 100.0f});
        Seconds(1.0 / 60.0);
    };
    // About half a second in, the same tap that closes the ad later must do nothing.
    tapCorner();
    EXPECT_EQ(continued, 0);
    // Waits the whole delay again on top of the time already passed, so the button is due whatever
    // part had run.
    Seconds(NorvaInterstitials::kCloseDelaySeconds);
    ASSERT_NE(engine.FindByPath("NorvaAdOverlay/closeBtn"), nullptr);
    tapCorner();
    EXPECT_EQ(continued, 1);
    Seconds(0.1);
    EXPECT_EQ(engine.FindByPath("NorvaAdOverlay"), nullptr);
}
