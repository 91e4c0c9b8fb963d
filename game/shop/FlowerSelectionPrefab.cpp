#include "game/shop/FlowerSelectionPrefab.h"
#include "game/cleaning/SimController.h"
#include "game/shop/ShopRules.h"

namespace {
void Pick(int i) {
    if (SimController::instance) SimController::instance->OnClickFlower(i);
}
}  // namespace

// No popup or sound here when owned: the step controller plays its own click.
void FlowerSelectionPrefab::OnClickFlower() { ShopRules::SelectEntry(lockGo, &SaveState::flowersUnlocked, index, Pick); }

void FlowerSelectionPrefab::OnBuy() { ShopRules::BuyEntry(lockGo, costGo, &SaveState::flowersUnlocked, index, cost, Pick); }
