/*
 * Simulates the ad networks and owns the one full-screen ad that may be on screen. ShowAd checks
 * readiness, covers the game, silences its music and builds the view; the close button or Tick
 * then ends the ad through Finish, which undoes this and reports the result. In Real mode each of
 * the two inventories loads after a delay and is used up by showing. Tick runs once per frame from
 * an engine hook, and drives queued notifications, loads and the countdown in that order. Covers
 * are counted, because dialogs and ads can overlap.
 */
#include "publisher/NorvaStandIn.h"
#include <limits>
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "publisher/NorvaInterstitials.h"
#include "publisher/NorvaOverlay.h"
#include "publisher/NorvaRewardedAds.h"

namespace norva {

namespace {
// No elapsed time reaches infinity, so a stand stays until it is closed.
constexpr double kNoEnd = std::numeric_limits<double>::infinity();
// The simulated networks of the real mode: how long a load takes, how often it fills.
constexpr float kLoadMinSeconds = 1.0f;
constexpr float kLoadMaxSeconds = 3.0f;
constexpr double kRetrySeconds = 5.0;
constexpr float kRewardedFillRate = 0.75f;
constexpr float kInterstitialFillRate = 0.9f;

const char* KindName(NorvaStandIn::AdKind kind) {
    switch (kind) {
        case NorvaStandIn::AdKind::Rewarded: return "rewarded";
        case NorvaStandIn::AdKind::Interstitial: return "interstitial";
        case NorvaStandIn::AdKind::Stand: return "stand";
    }
    return "ad";
}
}  // namespace

NorvaService& NorvaService::Current() {
    // A dynamic look-up: an attached adapter, or the stand-in once it exists.
    if (auto* service = engine::Engine::Current().Service<NorvaService>()) return *service;
    return NorvaStandIn::Get();
}

void NorvaService::Attach(std::unique_ptr<NorvaService> service) {
    if (service) engine::Engine::Current().AddService(std::move(service));
}

NorvaStandIn& NorvaStandIn::Get() {
    auto& engine = engine::Engine::Current();
    if (auto* state = engine.Service<NorvaStandIn>()) return *state;
    return *engine.AddService(std::make_unique<NorvaStandIn>(engine));
}

NorvaStandIn::NorvaStandIn(engine::Engine& e) : engine(&e) {
    // The hook captures this, so the destructor must remove it before the object goes away.
    hookId = engine->AddFrameHook(engine::Engine::HookStage::Late, [this] { Tick(); });
}

NorvaStandIn::~NorvaStandIn() {
    engine->RemoveFrameHook(hookId);
    if (covers > 0) engine->SetSceneFrozen(false);
}

// Only the first cover pauses the game and only the last Uncover resumes it. With a dialog open
// and an ad over it the count goes 1, 2, and closing the ad brings it back to 1 with the game
// still frozen.
void NorvaStandIn::Cover() {
    if (covers++ > 0) return;
    engine->SendFocus(false);
    engine->SendPause(true);
    engine->SetSceneFrozen(true);
}

void NorvaStandIn::Uncover() {
    if (covers == 0 || --covers > 0) return;
    // The steps of Cover in reverse: the scene runs again before the game hears that it has
    // resumed and regained focus.
    engine->SetSceneFrozen(false);
    engine->SendPause(false);
    engine->SendFocus(true);
}

// Unscaled time keeps ad timers independent of the game's time scale.
double NorvaStandIn::Now() const { return engine->time.unscaledTime; }

void NorvaStandIn::Post(std::function<void()> notification) { posted.push_back(std::move(notification)); }

// A stand has no inventory and would get the rewarded one here, so callers rule that kind out
// first.
NorvaStandIn::Inventory& NorvaStandIn::InventoryOf(AdKind kind) {
    return kind == AdKind::Interstitial ? interstitial : rewarded;
}
const NorvaStandIn::Inventory& NorvaStandIn::InventoryOf(AdKind kind) const {
    return kind == AdKind::Interstitial ? interstitial : rewarded;
}

bool NorvaStandIn::IsReady(AdKind kind) const {
    if (ad) return false;  // one full-screen ad at a time
    switch (adMode) {
        case AdMode::Ready:
        // In Fail mode videos and interstitials claim to be ready, and ShowAd then refuses them,
        // so a game meets an ad that was offered but does not play. A stand is simply not ready.
        case AdMode::Fail: return kind != AdKind::Stand || adMode == AdMode::Ready;
        case AdMode::None: return false;
        case AdMode::Real: return kind == AdKind::Stand || InventoryOf(kind).loaded;
    }
    return false;
}

double NorvaStandIn::Length(AdKind kind) const {
    switch (kind) {
        case AdKind::Rewarded: return NorvaRewardedAds::kVideoSeconds;
        case AdKind::Interstitial: return NorvaInterstitials::kAdSeconds;
        case AdKind::Stand: return kNoEnd;
    }
    return kNoEnd;
}

double NorvaStandIn::CloseDelay(AdKind kind) const {
    return kind == AdKind::Interstitial ? NorvaInterstitials::kCloseDelaySeconds : 0.0;
}

bool NorvaStandIn::ShowAd(AdKind kind, const std::string& location, std::function<void(bool)> done) {
    const bool counted = kind != AdKind::Stand;
    if (counted) requests.push_back({KindName(kind), location, false});
    auto refuse = [&](const std::string& why) {
        engine::Debug::Log(std::string("Norva:: ") + KindName(kind) + " at \"" + location + "\" not shown: " + why);
        // done runs before ShowAd returns, so a caller gets its result ahead of the false answer.
        if (done) done(false);
        return false;
    };
    // IsReady would refuse these two cases less precisely or not at all; testing them first gives
    // the log the real reason.
    if (ad) return refuse("another ad is on screen");
    if (adMode == AdMode::Fail && kind != AdKind::Stand) return refuse("the ad failed to play");
    if (!IsReady(kind)) return refuse("none is ready");

    if (adMode == AdMode::Real && kind != AdKind::Stand) {
        Inventory& inventory = InventoryOf(kind);
        // Showing uses up the loaded ad; the next load is due 1 to 3 seconds from now, even while
        // this ad still plays.
        ScheduleLoad(inventory, engine->random.Range(kLoadMinSeconds, kLoadMaxSeconds));
        (kind == AdKind::Rewarded ? rewardedReady : interstitialReady).Invoke(false);
    }
    if (counted) requests.back().shown = true;
    // Set before the calls below, which can run game code: a nested ShowAd is refused, and a
    // nested CloseAd finds the ad to close.
    ad = AdOnScreenState{kind, location, Now(), std::move(done), {}};
    Cover();
    pauseGameMusic.Invoke(true);
    // The music listeners run game code; the ad may have been closed by a re-entrant call.
    if (!ad) return true;
    const std::string title = kind == AdKind::Rewarded       ? "Rewarded video"
                              : kind == AdKind::Interstitial ? "Advertisement"
                                                             : "More games";
    engine::GameObject* view = NorvaOverlay::BuildAd(title, [] { NorvaStandIn::Get().CloseAd(true); });
    ad->view = engine::Ref<engine::GameObject>(view);
    RefreshView();
    return true;
}

bool NorvaStandIn::CloseAd(bool onlyIfClosable) {
    if (!ad) return false;
    const double elapsed = Now() - ad->startedAt;
    // The player's press obeys the delay: an interstitial pressed away at 1.5 s stays, as 1.5 is
    // below 2. Passing false closes at any time.
    if (onlyIfClosable && elapsed < CloseDelay(ad->kind)) return false;
    // A video closed at 4.9 of its 5 seconds gives false; the other kinds give true whenever they
    // close.
    Finish(ad->kind != AdKind::Rewarded || elapsed >= Length(ad->kind));
    return true;
}

void NorvaStandIn::Finish(bool result) {
    // The state is moved out and ad cleared first, so the music listeners and done see no ad on
    // screen. done comes last, with the game already resumed, and may show the next ad.
    AdOnScreenState closing = std::move(*ad);
    ad.reset();
    if (engine::GameObject* view = closing.view.Get()) engine::GameObject::Destroy(view);
    Uncover();
    pauseGameMusic.Invoke(false);
    if (closing.done) closing.done(result);
}

void NorvaStandIn::ScheduleLoad(Inventory& inventory, double delaySeconds) {
    inventory.loaded = false;
    inventory.nextAttemptAt = Now() + delaySeconds;
}

void NorvaStandIn::ModeChanged() {
    if (adMode == AdMode::Real) {
        for (AdKind kind : {AdKind::Rewarded, AdKind::Interstitial})
            if (!InventoryOf(kind).loaded)
                ScheduleLoad(InventoryOf(kind), engine->random.Range(kLoadMinSeconds, kLoadMaxSeconds));
    }
    const bool rv = IsReady(AdKind::Rewarded);
    const bool inter = IsReady(AdKind::Interstitial);
    // Readiness is captured now but announced in the next Tick, so listeners do not run inside the
    // call that changed the mode.
    Post([this, rv] { rewardedReady.Invoke(rv); });
    Post([this, inter] { interstitialReady.Invoke(inter); });
}

void NorvaStandIn::TickInventory(Inventory& inventory, AdKind kind) {
    if (adMode != AdMode::Real || inventory.loaded || Now() < inventory.nextAttemptAt) return;
    const float fillRate = kind == AdKind::Rewarded ? kRewardedFillRate : kInterstitialFillRate;
    // A load that finds no ad is tried again after 5 seconds; a video fills in about three of four
    // attempts.
    if (engine->random.value() < fillRate) {
        inventory.loaded = true;
        if (!ad) (kind == AdKind::Rewarded ? rewardedReady : interstitialReady).Invoke(true);
    } else {
        inventory.nextAttemptAt = Now() + kRetrySeconds;
    }
}

void NorvaStandIn::Tick() {
    // The queue is emptied before any notification runs, so one that posts another neither
    // disturbs this loop nor is served before the next Tick.
    auto due = std::move(posted);
    posted.clear();
    for (auto& notification : due) notification();

    TickInventory(rewarded, AdKind::Rewarded);
    TickInventory(interstitial, AdKind::Interstitial);

    if (!ad) return;
    if (!ad->view) {
        // Someone removed the ad's screen: the player can no longer watch it, so it ends unwatched.
        Finish(ad->kind != AdKind::Rewarded);
        return;
    }
    const double elapsed = Now() - ad->startedAt;
    if (elapsed >= Length(ad->kind)) {
        Finish(true);
        return;
    }
    RefreshView();
}

// Needs an ad on screen, as it reads ad without a test; both callers make sure of that.
void NorvaStandIn::RefreshView() {
    const double elapsed = Now() - ad->startedAt;
    const double left = Length(ad->kind) - elapsed;
    std::string countdown;
    if (ad->kind == AdKind::Rewarded) {
        // Adding 0.999 before cutting off the fraction rounds up: 4.2 seconds left show as 5,
        // exactly 4 as 4.
        countdown = "Reward in " + std::to_string(static_cast<int>(left + 0.999)) + " s";
    } else if (ad->kind == AdKind::Interstitial) {
        const double closeIn = CloseDelay(ad->kind) - elapsed;
        // At 0.5 s the text is "Close in 2 s"; from 2 s on it is empty and the close button
        // appears instead.
        countdown = closeIn > 0 ? "Close in " + std::to_string(static_cast<int>(closeIn + 0.999)) + " s" : "";
    }
    NorvaOverlay::UpdateAd(ad->view.Get(), countdown, elapsed >= CloseDelay(ad->kind));
}

}  // namespace norva
