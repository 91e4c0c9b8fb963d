#include "publisher/NorvaRewardedAds.h"
#include "publisher/NorvaStandIn.h"

namespace norva {

bool NorvaRewardedAds::IsReady() { return NorvaService::Current().IsRewardedReady(); }

bool NorvaRewardedAds::Show(const std::string& location, std::function<void(bool)> onResult) {
    return NorvaService::Current().ShowRewarded(location, std::move(onResult));
}

Event<bool>& NorvaRewardedAds::ReadyEvent() { return NorvaService::Current().rewardedReady; }

bool NorvaStandIn::ShowRewarded(const std::string& location, std::function<void(bool)> done) {
    // Here the result matters, so done is passed on unwrapped; a refused video reports false
    // through it.
    return ShowAd(AdKind::Rewarded, location, std::move(done));
}

}  // namespace norva
