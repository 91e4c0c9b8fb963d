#include "publisher/NorvaRewardedAds.h"
#include "publisher/NorvaStandIn.h"

namespace norva {

bool NorvaRewardedAds::IsReady() { return NorvaStandIn::Get().IsReady(NorvaStandIn::AdKind::Rewarded); }

bool NorvaRewardedAds::Show(const std::string& location, std::function<void(bool)> onResult) {
    return NorvaStandIn::Get().ShowAd(NorvaStandIn::AdKind::Rewarded, location, std::move(onResult));
}

Event<bool>& NorvaRewardedAds::ReadyEvent() { return NorvaStandIn::Get().rewardedReady; }

}  // namespace norva
