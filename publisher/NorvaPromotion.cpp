#include "publisher/NorvaPromotion.h"
#include "publisher/NorvaStandIn.h"

namespace norva {

bool NorvaPromotion::IsReady() { return NorvaStandIn::Get().IsReady(NorvaStandIn::AdKind::Stand); }

bool NorvaPromotion::ShowStand(const std::string& location, std::function<void()> onComplete) {
    return NorvaStandIn::Get().ShowAd(NorvaStandIn::AdKind::Stand, location,
                                      [onComplete = std::move(onComplete)](bool) {
                                          if (onComplete) onComplete();
                                      });
}

bool NorvaPromotion::IsStandShown() { return NorvaStandIn::Get().StandOnScreen(); }

void NorvaPromotion::CloseStand() {
    NorvaStandIn& s = NorvaStandIn::Get();
    if (s.StandOnScreen()) s.CloseAd(false);
}

Event<bool>& NorvaPromotion::ReadyEvent() { return NorvaStandIn::Get().promotionReady; }

}  // namespace norva
