#include "game/shop/FlowerSelectionPrefab.h"
#include "game/cleaning/SimController.h"
#include "game/shop/ShopRules.h"

void FlowerSelectionPrefab::OnClickFlower() {
    // No popup or sound here when owned: the step controller plays its own click.
    ShopRules::SelectEntry(lockGo, &SaveState::flowersUnlocked, index, [](int i) {
        if (SimController::instance) SimController::instance->OnClickFlower(i);
    });
}

void FlowerSelectionPrefab::OnBuy() { ShopRules::BuyEntry(lockGo, costGo, &SaveState::flowersUnlocked, index, cost); }
