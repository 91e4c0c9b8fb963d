#include "publisher/NorvaInterstitials.h"
#include "publisher/NorvaStandIn.h"

namespace norva {

bool NorvaInterstitials::IsReady() { return NorvaService::Current().IsInterstitialReady(); }

bool NorvaInterstitials::Show(const std::string& location, std::function<void()> onContinue) {
    return NorvaService::Current().ShowInterstitial(location, std::move(onContinue));
}

Event<bool>& NorvaInterstitials::ReadyEvent() { return NorvaService::Current().interstitialReady; }

bool NorvaStandIn::ShowInterstitial(const std::string& location, std::function<void()> done) {
    // ShowAd reports a result, which an interstitial has no use for; the wrapper drops it.
    return ShowAd(AdKind::Interstitial, location, [done = std::move(done)](bool) {
        if (done) done();
    });
}

}  // namespace norva
