// The publisher stand-in's controls, for the headless runner and the tests only: what the ad
// networks answer, the requests made, the ad on screen and its close button, the dialogs' buttons
// and the stand-in's remote settings, and what the crash tool and attribution service were given.
// Publisher layer. Game code never includes this: a real SDK adapter has none of it.
#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>
#include "publisher/NorvaPrivacySettings.h"

namespace norva {

// How the ad stand-in answers: ready (every ad fills), none (nothing ready), fail (ready, but
// showing fails), real (ads load over a few seconds and fill only sometimes, by the seeded random).
enum class AdMode { Ready, None, Fail, Real };

struct AdRequest {
    std::string kind;      // "rewarded" or "interstitial"
    std::string location;  // the placement the game passed
    bool shown = false;    // whether the ad came on screen
};

struct AttributionEvent;

class NorvaTestHooks {
public:
    // Ads.
    static void SetAdMode(AdMode mode);
    // "ready", "none", "fail" or "real"; anything else is refused with a message and false.
    static bool SetAdMode(const std::string& mode);
    static AdMode GetAdMode();
    static std::optional<AdMode> ParseAdMode(const std::string& mode);
    static const char* AdModeName(AdMode mode);
    static void SetOnline(bool online);
    static bool IsSetUp();
    // Every ad request of this run, in order.
    static const std::vector<AdRequest>& AdRequests();
    // Whether a rewarded video or interstitial is on screen now.
    static bool IsAdShown();
    // The ad's close button: a rewarded video closed before its end answers false; an
    // interstitial closes only once its close delay has passed. True when the ad closed.
    static bool CloseAd();
    static bool IsStandShown();
    static void CloseStand();

    // The banner and its "about this ad" view (opened by tapping the banner).
    static bool IsBannerShown();
    static void OpenBannerModal();
    static void CloseBannerModal();

    // The rate-us prompt's buttons.
    static bool IsRateUsShown();
    static void RateUsRate();
    static void RateUsLater();

    // The privacy dialog's buttons, the stored age, and what the remote configuration answers.
    static bool IsPrivacyDialogShown();
    static void ChoosePrivacy(bool personalised);
    static void ClosePrivacyDialog();
    static std::optional<int> Age();
    static void SetRemoteConsentMode(NorvaPrivacySettings::ConsentFormType formType);
    static NorvaPrivacySettings::ConsentFormType RemoteConsentMode();
    static void SetCcpaJurisdiction(bool isCcpa);

    // What the crash tool holds (newest last, an earlier run's first) and the attribution events.
    static const std::deque<std::string>& BreadCrumbs();
    static const std::vector<AttributionEvent>& AttributionEvents();
};

}  // namespace norva
