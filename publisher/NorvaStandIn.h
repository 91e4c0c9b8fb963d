// The publisher stand-in: the NorvaService of this machine, for one engine. Its settings, the ad
// inventory and the ad on screen, the dialogs, and a frame hook that runs the clock of it all in
// real time. Publisher layer, internal to publisher/*.cpp; the game uses the Norva* classes, the
// runner and the tests its controls in NorvaTestHooks.h.
// Nothing here outlives its engine: at engine shutdown pending callbacks are dropped, not called.
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "publisher/NorvaAppsFlyer.h"
#include "publisher/NorvaCore.h"
#include "publisher/NorvaTestHooks.h"
#include "publisher/NorvaPrivacySettings.h"
#include "publisher/NorvaService.h"

namespace norva {

class NorvaStandIn : public NorvaService {
public:
    enum class AdKind { Rewarded, Interstitial, Stand };

    static NorvaStandIn& Get();  // of the current engine, made on first use
    explicit NorvaStandIn(engine::Engine& engine);
    ~NorvaStandIn() override;

    // Settings.
    std::string dataDirectory;
    AdMode adMode = AdMode::Ready;
    bool online = true;
    bool setUp = false;
    std::string storeAddress;
    std::string fontFile;
    NorvaCore::DialogLook dialogLook;
    NorvaPrivacySettings::ConsentFormType remoteConsentMode = NorvaPrivacySettings::ConsentFormType::ANY;
    bool ccpa = false;

    // The service (NorvaService): each in the file of its publisher class (NorvaCore.cpp, ...).
    void Setup() override;
    bool IsConnectedToTheInternet() override { return online; }
    bool OnBackPressed() override;
    bool IsRewardedReady() override { return IsReady(AdKind::Rewarded); }
    bool ShowRewarded(const std::string& location, std::function<void(bool)> done) override;
    bool IsInterstitialReady() override { return IsReady(AdKind::Interstitial); }
    bool ShowInterstitial(const std::string& location, std::function<void()> done) override;
    bool IsMoreAppsReady() override { return IsReady(AdKind::Stand); }
    bool ShowMoreApps(const std::string& location, std::function<void()> done) override;
    bool ShowBanner() override;
    bool HideBanner() override;
    void RateUsPopup() override;
    void RateUsButton() override;
    void SetConsent(NorvaPrivacySettings::ConsentType consent) override;
    NorvaPrivacySettings::ConsentType Consent() override;
    void ForgetUser() override;
    bool ShouldShowAgeGate() override { return !Age().has_value(); }
    void SetAge(int age) override;
    bool IsCcpaJurisdiction() override { return ccpa; }
    void ShowPrivacySettings(std::function<void()> closed) override;
    void AddBreadCrumb(const std::string& breadCrumb) override;
    void LogAttributionEvent(const std::string& eventName, const AnalyticsParams& eventParams) override;

    // The stand-in's own screens and answers (its buttons, and NorvaTestHooks).
    void SetAdMode(AdMode mode);
    std::optional<int> Age() const;
    void ChoosePrivacy(bool personalised);
    void ClosePrivacyDialog();
    void RateUsRate();
    void RateUsLater();
    void OpenBannerModal();
    void CloseBannerModal();

    // Runs in the next frame, as the publisher's notifications arrive after the call that caused them.
    void Post(std::function<void()> notification);

    // Ads.
    bool IsReady(AdKind kind) const;
    // done(result): once, after the ad closed, or at once when none came on screen.
    bool ShowAd(AdKind kind, const std::string& location, std::function<void(bool)> done);
    bool AdOnScreen() const { return ad.has_value(); }
    bool StandOnScreen() const { return ad && ad->kind == AdKind::Stand; }
    bool CloseAd(bool onlyIfClosable);
    void ModeChanged();
    std::vector<AdRequest> requests;

    // Banner.
    bool bannerShown = false;
    engine::Ref<engine::GameObject> bannerView;
    engine::Ref<engine::GameObject> bannerModalView;

    // Dialogs: at most one of each kind on screen.
    struct Dialog {
        engine::Ref<engine::GameObject> view;
        std::function<void()> closed;
        bool open = false;
    };
    Dialog privacyDialog;
    Dialog rateUsDialog;

    // Crash tool and attribution.
    std::deque<std::string> breadCrumbs;
    bool breadCrumbsRead = false;
    bool breadCrumbWriteFailed = false;
    std::vector<AttributionEvent> attributionEvents;
    bool analyticsWriteFailed = false;

    double Now() const;

    // Full-screen content over the game (an ad, a dialog). The first to open sends what a phone
    // sends when another screen comes to the front (focus lost, then paused) and freezes the scene;
    // the last to close sends the resume and the focus and gives the scene back.
    void Cover();
    void Uncover();
    bool covered() const { return covers > 0; }

private:
    struct Inventory {
        bool loaded = false;
        double nextAttemptAt = 0.0;
    };
    struct AdOnScreenState {
        AdKind kind;
        std::string location;
        double startedAt = 0.0;
        std::function<void(bool)> done;
        engine::Ref<engine::GameObject> view;
    };

    void Tick();
    void TickInventory(Inventory& inventory, AdKind kind);
    void ScheduleLoad(Inventory& inventory, double delaySeconds);
    void Finish(bool result);
    void RefreshView();
    double Length(AdKind kind) const;
    double CloseDelay(AdKind kind) const;
    Inventory& InventoryOf(AdKind kind);
    const Inventory& InventoryOf(AdKind kind) const;

    engine::Engine* engine;
    int hookId = 0;
    int covers = 0;
    std::vector<std::function<void()>> posted;
    Inventory rewarded;
    Inventory interstitial;
    std::optional<AdOnScreenState> ad;
};

}  // namespace norva
