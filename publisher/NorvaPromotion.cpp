#include "publisher/NorvaPromotion.h"
#include "publisher/NorvaStandIn.h"

namespace norva {

bool NorvaPromotion::IsReady() { return NorvaService::Current().IsMoreAppsReady(); }

bool NorvaPromotion::ShowStand(const std::string& location, std::function<void()> onComplete) {
    return NorvaService::Current().ShowMoreApps(location, std::move(onComplete));
}

Event<bool>& NorvaPromotion::ReadyEvent() { return NorvaService::Current().promotionReady; }

bool NorvaStandIn::ShowMoreApps(const std::string& location, std::function<void()> done) {
    return ShowAd(AdKind::Stand, location, [done = std::move(done)](bool) {
        if (done) done();
    });
}

bool NorvaTestHooks::IsStandShown() { return NorvaStandIn::Get().StandOnScreen(); }

void NorvaTestHooks::CloseStand() {
    NorvaStandIn& s = NorvaStandIn::Get();
    // The test keeps this hook from closing a video or an interstitial that happens to be on
    // screen.
    if (s.StandOnScreen()) s.CloseAd(false);
}

}  // namespace norva
