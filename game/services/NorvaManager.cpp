/*
 * Connects the game to the publisher's services in both directions. Calls from the game are passed
 * on to the publisher's static classes, nearly always with a debug line; notifications come back
 * through handlers that log them and, for some, raise the facade's own events. Awake claims
 * Instance, Start subscribes, sets the publisher up and shows the banner, and OnDestroy undoes the
 * subscriptions and the claim. The registered flag marks the one object that won the claim, and
 * the lifecycle methods after Awake do nothing without it.
 */
#include "game/services/NorvaManager.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneAssets.h"
#include "game/scenes/UiBuild.h"
#include "game/services/GameSettings.h"
#include "publisher/JsonUtils.h"
#include "publisher/NorvaAppsFlyer.h"
#include "publisher/NorvaBanners.h"
#include "publisher/NorvaCore.h"
#include "publisher/NorvaCrashTool.h"
#include "publisher/NorvaInterstitials.h"
#include "publisher/NorvaPromotion.h"
#include "publisher/NorvaRateUs.h"
#include "publisher/NorvaRewardedAds.h"

using norva::NorvaPrivacySettings;

// Null until a facade's Awake has run and again after that facade is destroyed, so callers must
// expect null outside that span.
NorvaManager* NorvaManager::Instance = nullptr;

namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

// One rewarded request: what the caller asked for, kept by the handler handed to the publisher
// and gone once that handler has run.
struct NorvaManager::RewardedRequest {
    std::string location;
    // Never empty here, because ShowRewardingAd turns an empty handler away before it builds a
    // request.
    std::function<void(bool)> onComplete;
    engine::Ref<NorvaManager> facade;

    // Passes the publisher's answer on unchanged, false included, so the caller also learns that
    // no reward is due.
    void OnResultAction(bool shouldReward) const {
        DebugLine("ShowRewardingAd -> location = " + location + ", OnResultAction...");
        onComplete(shouldReward);
    }
};

// The interstitial counterpart of RewardedRequest. It carries no result, and its callback may be
// empty, so that is checked when it runs instead of when the request is made.
struct NorvaManager::InterstitialRequest {
    std::string location;
    std::function<void()> onContinueAction;
    engine::Ref<NorvaManager> facade;

    void OnContinueAction() const {
        DebugLine("ShowInterstitialAd -> location = " + location + ", OnContinueAction...");
        if (onContinueAction) onContinueAction();
    }
};

// The links are copied into members here, before Awake, and ShowPrivacyPolicy and ShowTermsOfUse
// later open these copies.
NorvaManager::NorvaManager() {
    const GameSettings& settings = GameSettings::Get();
    PrivacyPolicyLink = settings.privacyPolicyLink;
    TermsOfUseLink = settings.termsOfUseLink;
}

void NorvaManager::DebugLine(const std::string& text) { engine::Debug::Log(kPrefix + text); }

// ---------------------------------------------------------------------------------------------
// Lifecycle

void NorvaManager::Awake() {
    if (Instance != nullptr && Instance != this) {
        // The first facade keeps its place, its subscriptions and its state.
        engine::GameObject::Destroy(gameObject());
        // Leaving before registered is set keeps this copy passive: should its Start, Update or
        // OnDestroy still run, they return at once and cannot touch the first facade's
        // subscriptions or Instance.
        return;
    }
    Instance = this;
    registered = true;
    gameObject()->DontDestroyOnLoad();
    // The store address, font and dialog look are handed over in Awake, so they are in place
    // before Start calls Setup.
    norva::NorvaRateUs::SetStoreAddress(GameSettings::Get().storeLink);
    norva::NorvaCore::SetFontFile(gamescenes::ContentPath(kFontFile));
    // The rate-us dialog opens over the game: drawn in the game's own panel style.
    norva::NorvaCore::SetDialogLook({gamescenes::SharedSprite("art/ui/popup_frame.png"),
                                     gamescenes::SharedSprite("art/ui/button_wide.png"),
                                     gamescenes::ContentPath("fonts/DejaVuSans-Bold.ttf"), gamescenes::kInk,
                                     gamescenes::kButtonInk});
    DebugLine("Awake -> registered as Instance, survives scene loads");
}

void NorvaManager::Start() {
    if (!registered) return;
    DebugLine("Start");
    // Subscribing comes before Setup and ShowBanners, so a notification raised during either call
    // already finds its handler.
    SubscribeToNorvaEvents();
    Setup();
    ShowBanners();
}

void NorvaManager::Update() {
    // The registered test comes first, so a copy waiting to be destroyed does not react to the
    // same key press and quit the game.
    if (!registered || !engine::Input::GetKeyDown("escape")) return;
    if (!OnBackPressed()) engine::Application::Quit();
}

void NorvaManager::OnDisable() {
    if (registered) DebugLine("OnDisable");
}

void NorvaManager::OnDestroy() {
    if (!registered) return;
    DebugLine("OnDestroy");
    // The handlers capture this object's bare pointer, so they must be removed before it is gone;
    // a later notification would otherwise call into a destroyed facade.
    UnsubscribeNorvaEvents();
    // Instance is cleared only if it still points here, so another facade's claim is never wiped.
    if (Instance == this) Instance = nullptr;
    // With the flag down, a repeated OnDestroy or a late lifecycle call does nothing.
    registered = false;
}

void NorvaManager::OnApplicationFocus(bool hasFocus) {
    if (registered) DebugLine(std::string("OnApplicationFocus -> hasFocus = ") + TrueFalse(hasFocus));
}

void NorvaManager::OnApplicationPause(bool paused) {
    if (registered) DebugLine(std::string("OnApplicationPause -> pauseStatus = ") + TrueFalse(paused));
}

void NorvaManager::OnApplicationQuit() {
    if (registered) DebugLine("OnApplicationQuit");
}

void NorvaManager::SubscribeToNorvaEvents() {
    // The first id stands for the whole set: nonzero means all twelve are subscribed, so a second
    // call cannot register the handlers twice. This holds as long as the twelve are added and
    // removed together.
    if (subscriptions[0] != 0) return;
    DebugLine("SubscribeToNorvaEvents");
    // Each slot belongs to one event, and UnsubscribeNorvaEvents removes by the same index. A new
    // subscription needs its own slot, a matching removal and room in the array.
    subscriptions[0] = norva::NorvaCore::PauseGameMusicEvent().Add([this](bool p) { NorvaCore_PauseGameMusicEvent(p); });
    subscriptions[1] = norva::NorvaCore::OnNewNorvaSessionEvent().Add([this] { NorvaCore_OnNewNorvaSessionEvent(); });
    subscriptions[2] = norva::NorvaBanners::OnBannersReadyEvent().Add([this] { NorvaBanners_OnBannersReadyEvent(); });
    subscriptions[3] = norva::NorvaBanners::OnStatusChangeEvent().Add([this](int h) { NorvaBanners_OnStatusChangeEvent(h); });
    subscriptions[4] = norva::NorvaBanners::OnBannersModalViewShownEvent().Add(
        [this] { NorvaBanners_OnBannersModalViewShownEvent(); });
    subscriptions[5] = norva::NorvaBanners::OnBannersModalViewClosedEvent().Add(
        [this] { NorvaBanners_OnBannersModalViewClosedEvent(); });
    subscriptions[6] = norva::NorvaPromotion::ReadyEvent().Add([this](bool r) { NorvaPromotion_ReadyEvent(r); });
    subscriptions[7] = norva::NorvaRewardedAds::ReadyEvent().Add([this](bool r) { NorvaRewardedAds_ReadyEvent(r); });
    subscriptions[8] = norva::NorvaInterstitials::ReadyEvent().Add([this](bool r) { NorvaInterstitials_ReadyEvent(r); });
    subscriptions[9] = NorvaPrivacySettings::OnRemoteConsentModeReadyEvent().Add(
        [this](NorvaPrivacySettings::ConsentFormType t) { NorvaPrivacySettings_OnRemoteConsentModeReadyEvent(t); });
    subscriptions[10] = engine::Application::AddLowMemoryListener([this] { OnApplicationLowMemory(); });
    // The last slot listens to the game's own log, not to the publisher. From here on the facade's
    // debug lines also pass through HandleException.
    subscriptions[11] = engine::Engine::Current().log.AddListener(
        [this](const std::string& message, const std::string& stackTrace, engine::LogType type) {
            HandleException(message, stackTrace, type);
        });
}

void NorvaManager::UnsubscribeNorvaEvents() {
    // Nothing was subscribed, for example when the object is destroyed before its Start, so there
    // is nothing to remove.
    if (subscriptions[0] == 0) return;
    DebugLine("UnsubscribeNorvaEvents");
    norva::NorvaCore::PauseGameMusicEvent().Remove(subscriptions[0]);
    norva::NorvaCore::OnNewNorvaSessionEvent().Remove(subscriptions[1]);
    norva::NorvaBanners::OnBannersReadyEvent().Remove(subscriptions[2]);
    norva::NorvaBanners::OnStatusChangeEvent().Remove(subscriptions[3]);
    norva::NorvaBanners::OnBannersModalViewShownEvent().Remove(subscriptions[4]);
    norva::NorvaBanners::OnBannersModalViewClosedEvent().Remove(subscriptions[5]);
    norva::NorvaPromotion::ReadyEvent().Remove(subscriptions[6]);
    norva::NorvaRewardedAds::ReadyEvent().Remove(subscriptions[7]);
    norva::NorvaInterstitials::ReadyEvent().Remove(subscriptions[8]);
    NorvaPrivacySettings::OnRemoteConsentModeReadyEvent().Remove(subscriptions[9]);
    // The last two ids come from the engine, so they go back through its own removal calls, not
    // through a publisher event.
    engine::Application::RemoveLowMemoryListener(subscriptions[10]);
    engine::Engine::Current().log.RemoveListener(subscriptions[11]);
    // Zeroing the ids marks the set as free, so SubscribeToNorvaEvents would work again.
    for (int& id : subscriptions) id = 0;
}

// ---------------------------------------------------------------------------------------------
// Operations

void NorvaManager::Setup() {
    DebugLine("Setup");
    norva::NorvaCore::Setup();
}

bool NorvaManager::IsConnectedToTheInternet() {
    const bool connected = norva::NorvaCore::IsConnectedToTheInternet();
    DebugLine(std::string("IsConnectedToTheInternet = ") + TrueFalse(connected));
    return connected;
}

bool NorvaManager::OnBackPressed() {
    // True means the publisher used the key press. Update quits the game on false, so this answer
    // must not be inverted or dropped.
    const bool handled = norva::NorvaCore::OnBackPressed();
    DebugLine(std::string("OnBackPressed = ") + TrueFalse(handled));
    return handled;
}

bool NorvaManager::ShowBanners() {
    // The result tells the caller whether the publisher accepted the request; Start ignores it, so
    // a refused banner does not hold up the launch.
    const bool isSuccess = norva::NorvaBanners::Show();
    DebugLine(std::string("ShowBanners -> isSuccess = ") + TrueFalse(isSuccess));
    return isSuccess;
}

bool NorvaManager::HideBanners() {
    const bool isSuccess = norva::NorvaBanners::Hide();
    DebugLine(std::string("HideBanner -> isSuccess = ") + TrueFalse(isSuccess));
    return isSuccess;
}

bool NorvaManager::ShowMoreApps(std::function<void()> onComplete) {
    // The callback is moved to the publisher and is empty here afterwards. The location is always
    // "stand", in the call and in the debug line.
    const bool isShown = norva::NorvaPromotion::ShowStand("stand", std::move(onComplete));
    DebugLine(std::string("ShowMoreApps -> location = stand, isShown = ") + TrueFalse(isShown));
    return isShown;
}

bool NorvaManager::IsMoreAppsReady() {
    const bool ready = norva::NorvaPromotion::IsReady();
    DebugLine(std::string("IsMoreAppsReady = ") + TrueFalse(ready));
    return ready;
}

void NorvaManager::LogAppsFlyerEvent(const std::string& eventName, const norva::AnalyticsParams& eventParams) {
    // The JSON text is made for the debug line only; the event itself is sent with the original
    // parameters.
    DebugLine("LogAppsFlyerEvent -> eventName = " + eventName +
              ", eventParams = " + norva::JsonUtils::ToJsonString(eventParams));
    norva::NorvaAppsFlyer::LogEvent(eventName, eventParams);
}

void NorvaManager::ShowRateUsPopup() {
    DebugLine("ShowRateUsPopup");
    norva::NorvaRateUs::Popup();
}

void NorvaManager::ClickRateUsButton() {
    DebugLine("ClickRateUsButton");
    norva::NorvaRateUs::Button();
}

void NorvaManager::ShowPrivacySettings(std::function<void()> PrivacySettingsClosedAction) {
    DebugLine("ShowPrivacySettings");
    NorvaPrivacySettings::ShowPrivacySettings(std::move(PrivacySettingsClosedAction));
}

bool NorvaManager::ShouldShowPrivacySettings() {
    using Consent = NorvaPrivacySettings::ConsentType;
    // The stored consent alone decides. NPA and PA, the two values SetPrivacyConsent writes, give
    // true, and any other value gives false.
    const Consent consent = NorvaPrivacySettings::CustomConsentGetConsent();
    DebugLine(std::string("ShouldShowPrivacySettings -> currentConsent = ") + norva::ConsentTypeName(consent));
    // Asked and written for the publisher's records; it takes no part in the answer.
    DebugLine(std::string("ShouldShowPrivacySettings -> IsCCPAJurisdiction: ") +
              TrueFalse(NorvaPrivacySettings::IsCcpaJurisdiction()));
    if (consent == Consent::NPA || consent == Consent::PA) {
        DebugLine("ShouldShowPrivacySettings -> return TRUE");
        return true;
    }
    DebugLine("ShouldShowPrivacySettings -> return FALSE");
    return false;
}

void NorvaManager::ShowPrivacyPolicy() {
    DebugLine("ShowPrivacyPolicy -> URL = " + PrivacyPolicyLink);
    engine::Application::OpenURL(PrivacyPolicyLink);
}

void NorvaManager::ShowTermsOfUse() {
    DebugLine("ShowTermsOfUse -> URL = " + TermsOfUseLink);
    engine::Application::OpenURL(TermsOfUseLink);
}

void NorvaManager::SetPrivacyConsent(bool gaveConsent) {
    DebugLine(std::string("SetPrivacyConsent -> gaveConsent = ") + TrueFalse(gaveConsent));
    // Both answers are stored as a choice: true becomes PA and false becomes NPA. After a refusal
    // ArePersonalizedAdsAccepted therefore reads false, while ShouldShowPrivacySettings still
    // reads true.
    NorvaPrivacySettings::CustomConsentSetConsent(gaveConsent ? NorvaPrivacySettings::ConsentType::PA
                                                              : NorvaPrivacySettings::ConsentType::NPA);
}

bool NorvaManager::ArePersonalizedAdsAccepted() {
    // Only PA counts as accepted, so a consent that was never given reads the same as a refusal.
    const bool accepted = NorvaPrivacySettings::CustomConsentGetConsent() == NorvaPrivacySettings::ConsentType::PA;
    DebugLine(std::string("ArePersonalizedAdsAccepted = ") + TrueFalse(accepted));
    return accepted;
}

void NorvaManager::ForgetUser() {
    DebugLine("ForgetUser");
    NorvaPrivacySettings::ForgetUser();
}

bool NorvaManager::ShouldShowAgeGate() {
    const bool show = NorvaPrivacySettings::ShouldShowAgeGate();
    DebugLine(std::string("ShouldShowAgeGate = ") + TrueFalse(show));
    return show;
}

void NorvaManager::SetAge(int age) {
    DebugLine("SetAge -> age = " + std::to_string(age));
    NorvaPrivacySettings::SetAge(age);
}

bool NorvaManager::IsRewardAdReady() {
    const bool ready = norva::NorvaRewardedAds::IsReady();
    DebugLine(std::string("IsRewardAdReady = ") + TrueFalse(ready));
    return ready;
}

bool NorvaManager::ShowRewardingAd(const std::string& location, std::function<void(bool)> onComplete) {
    // The refusal returns false without asking the publisher, and no callback follows.
    if (!onComplete) {
        // Without a result handler a watched video could never be rewarded: refuse before the
        // player sits through it.
        engine::Debug::LogError(kPrefix + ("ShowRewardingAd -> location = " + location +
                                           ": no result handler was given, so no video is shown"));
        return false;
    }
    // The handler given to the publisher holds the request through a shared pointer, so the
    // request outlives this call and any copies of the handler share it. The caller's onComplete
    // has been moved into it and must not be used below.
    auto request = std::make_shared<RewardedRequest>(RewardedRequest{location, std::move(onComplete), this});
    const bool isShown =
        norva::NorvaRewardedAds::Show(location, [request](bool shouldReward) { request->OnResultAction(shouldReward); });
    DebugLine("ShowRewardingAd -> location = " + location + ", isShown = " + TrueFalse(isShown));
    // This says whether the video was shown, not whether it was earned. The reward decision
    // arrives separately through OnResultAction, so a caller must not grant anything on this
    // value.
    return isShown;
}

bool NorvaManager::ShowInterstitialAd(const std::string& location, std::function<void()> onContinueAction) {
    // Unlike a rewarded video, an empty callback is accepted here, since there is no reward to
    // lose; the request checks it before calling.
    auto request = std::make_shared<InterstitialRequest>(InterstitialRequest{location, std::move(onContinueAction), this});
    // The game continues from the callback, not from the returned value, which only reports
    // whether an advert was shown.
    const bool isShown = norva::NorvaInterstitials::Show(location, [request] { request->OnContinueAction(); });
    DebugLine("ShowInterstitialAd -> location = " + location + ", isShown = " + TrueFalse(isShown));
    return isShown;
}

// Writes no debug line of its own. HandleException calls this while a log line is being delivered,
// and logging here would enter that listener again.
void NorvaManager::AddBreadCrumb(const std::string& log) { norva::NorvaCrashTool::AddBreadCrumb(kBreadCrumbPrefix + log); }

// ---------------------------------------------------------------------------------------------
// The publisher's notifications

void NorvaManager::NorvaCore_PauseGameMusicEvent(bool pauseMusic) {
    DebugLine(std::string("NorvaCore_PauseGameMusicEvent -> pauseMusic = ") + TrueFalse(pauseMusic));
    if (pauseMusic) {
        // Remembers that a pause was passed on, so that exactly the matching release is passed on
        // too. For the calls false, true, false, false the game hears only true, then false: the
        // first false has no pause before it and the last finds the flag already cleared.
        shoulHandlePauseGameMusic = true;
        DebugLine("NorvaCore_PauseGameMusicEvent -> trigger event with TRUE");
        OnPauseGameMusic.Invoke(true);
    } else if (shoulHandlePauseGameMusic) {
        DebugLine("NorvaCore_PauseGameMusicEvent -> trigger event with FALSE");
        OnPauseGameMusic.Invoke(false);
        shoulHandlePauseGameMusic = false;
    }
}

void NorvaManager::NorvaCore_OnNewNorvaSessionEvent() { DebugLine("NorvaCore_OnNewNorvaSessionEvent"); }
void NorvaManager::NorvaBanners_OnBannersReadyEvent() { DebugLine("NorvaBanners_OnBannersReadyEvent"); }

void NorvaManager::NorvaBanners_OnStatusChangeEvent(int height) {
    // A height of 1 or more counts as shown, 0 or less as hidden. The height is used for the debug
    // line only; the game gets no event from it.
    DebugLine(height >= 1 ? "NorvaBanners_OnStatusChangeEvent -> Banner Shown"
                          : "NorvaBanners_OnStatusChangeEvent -> Banner Hidden");
}

void NorvaManager::NorvaBanners_OnBannersModalViewShownEvent() { DebugLine("NorvaBanners_OnBannersModalViewShownEvent"); }
void NorvaManager::NorvaBanners_OnBannersModalViewClosedEvent() { DebugLine("NorvaBanners_OnBannersModalViewClosedEvent"); }

void NorvaManager::NorvaPromotion_ReadyEvent(bool isMoreAppsReady) {
    DebugLine(std::string("NorvaPromotion_ReadyEvent -> isMoreAppsReady = ") + TrueFalse(isMoreAppsReady));
    // Only readiness is passed on. When the stand stops being ready the game hears nothing, so it
    // should ask IsMoreAppsReady before relying on an earlier event.
    if (isMoreAppsReady) OnMoreAppsReadyEvent.Invoke();
}

void NorvaManager::NorvaRewardedAds_ReadyEvent(bool isRVReady) {
    DebugLine(std::string("NorvaRewardedAds_ReadyEvent -> isRVReady = ") + TrueFalse(isRVReady));
    // As with the stand, a change to not ready is only logged; IsRewardAdReady gives the current
    // state.
    if (isRVReady) OnRVReadyEvent.Invoke();
}

void NorvaManager::NorvaInterstitials_ReadyEvent(bool isInterReady) {
    // Interstitial readiness ends in the log, since the facade has no event for it.
    DebugLine(std::string("NorvaInterstitials_ReadyEvent -> isInterReady = ") + TrueFalse(isInterReady));
}

void NorvaManager::NorvaPrivacySettings_OnRemoteConsentModeReadyEvent(
    NorvaPrivacySettings::ConsentFormType consentFormType) {
    DebugLine(std::string("OnRemoteConsentModeReadyEvent -> consentFormType = ") +
              norva::ConsentFormTypeName(consentFormType));
    DebugLine(std::string("OnRemoteConsentModeReadyEvent -> IsCCPAJurisdiction: ") +
              TrueFalse(NorvaPrivacySettings::IsCcpaJurisdiction()));
    // The event is raised for every form type, with false for NONE, so a subscriber also learns
    // that no form is to be offered.
    OnGDPRConsentFormReadyEvent.Invoke(consentFormType != NorvaPrivacySettings::ConsentFormType::NONE);
}

void NorvaManager::OnApplicationLowMemory() {
    DebugLine("OnApplicationLowMemory...");
    // The breadcrumb puts the memory warning into the crash tool's records as well as the debug
    // log.
    AddBreadCrumb("OnApplicationLowMemory...");
}

void NorvaManager::HandleException(const std::string& exception, const std::string& stackTrace, engine::LogType type) {
    // Every log line passes here, this facade's own included; only exceptions become breadcrumbs,
    // and nothing is written to the log, so the hook never feeds itself.
    if (type != engine::LogType::Exception) return;
    // Message, stack trace and type go into one breadcrumb, so they stay together in the crash
    // tool.
    AddBreadCrumb("HandleException:: Exception = " + exception + ", stackTrace = " + stackTrace +
                  ", type = " + engine::LogTypeName(type));
}
