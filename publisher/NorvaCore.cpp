/*
 * Forwards the publisher layer's static calls to one shared object: the game-facing ones go
 * through NorvaService::Current(), while file, font, look and test controls reach NorvaStandIn
 * directly. Setup queues the opening notifications instead of raising them inside the call, so
 * listeners can still be added just after it. The back key is offered to the open publisher
 * screens in a fixed order, and the test hooks read or change the same state that the game's calls
 * use.
 */
#include "publisher/NorvaCore.h"
#include "engine/app/Log.h"
#include "publisher/NorvaStandIn.h"

namespace norva {

namespace CrashToolFiles {
// Declared by hand, so the name, namespace and signature must match the definition or the program
// will not link.
void ReadTrail();  // NorvaCrashTool.cpp
}

void NorvaCore::Setup() { NorvaService::Current().Setup(); }
bool NorvaCore::IsConnectedToTheInternet() { return NorvaService::Current().IsConnectedToTheInternet(); }
bool NorvaCore::OnBackPressed() { return NorvaService::Current().OnBackPressed(); }
Event<bool>& NorvaCore::PauseGameMusicEvent() { return NorvaService::Current().pauseGameMusic; }
Event<>& NorvaCore::OnNewNorvaSessionEvent() { return NorvaService::Current().newSession; }

// The path is stored before the trail is read, because ReadTrail is given no path. Both failure
// flags are cleared so that a failed write in the old directory does not count against the new
// one.
void NorvaCore::SetDataDirectory(const std::string& path) {
    NorvaStandIn& s = NorvaStandIn::Get();
    s.dataDirectory = path;
    s.analyticsWriteFailed = false;
    s.breadCrumbWriteFailed = false;
    CrashToolFiles::ReadTrail();
}

void NorvaCore::SetFontFile(const std::string& path) { NorvaStandIn::Get().fontFile = path; }
void NorvaCore::SetDialogLook(const DialogLook& look) { NorvaStandIn::Get().dialogLook = look; }
const std::string& NorvaCore::DataDirectory() { return NorvaStandIn::Get().dataDirectory; }

// ---------------------------------------------------------------------------------------------
// The stand-in's side

void NorvaStandIn::Setup() {
    // A repeated Setup returns here, so the opening notifications are queued only once.
    if (setUp) return;
    setUp = true;
    if (adMode == AdMode::Real) ModeChanged();
    // The queued lambdas read the state when they run, not now: a switch to mode none before then
    // means bannersReady is not raised.
    Post([this] { newSession.Invoke(); });
    Post([this] { consentModeReady.Invoke(remoteConsentMode); });
    Post([this] {
        if (adMode != AdMode::None && adMode != AdMode::Fail) bannersReady.Invoke();
    });
    // Unlike the banner notification, these three are raised in any mode, and a listener hears
    // false when nothing is ready.
    Post([this] { promotionReady.Invoke(IsReady(AdKind::Stand)); });
    Post([this] { rewardedReady.Invoke(IsReady(AdKind::Rewarded)); });
    Post([this] { interstitialReady.Invoke(IsReady(AdKind::Interstitial)); });
}

// One press reaches one screen, the ad first; false leaves the key to the caller.
bool NorvaStandIn::OnBackPressed() {
    if (AdOnScreen()) {
        CloseAd(true);  // an ad that may not close yet still takes the key
        return true;
    }
    if (privacyDialog.open) {
        ClosePrivacyDialog();
        return true;
    }
    if (rateUsDialog.open) {
        RateUsLater();
        return true;
    }
    if (bannerModalView) {
        CloseBannerModal();
        return true;
    }
    return false;
}

void NorvaStandIn::SetAdMode(AdMode mode) {
    adMode = mode;
    ModeChanged();
}

// ---------------------------------------------------------------------------------------------
// The controls of the runner and the tests

void NorvaTestHooks::SetAdMode(AdMode mode) { NorvaStandIn::Get().SetAdMode(mode); }

// An unknown text is logged and leaves the current mode as it was.
bool NorvaTestHooks::SetAdMode(const std::string& mode) {
    auto parsed = ParseAdMode(mode);
    if (!parsed) {
        engine::Debug::LogError("Norva:: unknown ad mode \"" + mode + "\": use ready, none, fail or real");
        return false;
    }
    SetAdMode(*parsed);
    return true;
}

AdMode NorvaTestHooks::GetAdMode() { return NorvaStandIn::Get().adMode; }

// The match is exact and case-sensitive: "real" is accepted, "Real" gives nullopt.
std::optional<AdMode> NorvaTestHooks::ParseAdMode(const std::string& mode) {
    if (mode == "ready") return AdMode::Ready;
    if (mode == "none") return AdMode::None;
    if (mode == "fail") return AdMode::Fail;
    if (mode == "real") return AdMode::Real;
    return std::nullopt;
}

const char* NorvaTestHooks::AdModeName(AdMode mode) {
    switch (mode) {
        case AdMode::Ready: return "ready";
        case AdMode::None: return "none";
        case AdMode::Fail: return "fail";
        case AdMode::Real: return "real";
    }
    // Reached only by a value outside the enum, such as a bad cast.
    return "ready";
}

void NorvaTestHooks::SetOnline(bool online) { NorvaStandIn::Get().online = online; }
bool NorvaTestHooks::IsSetUp() { return NorvaStandIn::Get().setUp; }
const std::vector<AdRequest>& NorvaTestHooks::AdRequests() { return NorvaStandIn::Get().requests; }
// A Stand on screen does not count as an ad here, although AdOnScreen also has to hold.
bool NorvaTestHooks::IsAdShown() {
    NorvaStandIn& s = NorvaStandIn::Get();
    return s.AdOnScreen() && !s.StandOnScreen();
}
bool NorvaTestHooks::CloseAd() { return NorvaStandIn::Get().CloseAd(true); }

}  // namespace norva
