#include "game/shop/CandleSelectionPrefab.h"
#include "game/cleaning/SimController.h"
#include "game/shop/ShopRules.h"

void CandleSelectionPrefab::OnClickCandle() {
    // No popup or sound here when owned: the step controller plays its own click.
    ShopRules::SelectEntry(lockGo, &SaveState::candlesUnlocked, index, [](int i) {
        if (SimController::instance) SimController::instance->OnClickCandle(i);
    });
}

void CandleSelectionPrefab::OnBuy() { ShopRules::BuyEntry(lockGo, costGo, &SaveState::candlesUnlocked, index, cost); }
