// The ad and analytics facade: its start-up, pause forwarding, consent answers, breadcrumbs,
// a second copy, and ad answers that arrive late, twice or after their scene is gone.
#include <gtest/gtest.h>
#include "engine/core/Ref.h"
#include "publisher/NorvaBanners.h"
#include "publisher/NorvaCore.h"
#include "publisher/NorvaCrashTool.h"
#include "publisher/NorvaPrivacySettings.h"
#include "publisher/NorvaPromotion.h"
#include "publisher/NorvaRewardedAds.h"
#include "publisher/NorvaService.h"
#include "publisher/NorvaTestHooks.h"
#include "tests/services/FacadeRun.h"

using namespace engine;
using norva::NorvaPrivacySettings;
using Consent = NorvaPrivacySettings::ConsentType;
using FormType = NorvaPrivacySettings::ConsentFormType;

// Drives the ad and analytics facade through a small booted game and judges it by what it logs,
// whom it calls back and what the publisher side records. Requests go from NorvaManager to the
// publisher's service, and answers come back through the handler given with the request or through
// the publisher's events, which the facade subscribes to in its first frame. Most tests therefore
// step one frame before asking anything. Publisher state is read through NorvaTestHooks, while
// small behaviours defined here play the game code that asks, throws or is paused.
TEST(NorvaManager, FirstFrameSubscribesSetsUpAndRequestsTheBannerOnce) {
    FacadeRun run;
    ASSERT_NE(NorvaManager::Instance, nullptr);
    const size_t before = run.LineCount();
    run.Frames(2);
    const auto lines = run.LinesFrom(before);
    const std::vector<std::string> expected{FacadeRun::Nv("Start"), FacadeRun::Nv("SubscribeToNorvaEvents"),
                                            FacadeRun::Nv("Setup"), FacadeRun::Nv("ShowBanners -> isSuccess = True")};
    ASSERT_GE(lines.size(), expected.size());
    // The first four lines must match in order; what follows them is checked by count alone, so
    // other lines may come between.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), expected);
    // The publisher's notifications of the set-up arrive in the next frame.
    EXPECT_EQ(run.Count(FacadeRun::Nv("NorvaCore_OnNewNorvaSessionEvent")), 1);
    EXPECT_EQ(run.Count(FacadeRun::Nv("NorvaBanners_OnStatusChangeEvent -> Banner Shown")), 1);
    EXPECT_EQ(run.Count(FacadeRun::Nv("NorvaRewardedAds_ReadyEvent -> isRVReady = True")), 1);
    EXPECT_EQ(run.Count(FacadeRun::Nv("ShowBanners -> isSuccess = True")), 1);
    EXPECT_TRUE(norva::NorvaTestHooks::IsBannerShown());
}

TEST(NorvaManager, ForwardsEveryPauseAndOnlyTheResumeThatFollowsOne) {
    FacadeRun run;
    run.Frames(1);
    std::vector<bool> heard;
    // Listens on the facade's own event, not the publisher's, so the list holds what game code
    // would hear.
    NorvaManager::Instance->OnPauseGameMusic.Add([&](bool pause) { heard.push_back(pause); });
    auto& pauseEvent = norva::NorvaCore::PauseGameMusicEvent();

    pauseEvent.Invoke(false);
    EXPECT_TRUE(heard.empty()) << "a resume alone raises nothing";
    EXPECT_EQ(run.Count(FacadeRun::Nv("NorvaCore_PauseGameMusicEvent -> pauseMusic = False")), 1);

    pauseEvent.Invoke(true);
    pauseEvent.Invoke(true);
    pauseEvent.Invoke(false);
    pauseEvent.Invoke(false);
    // Of false, true, true, false, false the first and last are dropped: no pause precedes the
    // first, and the resume before the last has already ended the pause. Repeated pauses all pass.
    EXPECT_EQ(heard, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(run.Count(FacadeRun::Nv("NorvaCore_PauseGameMusicEvent -> trigger event with TRUE")), 2);
    EXPECT_EQ(run.Count(FacadeRun::Nv("NorvaCore_PauseGameMusicEvent -> trigger event with FALSE")), 1);
}

TEST(NorvaManager, ConsentDecidesPrivacySettingsAndPersonalisedAds) {
    FacadeRun run;
    NorvaManager& facade = *NorvaManager::Instance;
    struct Case {
        Consent stored;
        bool showSettings;
        bool personalised;
    };
    // A settings entry is due once the player has answered either way: NPA shows it without
    // personalised ads, PA with them. The other three values give neither.
    for (Case c : {Case{Consent::UA, false, false}, Case{Consent::NPA, true, false}, Case{Consent::PA, true, true},
                   Case{Consent::NE, false, false}, Case{Consent::UNKNOWN, false, false}}) {
        NorvaPrivacySettings::CustomConsentSetConsent(c.stored);
        const size_t before = run.LineCount();
        EXPECT_EQ(facade.ShouldShowPrivacySettings(), c.showSettings) << norva::ConsentTypeName(c.stored);
        EXPECT_EQ(facade.ArePersonalizedAdsAccepted(), c.personalised) << norva::ConsentTypeName(c.stored);
        const auto lines = run.LinesFrom(before);
        // Three lines come from ShouldShowPrivacySettings and one from ArePersonalizedAdsAccepted,
        // so the order of the two calls above decides the indices below.
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0], FacadeRun::Nv(std::string("ShouldShowPrivacySettings -> currentConsent = ") +
                                          norva::ConsentTypeName(c.stored)));
        EXPECT_EQ(lines[1], FacadeRun::Nv("ShouldShowPrivacySettings -> IsCCPAJurisdiction: False"));
        EXPECT_EQ(lines[2], FacadeRun::Nv(c.showSettings ? "ShouldShowPrivacySettings -> return TRUE"
                                                         : "ShouldShowPrivacySettings -> return FALSE"));
    }
    facade.SetPrivacyConsent(true);
    EXPECT_EQ(NorvaPrivacySettings::CustomConsentGetConsent(), Consent::PA);
    facade.SetPrivacyConsent(false);
    EXPECT_EQ(NorvaPrivacySettings::CustomConsentGetConsent(), Consent::NPA);
    EXPECT_EQ(run.Count(FacadeRun::Nv("SetPrivacyConsent -> gaveConsent = False")), 1);

    // Written straight into the store, past the setter, to imitate a value that no ConsentType
    // name matches.
    run.store.values[NorvaPrivacySettings::kConsentKey] = "banana";
    EXPECT_FALSE(facade.ShouldShowPrivacySettings()) << "a damaged stored consent reads as unknown";
    facade.ForgetUser();
    EXPECT_FALSE(run.store.HasKey(NorvaPrivacySettings::kConsentKey));
}

TEST(NorvaManager, ConsentFormTypeTellsWhetherAFormIsOffered) {
    FacadeRun run;
    std::vector<bool> offered;
    // Added before the first frame, so it also hears the mode that set-up itself announces.
    NorvaManager::Instance->OnGDPRConsentFormReadyEvent.Add([&](bool offer) { offered.push_back(offer); });
    run.Frames(2);  // the stand-in's own consent mode (ANY) arrives after set-up
    for (FormType type : {FormType::NONE, FormType::ANY, FormType::NO_PURCHASE})
        NorvaPrivacySettings::OnRemoteConsentModeReadyEvent().Invoke(type);
    // The first entry is the one from set-up, the others answer the loop: NONE offers no form, ANY
    // and NO_PURCHASE do.
    EXPECT_EQ(offered, (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(run.Count(FacadeRun::Nv("OnRemoteConsentModeReadyEvent -> consentFormType = NO_PURCHASE")), 1);
    // Four again: one notification from set-up and three from the loop.
    EXPECT_EQ(run.Count(FacadeRun::Nv("OnRemoteConsentModeReadyEvent -> IsCCPAJurisdiction: False")), 4);
}

TEST(NorvaManager, BannerStatusHeightTellsShownFromHidden) {
    FacadeRun run;
    run.Frames(1);
    // The line falls between 0 and 1: zero and negative heights count as hidden, a single unit
    // already as shown.
    for (auto [height, text] : {std::pair{-5, "Hidden"}, {0, "Hidden"}, {1, "Shown"}, {150, "Shown"}}) {
        norva::NorvaBanners::OnStatusChangeEvent().Invoke(height);
        EXPECT_EQ(run.engine.log.lines.back().message,
                  FacadeRun::Nv(std::string("NorvaBanners_OnStatusChangeEvent -> Banner ") + text))
            << height;
    }
}

TEST(NorvaManager, OnlyExceptionsBecomeBreadcrumbsAndLowMemoryOneMore) {
    FacadeRun run;
    run.Frames(1);
    // A reference to the live list, so later sizes and last entries are seen without asking again.
    const auto& crumbs = norva::NorvaTestHooks::BreadCrumbs();
    const size_t before = crumbs.size();
    Debug::Log("plain");
    Debug::LogWarning("careful");
    Debug::LogError("broken");
    EXPECT_EQ(crumbs.size(), before);
    const size_t lines = run.LineCount();
    Debug::LogException("NullReference", "at Level.Start");
    ASSERT_EQ(crumbs.size(), before + 1);
    EXPECT_EQ(crumbs.back(),
              "Norva_Breadcrumb:: HandleException:: Exception = NullReference, stackTrace = at Level.Start, type = Exception");
    // The one new line is the logged exception itself. A hook that logged while handling a log
    // line would add more, and could set itself off again.
    EXPECT_EQ(run.LineCount(), lines + 1) << "the hook writes no line of its own";

    run.engine.SendLowMemory();
    EXPECT_EQ(crumbs.back(), "Norva_Breadcrumb:: OnApplicationLowMemory...");
    EXPECT_EQ(run.engine.log.lines.back().message, FacadeRun::Nv("OnApplicationLowMemory..."));
}

TEST(NorvaManager, ASecondFacadeRemovesItselfAndTheFirstKeepsOneSetOfSubscriptions) {
    FacadeRun run;
    run.Frames(2);
    NorvaManager* first = NorvaManager::Instance;
    const size_t before = run.LineCount();
    run.engine.LoadSceneNow(0);  // the first scene again brings a second facade along
    // A second copy added by hand, next to the one the reloaded scene has just made, so two extras
    // have to go.
    GameObject::Create("NorvaManager")->AddComponent<NorvaManager>();
    // Gives the extra copies time to start if they were going to and lets their removal take
    // effect.
    run.Frames(2);
    EXPECT_EQ(NorvaManager::Instance, first);
    // No prefixed line at all: the extras neither start, subscribe nor report an unsubscribe,
    // which would strip the first facade of its handlers.
    for (const std::string& line : run.LinesFrom(before)) EXPECT_EQ(line.find(NorvaManager::kPrefix), std::string::npos) << line;
    EXPECT_EQ(norva::NorvaCore::PauseGameMusicEvent().Count(), 1u);
    EXPECT_EQ(norva::NorvaBanners::OnStatusChangeEvent().Count(), 1u);
    EXPECT_EQ(NorvaPrivacySettings::OnRemoteConsentModeReadyEvent().Count(), 1u);
    int facades = 0;
    // The comparison adds 1 for each object that carries a facade.
    for (GameObject* go : run.engine.Objects()) facades += go->GetComponent<NorvaManager>() != nullptr;
    EXPECT_EQ(facades, 1);

    GameObject::Destroy(first->gameObject());
    // Destruction is complete after the next frame, so Instance is checked only then.
    run.Frames(1);
    EXPECT_EQ(NorvaManager::Instance, nullptr);
    EXPECT_EQ(norva::NorvaCore::PauseGameMusicEvent().Count(), 0u) << "the facade takes its handlers along";
    EXPECT_EQ(run.Count(FacadeRun::Nv("UnsubscribeNorvaEvents")), 1);
}

TEST(NorvaManager, RewardedResultReachesTheCallerWithItsLocation) {
    FacadeRun run;
    run.Frames(1);
    NorvaManager& facade = *NorvaManager::Instance;
    std::vector<bool> results;
    ASSERT_TRUE(facade.IsRewardAdReady());
    EXPECT_TRUE(facade.ShowRewardingAd("scrapeSelect", [&](bool r) { results.push_back(r); }));
    EXPECT_EQ(run.Count(FacadeRun::Nv("ShowRewardingAd -> location = scrapeSelect, isShown = True")), 1);
    run.Seconds(2);
    EXPECT_TRUE(norva::NorvaTestHooks::CloseAd()) << "a rewarded video may be closed at any time";
    // The answer arrives inside CloseAd, with no frame needed after it.
    EXPECT_EQ(results, std::vector<bool>{false}) << "closed early: no reward";

    EXPECT_TRUE(facade.ShowRewardingAd("bonusLevel", [&](bool r) { results.push_back(r); }));
    // The extra 0.1 s, six frames, keeps rounding of the frame time from stopping just short of
    // the end.
    run.Seconds(norva::NorvaRewardedAds::kVideoSeconds + 0.1);
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    // One line per location shows that each answer carries the name of its own request and not
    // that of the latest one.
    EXPECT_EQ(run.Count(FacadeRun::Nv("ShowRewardingAd -> location = scrapeSelect, OnResultAction...")), 1);
    EXPECT_EQ(run.Count(FacadeRun::Nv("ShowRewardingAd -> location = bonusLevel, OnResultAction...")), 1);

    EXPECT_FALSE(facade.ShowRewardingAd("quizTryAgain", nullptr)) << "no handler: nothing could ever be granted";
    EXPECT_FALSE(norva::NorvaTestHooks::IsAdShown());
}

TEST(NorvaManager, InterstitialWithoutContinuationStillWritesItsContinuationLine) {
    FacadeRun run;
    run.Frames(1);
    EXPECT_TRUE(NorvaManager::Instance->ShowInterstitialAd("levelEnd"));
    run.Seconds(1);
    // Refused at 1 s and accepted at about 2.1 s, so the close delay lies between the two.
    EXPECT_FALSE(norva::NorvaTestHooks::CloseAd()) << "not closable before its delay";
    run.Seconds(1.1);
    EXPECT_TRUE(norva::NorvaTestHooks::CloseAd());
    // No continuation was passed, yet the facade's own wrapper still runs and writes its line.
    EXPECT_EQ(run.Count(FacadeRun::Nv("ShowInterstitialAd -> location = levelEnd, OnContinueAction...")), 1);

    norva::NorvaTestHooks::SetAdMode(norva::AdMode::None);
    int continued = 0;
    // The result is false and the continuation has already run. A caller that also went on by
    // itself after false would go on twice.
    EXPECT_FALSE(NorvaManager::Instance->ShowInterstitialAd("Quiz", [&] { ++continued; }));
    EXPECT_EQ(continued, 1) << "no interstitial: the game goes on at once";
}

namespace {
// A level-scene caller that guards its ad callbacks the way every screen must.
struct AdCaller : Behaviour {
    // Points at a counter owned by the test, so the answer can be counted even after this
    // behaviour is gone.
    int* rewardsSeen = nullptr;
    int granted = 0;
    void Ask() {
        // The callback may run after the scene is unloaded, so it captures a Ref instead of this.
        // Get gives null once the behaviour is destroyed.
        Ref<AdCaller> self(this);
        // Copied out because reading the member inside the callback would go through the dead
        // object.
        int* seen = rewardsSeen;
        NorvaManager::Instance->ShowRewardingAd("karmaMultiplier", [self, seen](bool reward) {
            ++*seen;
            // The answer is counted before this test; only the grant depends on the caller still
            // being there and on the video having been earned.
            if (AdCaller* caller = self.Get(); caller && reward) ++caller->granted;
        });
    }
};
}  // namespace

TEST(NorvaManager, AnAdAnswerAfterItsSceneIsGoneTouchesNothingDead) {
    FacadeRun run({"Level", "Other"});
    // Takes the place of the empty builder that FacadeRun registered for this name.
    run.engine.scenes.Register("Level", [] { GameObject::Create("AdCaller")->AddComponent<AdCaller>(); });
    run.Frames(1);
    run.engine.LoadSceneNow(1);
    int seen = 0;
    AdCaller* caller = run.engine.FindByPath("AdCaller")->GetComponent<AdCaller>();
    caller->rewardsSeen = &seen;
    caller->Ask();
    int continued = 0;
    run.engine.LoadSceneNow(2);  // the level is gone while the video plays
    ASSERT_TRUE(norva::NorvaTestHooks::IsAdShown()) << "the ad stays on screen across the load";
    run.Seconds(norva::NorvaRewardedAds::kVideoSeconds + 0.1);
    EXPECT_EQ(seen, 1) << "the answer still arrives, once";

    NorvaManager::Instance->ShowInterstitialAd("levelEnd", [&] { ++continued; });
    // Loads the level again under the interstitial. The new AdCaller has no counter, which does no
    // harm because nobody calls its Ask.
    run.engine.LoadSceneNow(1);
    // Nothing closes this ad by hand; within six seconds it ends by itself and the continuation
    // has run exactly once.
    run.Seconds(6);
    EXPECT_EQ(continued, 1);
}

TEST(NorvaManager, ARequestWhileAnAdIsOnScreenIsRefusedWithoutDisturbingIt) {
    FacadeRun run;
    run.Frames(1);
    NorvaManager& facade = *NorvaManager::Instance;
    std::vector<std::string> answers;
    facade.ShowRewardingAd("flowerSelect", [&](bool r) { answers.push_back(std::string("first ") + (r ? "1" : "0")); });
    EXPECT_FALSE(facade.IsRewardAdReady());
    // A refused request is still answered: its handler gets false before the call returns, so a
    // screen waiting for the result is not left hanging.
    EXPECT_FALSE(facade.ShowRewardingAd("candleSelect", [&](bool r) { answers.push_back(std::string("second ") + (r ? "1" : "0")); }));
    EXPECT_FALSE(facade.ShowInterstitialAd("brushStepCompleted", [&] { answers.push_back("continued"); }));
    // Both refusals are settled while the first video is still playing, and the first has heard
    // nothing yet.
    EXPECT_EQ(answers, (std::vector<std::string>{"second 0", "continued"}));
    run.Seconds(norva::NorvaRewardedAds::kVideoSeconds + 0.1);
    EXPECT_EQ(answers, (std::vector<std::string>{"second 0", "continued", "first 1"}));

    const auto& requests = norva::NorvaTestHooks::AdRequests();
    // Refused requests are recorded too, with shown left false, so all three appear in the order
    // they were made.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].kind, "rewarded");
    EXPECT_EQ(requests[0].location, "flowerSelect");
    EXPECT_TRUE(requests[0].shown);
    EXPECT_FALSE(requests[1].shown);
    EXPECT_EQ(requests[2].kind, "interstitial");
}

TEST(NorvaManager, MusicIsPausedAroundEachFullScreenAd) {
    FacadeRun run;
    run.Frames(1);
    std::vector<bool> heard;
    NorvaManager::Instance->OnPauseGameMusic.Add([&](bool pause) { heard.push_back(pause); });
    NorvaManager::Instance->ShowInterstitialAd("waterStepCompleted");
    // The pause is heard within the call, before any frame has passed.
    EXPECT_EQ(heard, std::vector<bool>{true});
    run.Seconds(6);
    // The empty continuation is allowed; the stand must still pause and resume the music around
    // itself.
    NorvaManager::Instance->ShowMoreApps({});
    norva::NorvaTestHooks::CloseStand();
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
}

namespace {
// Game code that breaks its promise to throw nothing: once in Update, and in a routine step
// after a wait while a second routine of the same behaviour goes on.
struct Thrower : engine::Behaviour {
    int updates = 0;
    int ticks = 0;
    void Start() override {
        // The failing routine starts first, so an exception that upset the list of routines would
        // also hurt the one behind it.
        StartCoroutine(FailLaterCo());
        StartCoroutine(TickCo());
    }
    void Update() override {
        // The count goes up before the throw and matches 2 just once, so later frames run normally
        // and updates still equals the number of frames.
        if (++updates == 2) throw std::runtime_error("update broke");
    }
    engine::Routine FailLaterCo() {
        // About six frames, so the throw comes from a resumed step well after Start has returned.
        co_await engine::Wait(0.1);
        throw std::out_of_range("routine broke");
    }
    engine::Routine TickCo() {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame();
        }
    }
};
// Sits on an object created after the Thrower's. If the exception broke off the engine's pass over
// the behaviours, this one would miss an Update.
struct Counter : engine::Behaviour {
    int updates = 0;
    void Update() override { ++updates; }
};
}  // namespace

TEST(NorvaManager, AnExceptionInANotificationOrRoutineBecomesABreadcrumbAndTheGameGoesOn) {
    FacadeRun run;
    run.Frames(1);
    auto* thrower = GameObject::Create("Level")->AddComponent<Thrower>();
    auto* counter = GameObject::Create("After")->AddComponent<Counter>();
    const size_t before = norva::NorvaTestHooks::BreadCrumbs().size();
    // Half a second, enough for both the Update of frame 2 and the routine after 0.1 s to throw.
    run.Frames(30);
    EXPECT_EQ(thrower->updates, 30) << "Update still runs after it threw once";
    EXPECT_EQ(counter->updates, 30) << "the behaviour after it still gets its Update";
    // A lower bound, because the first tick may come with Start in addition to the one of each
    // frame.
    EXPECT_GE(thrower->ticks, 30) << "the other routine goes on";
    const auto& crumbs = norva::NorvaTestHooks::BreadCrumbs();
    // Exactly two, one for each throw: neither is lost and neither is reported twice.
    ASSERT_EQ(crumbs.size(), before + 2);
    // The crumb gives the exception's type and message, then the behaviour, the method and the
    // name of its object, so a report can be traced to one place in the scene.
    EXPECT_EQ(crumbs[before], "Norva_Breadcrumb:: HandleException:: Exception = std::runtime_error: update broke, "
                              "stackTrace = (anonymous namespace)::Thrower.Update on Level, type = Exception");
    EXPECT_NE(crumbs[before + 1].find("std::out_of_range: routine broke"), std::string::npos) << crumbs[before + 1];
    EXPECT_NE(crumbs[before + 1].find("Thrower.routine step on Level"), std::string::npos) << crumbs[before + 1];
    // The routine left is TickCo. A failed routine is removed and not resumed again.
    EXPECT_EQ(run.engine.routines.runningCount(), 1u) << "the routine that threw has ended";
}

namespace {
// A scene behaviour that notes its frames, its routine steps and the phone's notifications.
struct SceneWatcher : engine::Behaviour {
    int updates = 0;
    int routineSteps = 0;
    std::vector<std::string> notifications;
    // The routine counts frames apart from Update, so the test can tell whether both were held.
    void Start() override { StartCoroutine(TickCo()); }
    void Update() override { ++updates; }
    void OnApplicationPause(bool paused) override { notifications.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focus) override { notifications.push_back(focus ? "focus" : "blur"); }
    engine::Routine TickCo() {
        for (;;) {
            ++routineSteps;
            co_await engine::NextFrame();
        }
    }
};
}  // namespace

// What a phone does around a full-screen ad or dialog: the game hears focus go and the pause, its
// scene holds still (no frames, no routines, no clock) until the ad is over, and the back key
// closes what is on screen before it may quit the game.
TEST(NorvaManager, AnAdOrDialogOnScreenPausesTheSceneAndTakesTheBackKey) {
    FacadeRun run({"Level"});
    run.Frames(1);
    run.engine.LoadSceneNow(1);
    auto* watcher = GameObject::Create("Watcher")->AddComponent<SceneWatcher>();
    run.Frames(2);
    std::vector<std::string> order;
    // Notes how many notifications had arrived when the continuation ran. Four means that resume
    // and focus came first; two would mean that the game went on while still paused.
    NorvaManager::Instance->ShowInterstitialAd("levelEnd", [&] {
        order.push_back("continued with " + std::to_string(watcher->notifications.size()) + " notifications");
    });
    // Both arrive inside the call, focus before pause; the way back runs in the opposite order.
    EXPECT_EQ(watcher->notifications, (std::vector<std::string>{"blur", "pause"}));
    const int updates = watcher->updates, steps = watcher->routineSteps;
    const double sceneTime = run.engine.time.time;
    run.Seconds(1.0);
    EXPECT_EQ(watcher->updates, updates) << "no Update under the ad";
    EXPECT_EQ(watcher->routineSteps, steps) << "no routine under the ad";
    // Compared exactly, since the clock must not have moved at all, not even by one frame's 1/60
    // s.
    EXPECT_EQ(run.engine.time.time, sceneTime) << "the scene's clock holds still";

    // The back key before the ad may close: taken by the ad, the game goes on.
    run.engine.input.PushKey("escape");
    run.Frames(1);
    // The key is used up although the ad stays open. Were it passed on, one press during the delay
    // would quit the game.
    EXPECT_FALSE(run.engine.quitRequested());
    EXPECT_TRUE(norva::NorvaTestHooks::IsAdShown());
    run.Seconds(1.5);  // past the close delay: the back key closes it
    run.engine.input.PushKey("escape");
    run.Frames(1);
    EXPECT_FALSE(norva::NorvaTestHooks::IsAdShown());
    EXPECT_FALSE(run.engine.quitRequested());
    // One pair out and one pair back: the refused key press added no notification.
    EXPECT_EQ(watcher->notifications, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_EQ(order, (std::vector<std::string>{"continued with 4 notifications"})) << "the game resumes, then goes on";
    run.Frames(2);
    EXPECT_GT(watcher->updates, updates);
    EXPECT_GT(watcher->routineSteps, steps);

    // A dialog holds the scene the same way, and the back key closes it.
    NorvaManager::Instance->ShowPrivacySettings();
    const int beforeDialog = watcher->updates;
    run.Frames(5);
    EXPECT_EQ(watcher->updates, beforeDialog);
    run.engine.input.PushKey("escape");
    run.Frames(1);
    EXPECT_FALSE(norva::NorvaTestHooks::IsPrivacyDialogShown());
    EXPECT_FALSE(run.engine.quitRequested());

    // With nothing on screen the back key quits the game.
    run.engine.input.PushKey("escape");
    run.Frames(1);
    EXPECT_TRUE(run.engine.quitRequested());
}

namespace {
// What a real SDK adapter would be: a NorvaService of its own. This one notes the calls it gets
// and answers a rewarded video as earned.
struct NotingService final : norva::NorvaService {
    std::vector<std::string> calls;
    // Methods that call this show up in the expected list; the quieter ones, such as SetAge, only
    // satisfy the interface.
    void Note(const std::string& call) { calls.push_back(call); }
    void Setup() override { Note("Setup"); }
    bool IsConnectedToTheInternet() override { return true; }
    bool OnBackPressed() override { return false; }
    bool IsRewardedReady() override { return true; }
    bool ShowRewarded(const std::string& location, std::function<void(bool)> done) override {
        Note("ShowRewarded " + location);
        // Answers before returning, so the test sees the reward without stepping a frame.
        done(true);
        return true;
    }
    // Says not ready, yet the test expects ShowInterstitial to be called: the facade leaves the
    // decision, and the continuation that follows a refusal, to the service.
    bool IsInterstitialReady() override { return false; }
    bool ShowInterstitial(const std::string& location, std::function<void()> done) override {
        Note("ShowInterstitial " + location);
        // The continuation may be empty, and calling an empty std::function throws. A service that
        // shows nothing must still run it, or the game would wait for an ad that is not coming.
        if (done) done();
        return false;
    }
    bool IsMoreAppsReady() override { return false; }
    bool ShowMoreApps(const std::string&, std::function<void()> done) override {
        if (done) done();
        return false;
    }
    bool ShowBanner() override { Note("ShowBanner"); return true; }
    bool HideBanner() override { return true; }
    void RateUsPopup() override { Note("RateUsPopup"); }
    void RateUsButton() override {}
    void SetConsent(norva::NorvaPrivacySettings::ConsentType) override {}
    // The fixed answer PA is what lets the test tell that the facade's consent question reached
    // this object.
    norva::NorvaPrivacySettings::ConsentType Consent() override { return norva::NorvaPrivacySettings::ConsentType::PA; }
    void ForgetUser() override {}
    bool ShouldShowAgeGate() override { return false; }
    void SetAge(int) override {}
    bool IsCcpaJurisdiction() override { return false; }
    void ShowPrivacySettings(std::function<void()> closed) override {
        if (closed) closed();
    }
    void AddBreadCrumb(const std::string& crumb) override { Note("AddBreadCrumb " + crumb); }
    void LogAttributionEvent(const std::string& name, const norva::AnalyticsParams&) override { Note("Attribution " + name); }
};
}  // namespace

// The facade reaches the publisher only through the service: with an adapter attached, the
// stand-in sees nothing and every call lands in the adapter.
TEST(NorvaManager, EveryPublisherCallGoesThroughTheAttachedService) {
    engine::MemoryStore store;
    engine::Engine engine;
    engine.SetStore(&store);
    auto adapter = std::make_unique<NotingService>();
    // Taken before the move below, which hands ownership away and leaves adapter null. The pointer
    // is good for as long as the service stays attached.
    NotingService* service = adapter.get();
    // Attached before the first frame, in which the facade calls Setup and ShowBanner; any later
    // and those two would miss the adapter.
    norva::NorvaService::Attach(std::move(adapter));
    engine.scenes.SetBuildList({"Boot"});
    engine.scenes.Register("Boot", [] { GameObject::Create("NorvaManager")->AddComponent<NorvaManager>(); });
    engine.LoadSceneNow(0);
    engine.Step(1.0 / 60.0);
    bool rewarded = false;
    NorvaManager::Instance->ShowRewardingAd("scrapeSelect", [&](bool earned) { rewarded = earned; });
    NorvaManager::Instance->ShowInterstitialAd("levelEnd");
    NorvaManager::Instance->ShowRateUsPopup();
    NorvaManager::Instance->LogAppsFlyerEvent("level_done", {});
    // Even an exception logged by the engine ends up in the adapter, through the facade's log
    // hook.
    Debug::LogException("Broken", "at Test");
    EXPECT_TRUE(rewarded);
    EXPECT_TRUE(NorvaManager::Instance->ArePersonalizedAdsAccepted());
    // One list for all kinds of call, so it checks their order and also that none came twice or
    // uninvited.
    EXPECT_EQ(service->calls, (std::vector<std::string>{
                                  "Setup", "ShowBanner", "ShowRewarded scrapeSelect", "ShowInterstitial levelEnd",
                                  "RateUsPopup", "Attribution level_done",
                                  "AddBreadCrumb Norva_Breadcrumb:: HandleException:: Exception = Broken, stackTrace = at "
                                  "Test, type = Exception"}));
    EXPECT_TRUE(norva::NorvaTestHooks::AdRequests().empty()) << "the stand-in was never asked";
}
