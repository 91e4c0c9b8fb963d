#include "game/shop/CandleSelectionPrefab.h"
#include "game/cleaning/SimController.h"
#include "game/shop/ShopRules.h"

namespace {
void Pick(int i) {
    if (SimController::instance) SimController::instance->OnClickCandle(i);
}
}  // namespace

// No popup or sound here when owned: the step controller plays its own click.
void CandleSelectionPrefab::OnClickCandle() { ShopRules::SelectEntry(lockGo, &SaveState::candlesUnlocked, index, Pick); }

void CandleSelectionPrefab::OnBuy() { ShopRules::BuyEntry(lockGo, costGo, &SaveState::candlesUnlocked, index, cost, Pick); }
