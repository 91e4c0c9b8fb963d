#include "game/progression/RewardedRequest.h"
#include "engine/core/Ref.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/NorvaManager.h"

bool RewardedRequest::Ask(const std::string& location, engine::Behaviour* owner, std::function<void(bool)> onResult,
                          const std::function<void()>& beforeVideo) {
    if (*waiting) return false;
    AnalyticsEvents::LogRvClicked(location);
    NorvaManager* facade = NorvaManager::Instance;
    if (!facade || !facade->IsRewardAdReady()) {
        onResult(false);
        return true;
    }
    if (beforeVideo) beforeVideo();
    *waiting = true;
    std::shared_ptr<bool> flag = waiting;
    engine::Ref<engine::Behaviour> alive(owner);
    // What the facade answers about showing is not the player's result: only the callback is.
    facade->ShowRewardingAd(location, [flag, alive, onResult](bool watched) {
        if (!*flag) return;  // answered already
        *flag = false;
        if (alive) onResult(watched);
    });
    return true;
}
