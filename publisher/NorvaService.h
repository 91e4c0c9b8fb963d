// The publisher's service layer as the game reaches it: one abstract service that a real SDK
// adapter implements (ads, banner, cross-promotion, rate-us, consent and age gate, crash
// breadcrumbs, attribution, and their notifications). Publisher layer. The static Norva* classes
// the facade calls go through the current engine's service; with none attached, the stand-in
// (NorvaStandIn) serves. Its controls for scripts and tests are in NorvaTestHooks.h, not here.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include "engine/core/Engine.h"
#include "publisher/AnalyticsTypes.h"
#include "publisher/NorvaEvent.h"
#include "publisher/NorvaPrivacySettings.h"

namespace norva {

class NorvaService : public engine::Engine::ServiceBase {
public:
    // The current engine's service: the one attached, else the stand-in (made on first use).
    static NorvaService& Current();
    // Attaches the SDK adapter to the current engine, before the first publisher call (the app
    // does it at start-up); it serves from then on.
    static void Attach(std::unique_ptr<NorvaService> service);

    // Start-up, connectivity and the back key (true when the publisher's screen took the key).
    virtual void Setup() = 0;
    virtual bool IsConnectedToTheInternet() = 0;
    virtual bool OnBackPressed() = 0;

    // Full-screen ads. done(result) is called once: after the ad closed, or at once when none came
    // on screen; for a rewarded video, result is true exactly when the reward was earned.
    virtual bool IsRewardedReady() = 0;
    virtual bool ShowRewarded(const std::string& location, std::function<void(bool)> done) = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual bool ShowInterstitial(const std::string& location, std::function<void()> done) = 0;
    virtual bool IsMoreAppsReady() = 0;
    virtual bool ShowMoreApps(const std::string& location, std::function<void()> done) = 0;

    virtual bool ShowBanner() = 0;
    virtual bool HideBanner() = 0;

    virtual void RateUsPopup() = 0;
    virtual void RateUsButton() = 0;

    virtual void SetConsent(NorvaPrivacySettings::ConsentType consent) = 0;
    virtual NorvaPrivacySettings::ConsentType Consent() = 0;
    virtual void ForgetUser() = 0;
    virtual bool ShouldShowAgeGate() = 0;
    virtual void SetAge(int age) = 0;
    virtual bool IsCcpaJurisdiction() = 0;
    virtual void ShowPrivacySettings(std::function<void()> closed) = 0;

    virtual void AddBreadCrumb(const std::string& breadCrumb) = 0;
    virtual void LogAttributionEvent(const std::string& eventName, const AnalyticsParams& eventParams) = 0;

    // Notifications, raised on the main thread.
    Event<bool> pauseGameMusic;  // true before full-screen content that needs the game silent
    Event<> newSession;
    Event<> bannersReady;
    Event<int> bannerStatus;  // the banner's height, 0 when hidden
    Event<> bannerModalShown;
    Event<> bannerModalClosed;
    Event<bool> promotionReady;
    Event<bool> rewardedReady;
    Event<bool> interstitialReady;
    Event<NorvaPrivacySettings::ConsentFormType> consentModeReady;
};

}  // namespace norva
