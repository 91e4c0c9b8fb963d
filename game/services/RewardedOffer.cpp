/*
 * Turns a press into at most one result. Ask raises the shared flag before calling the facade; the
 * callback lowers it before reporting, so onResult may itself ask again. The callback holds the
 * flag and a reference to the owner instead of this offer, so it can run after the offer is gone.
 */
#include "game/services/RewardedOffer.h"
#include "engine/core/Ref.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/NorvaManager.h"
#include "game/state/SaveManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PopupManager.h"

bool RewardedOffer::Ask(const std::string& location, engine::Behaviour* owner, std::function<void(bool)> onResult,
                        const std::function<void()>& beforeVideo) {
    if (*waiting) return false;
    if (logsFunnel) AnalyticsEvents::LogRvClicked(location);
    NorvaManager* facade = NorvaManager::Instance;
    // Returning true means the press was handled, not that a video started: onResult has already
    // run with false.
    if (!facade || !facade->IsRewardAdReady()) {
        onResult(false);
        return true;
    }
    if (beforeVideo) beforeVideo();
    *waiting = true;
    // The flag is already up, so an answer given inside ShowRewardingAd still counts.
    std::shared_ptr<bool> flag = waiting;
    engine::Ref<engine::Behaviour> alive(owner);
    const bool whileShown = onlyWhileShown;
    const bool funnel = logsFunnel;
    // What the facade answers about showing is not the player's result: only the callback is.
    facade->ShowRewardingAd(location, [flag, alive, whileShown, funnel, onResult, location](bool watched) {
        if (!*flag) return;  // answered already, or the control was shown afresh since
        *flag = false;
        engine::Behaviour* control = alive.Get();
        // The flag is down by now, so a dropped answer doesn't block the next press.
        if (!control || (whileShown && !control->isActiveAndEnabled())) return;
        if (watched && funnel) AnalyticsEvents::LogRvWatched(location);
        onResult(watched);
    });
    return true;
}

bool RewardedOffer::AskOrTest(const std::string& location, engine::Behaviour* owner, std::function<void(bool)> onResult) {
    if (*waiting) return false;
    if (Testing()) {
        onResult(true);
        return true;
    }
    return Ask(location, owner, std::move(onResult));
}

void RewardedOffer::Cancel() {
    *waiting = false;  // the request on its way finds its flag down and drops its answer
    // A fresh flag, not the old one reused: the next Ask would raise that one again, and the
    // cancelled video's late answer would pass for the new one's.
    waiting = std::make_shared<bool>(false);
}

void RewardedOffer::Refused(bool withPopup, bool withSound) {
    if (withPopup && PopupManager::instance) PopupManager::instance->ShowAdsPopup();
    if (withSound) AudioManager::PlaySound(&AudioManager::error);
}

bool RewardedOffer::Testing() { return SaveManager::Instance && SaveManager::Instance->testing; }
