#include "publisher/NorvaCore.h"
#include "engine/app/Log.h"
#include "publisher/NorvaBanners.h"
#include "publisher/NorvaCrashTool.h"
#include "publisher/NorvaPrivacySettings.h"
#include "publisher/NorvaRateUs.h"
#include "publisher/NorvaStandIn.h"

namespace norva {

namespace CrashToolFiles {
void ReadTrail();  // NorvaCrashTool.cpp
}

void NorvaCore::Setup() {
    NorvaStandIn& s = NorvaStandIn::Get();
    if (s.setUp) return;
    s.setUp = true;
    if (s.adMode == AdMode::Real) s.ModeChanged();
    using Kind = NorvaStandIn::AdKind;
    s.Post([&s] { s.newSession.Invoke(); });
    s.Post([&s] { s.consentModeReady.Invoke(s.remoteConsentMode); });
    s.Post([&s] {
        if (s.adMode != AdMode::None && s.adMode != AdMode::Fail) s.bannersReady.Invoke();
    });
    s.Post([&s] { s.promotionReady.Invoke(s.IsReady(Kind::Stand)); });
    s.Post([&s] { s.rewardedReady.Invoke(s.IsReady(Kind::Rewarded)); });
    s.Post([&s] { s.interstitialReady.Invoke(s.IsReady(Kind::Interstitial)); });
}

bool NorvaCore::IsSetUp() { return NorvaStandIn::Get().setUp; }
bool NorvaCore::IsConnectedToTheInternet() { return NorvaStandIn::Get().online; }
void NorvaCore::SetOnline(bool online) { NorvaStandIn::Get().online = online; }

bool NorvaCore::OnBackPressed() {
    NorvaStandIn& s = NorvaStandIn::Get();
    if (s.AdOnScreen()) {
        s.CloseAd(true);  // an ad that may not close yet still takes the key
        return true;
    }
    if (s.privacyDialog.open) {
        NorvaPrivacySettings::CloseDialog();
        return true;
    }
    if (s.rateUsDialog.open) {
        NorvaRateUs::Later();
        return true;
    }
    if (s.bannerModalView) {
        NorvaBanners::CloseModalView();
        return true;
    }
    return false;
}

Event<bool>& NorvaCore::PauseGameMusicEvent() { return NorvaStandIn::Get().pauseGameMusic; }
Event<>& NorvaCore::OnNewNorvaSessionEvent() { return NorvaStandIn::Get().newSession; }

void NorvaCore::SetDataDirectory(const std::string& path) {
    NorvaStandIn& s = NorvaStandIn::Get();
    s.dataDirectory = path;
    s.analyticsWriteFailed = false;
    s.breadCrumbWriteFailed = false;
    CrashToolFiles::ReadTrail();
}

void NorvaCore::SetFontFile(const std::string& path) { NorvaStandIn::Get().fontFile = path; }

const std::string& NorvaCore::DataDirectory() { return NorvaStandIn::Get().dataDirectory; }

void NorvaCore::SetAdMode(AdMode mode) {
    NorvaStandIn& s = NorvaStandIn::Get();
    s.adMode = mode;
    s.ModeChanged();
}

bool NorvaCore::SetAdMode(const std::string& mode) {
    auto parsed = ParseAdMode(mode);
    if (!parsed) {
        engine::Debug::LogError("Norva:: unknown ad mode \"" + mode + "\": use ready, none, fail or real");
        return false;
    }
    SetAdMode(*parsed);
    return true;
}

AdMode NorvaCore::GetAdMode() { return NorvaStandIn::Get().adMode; }

std::optional<AdMode> NorvaCore::ParseAdMode(const std::string& mode) {
    if (mode == "ready") return AdMode::Ready;
    if (mode == "none") return AdMode::None;
    if (mode == "fail") return AdMode::Fail;
    if (mode == "real") return AdMode::Real;
    return std::nullopt;
}

const char* NorvaCore::AdModeName(AdMode mode) {
    switch (mode) {
        case AdMode::Ready: return "ready";
        case AdMode::None: return "none";
        case AdMode::Fail: return "fail";
        case AdMode::Real: return "real";
    }
    return "ready";
}

const std::vector<AdRequest>& NorvaCore::AdRequests() { return NorvaStandIn::Get().requests; }
bool NorvaCore::IsAdShown() {
    NorvaStandIn& s = NorvaStandIn::Get();
    return s.AdOnScreen() && !s.StandOnScreen();
}
bool NorvaCore::CloseAd() { return NorvaStandIn::Get().CloseAd(true); }

}  // namespace norva
