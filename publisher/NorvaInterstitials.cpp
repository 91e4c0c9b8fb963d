#include "publisher/NorvaInterstitials.h"
#include "publisher/NorvaStandIn.h"

namespace norva {

bool NorvaInterstitials::IsReady() { return NorvaStandIn::Get().IsReady(NorvaStandIn::AdKind::Interstitial); }

bool NorvaInterstitials::Show(const std::string& location, std::function<void()> onContinue) {
    return NorvaStandIn::Get().ShowAd(NorvaStandIn::AdKind::Interstitial, location,
                                      [onContinue = std::move(onContinue)](bool) {
                                          if (onContinue) onContinue();
                                      });
}

Event<bool>& NorvaInterstitials::ReadyEvent() { return NorvaStandIn::Get().interstitialReady; }

}  // namespace norva
