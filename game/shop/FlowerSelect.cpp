/*
 * Binds the flower screen to the shared three-choice rules. Opening the screen and pressing its
 * buttons forward to the rule template, which calls back here to place a flower, refresh the list,
 * look up pictures and react to a new choice. That last callback leads to the one-time tutorial,
 * remembered in the saved record.
 */
#include "game/shop/FlowerSelect.h"
#include "game/shop/DecorationSelectRules.h"
#include "game/shop/FlowersManager.h"
#include "game/state/SaveManager.h"

using namespace engine;
using Rules = DecorationSelectRules<FlowerSelect>;

void FlowerSelect::OnEnable() {
    if (tutorialGo) tutorialGo->SetActive(false);
    Rules::Activate(*this);
}

// A tutorial stopped during its wait never reaches the line that hides the overlay; OnEnable hides
// it at the next opening.
void FlowerSelect::OnDisable() { StopAllCoroutines(); }

void FlowerSelect::OnClickDefault() { Rules::Default(*this); }
void FlowerSelect::OnClickBuy() { Rules::Buy(*this); }
void FlowerSelect::OnClickVideo() { Rules::Video(*this); }
void FlowerSelect::ChangeColor(int c) { Rules::ChangeColor(*this, c); }

void FlowerSelect::CheckTutorial() {
    if (!SaveManager::Instance || SaveManager::Instance->state.flowersTutorialShown) return;
    // A closed screen cannot show it: keep the one showing for a time the player can see it.
    if (!isActiveAndEnabled()) return;
    // Marked and saved as the showing starts, so closing the screen early does not bring the
    // tutorial back.
    SaveManager::Instance->state.flowersTutorialShown = true;
    ShopRules::Save();
    StartCoroutine(ShowTutorial());
}

Routine FlowerSelect::ShowTutorial() {
    if (tutorialGo) tutorialGo->SetActive(true);
    co_await Wait(kTutorialSeconds);
    if (tutorialGo) tutorialGo->SetActive(false);
}

void FlowerSelect::Pick(int index) {
    if (SimController::instance) SimController::instance->OnClickFlower(index);
}

void FlowerSelect::ListShowsOwned() {
    if (SimController::instance && SimController::instance->flowersManager) SimController::instance->flowersManager->ShowOwned();
}

void FlowerSelect::AfterNewChoice() { CheckTutorial(); }

int FlowerSelect::ItemCount() const { return flowerScriptable ? static_cast<int>(flowerScriptable->flowersData.size()) : 0; }

SpritePtr FlowerSelect::PictureOf(int index) const {
    // A missing catalogue counts as 0 items, so this test also keeps the null pointer from being
    // read below.
    if (index < 0 || index >= ItemCount()) return nullptr;
    return flowerScriptable->flowersData[static_cast<size_t>(index)].flower.sprite;
}
