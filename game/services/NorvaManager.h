// The one door from the game to the publisher's services: rewarded and interstitial videos, the
// banner, cross-promotion, rate-us, privacy consent and the age gate, crash breadcrumbs and
// attribution events. Game layer. Lives on an object of the first scene, survives every load; a
// later copy removes itself. Every operation writes a "Nv_DEBUG:: NorvaManager:: " debug line.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include "engine/app/Log.h"
#include "engine/core/Behaviour.h"
#include "publisher/AnalyticsTypes.h"
#include "publisher/NorvaEvent.h"
#include "publisher/NorvaPrivacySettings.h"

class NorvaManager : public engine::Behaviour {
public:
    static NorvaManager* Instance;

    norva::Event<bool> OnGDPRConsentFormReadyEvent;  // true: a consent form is to be offered
    norva::Event<bool> OnPauseGameMusic;             // true: silence the game now; false: give it back
    norva::Event<> OnMoreAppsReadyEvent;
    norva::Event<> OnRVReadyEvent;

    NorvaManager();

    void Setup();
    bool IsConnectedToTheInternet();
    bool OnBackPressed();
    bool ShowBanners();
    bool HideBanners();
    bool ShowMoreApps(std::function<void()> onComplete);
    bool IsMoreAppsReady();
    void LogAppsFlyerEvent(const std::string& eventName, const norva::AnalyticsParams& eventParams);
    void ShowRateUsPopup();
    void ClickRateUsButton();
    void ShowPrivacySettings(std::function<void()> PrivacySettingsClosedAction = {});
    bool ShouldShowPrivacySettings();
    void ShowPrivacyPolicy();
    void ShowTermsOfUse();
    void SetPrivacyConsent(bool gaveConsent);
    bool ArePersonalizedAdsAccepted();
    void ForgetUser();
    bool ShouldShowAgeGate();
    void SetAge(int age);
    bool IsRewardAdReady();
    // onComplete(shouldReward) is called once when the publisher answers; grant only on true.
    bool ShowRewardingAd(const std::string& location, std::function<void(bool)> onComplete);
    // onContinueAction (may be empty) is called once when the interstitial is over or not shown.
    bool ShowInterstitialAd(const std::string& location, std::function<void()> onContinueAction = {});
    void AddBreadCrumb(const std::string& log);

    // The publisher's notifications, as the facade handles them.
    void NorvaCore_PauseGameMusicEvent(bool pauseMusic);
    void NorvaCore_OnNewNorvaSessionEvent();
    void NorvaBanners_OnBannersReadyEvent();
    void NorvaBanners_OnStatusChangeEvent(int height);
    void NorvaBanners_OnBannersModalViewShownEvent();
    void NorvaBanners_OnBannersModalViewClosedEvent();
    void NorvaPromotion_ReadyEvent(bool isMoreAppsReady);
    void NorvaRewardedAds_ReadyEvent(bool isRVReady);
    void NorvaInterstitials_ReadyEvent(bool isInterReady);
    void NorvaPrivacySettings_OnRemoteConsentModeReadyEvent(norva::NorvaPrivacySettings::ConsentFormType consentFormType);
    void OnApplicationLowMemory();
    void HandleException(const std::string& exception, const std::string& stackTrace, engine::LogType type);

    void Awake() override;
    void Start() override;
    // The phone's back key: it closes the publisher's ad or dialog on screen first, and only when
    // none took it does the game itself quit.
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    static constexpr const char* kPrefix = "Nv_DEBUG:: NorvaManager:: ";
    static constexpr const char* kBreadCrumbPrefix = "Norva_Breadcrumb:: ";
    static constexpr const char* kFontFile = "fonts/DejaVuSans.ttf";  // of the publisher's screens

private:
    struct RewardedRequest;
    struct InterstitialRequest;

    void SubscribeToNorvaEvents();
    void UnsubscribeNorvaEvents();
    static void DebugLine(const std::string& text);

    std::string PrivacyPolicyLink;
    std::string TermsOfUseLink;
    bool shoulHandlePauseGameMusic = false;

    bool registered = false;  // this is the facade that became Instance
    int subscriptions[12] = {};
};
