/*
 * Takes one press on a rewarded-video control through to its answer. The press is logged, a
 * missing or unready facade answers false at once, and otherwise the facade's callback brings the
 * result. A shared flag stays set from just before the video is asked for until the first
 * callback, and presses in between are turned away.
 */
#include "game/progression/RewardedRequest.h"
#include "engine/core/Ref.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/NorvaManager.h"
#include "game/state/SaveManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PopupManager.h"

bool RewardedRequest::Ask(const std::string& location, engine::Behaviour* owner, std::function<void(bool)> onResult,
                          const std::function<void()>& beforeVideo) {
    if (*waiting) return false;
    AnalyticsEvents::LogRvClicked(location);
    NorvaManager* facade = NorvaManager::Instance;
    // The answer comes before Ask returns, and true means only that the press was taken, not that
    // a video plays.
    if (!facade || !facade->IsRewardAdReady()) {
        onResult(false);
        return true;
    }
    if (beforeVideo) beforeVideo();
    *waiting = true;
    // The callback keeps its own hold on the flag, so it can run after this request object is
    // destroyed.
    std::shared_ptr<bool> flag = waiting;
    engine::Ref<engine::Behaviour> alive(owner);
    // What the facade answers about showing is not the player's result: only the callback is.
    facade->ShowRewardingAd(location, [flag, alive, onResult, location](bool watched) {
        if (!*flag) return;  // answered already
        *flag = false;
        if (!alive) return;
        if (watched) AnalyticsEvents::LogRvWatched(location);
        onResult(watched);
    });
    return true;
}

bool RewardedRequest::AskOrTest(const std::string& location, engine::Behaviour* owner, std::function<void(bool)> onResult) {
    if (*waiting) return false;
    if (Testing()) {
        onResult(true);
        return true;
    }
    return Ask(location, owner, std::move(onResult));
}

void RewardedRequest::Refused(bool withPopup) {
    if (withPopup && PopupManager::instance) PopupManager::instance->ShowAdsPopup();
    AudioManager::PlaySound(&AudioManager::error);
}

bool RewardedRequest::Testing() { return SaveManager::Instance && SaveManager::Instance->testing; }
