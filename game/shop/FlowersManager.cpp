/*
 * Builds the flower list once, refreshes its prices after a purchase elsewhere, and runs the
 * list's tutorial on request. The tutorial is a coroutine that ends early when the list is
 * disabled.
 */
#include "game/shop/FlowersManager.h"
#include "game/shop/FlowerSelectionPrefab.h"
#include "game/shop/ListBuild.h"

using namespace engine;

void FlowersManager::Start() {
    if (built) return;
    // Set before the catalogue check, so a missing catalogue is reported once and not on a
    // repeated Start.
    built = true;
    // Hidden at build: this list shows its tutorial only when asked.
    if (tutorialGo) tutorialGo->SetActive(false);
    if (!flowersScriptable) return Debug::LogError("FlowersManager: no flower catalogue; the list stays empty");
    BuildList(flowersScriptable->flowersData, flowerSelectionPrefab, flowerContainer, &SaveState::flowersUnlocked,
              &FlowerSelectionPrefab::flowerImg, &FlowersData::flower, "FlowersManager");
}

// Works only on entries that exist; a purchase before the build is picked up by the build itself.
void FlowersManager::ShowOwned() {
    if (built) ShowOwnership<FlowerSelectionPrefab>(flowerContainer, &SaveState::flowersUnlocked);
}

void FlowersManager::ShowT() { StartCoroutine(ShowTutorial()); }

Routine FlowersManager::ShowTutorial() {
    if (tutorialGo) tutorialGo->SetActive(true);
    co_await Wait(kTutorialSeconds);
    if (tutorialGo) tutorialGo->SetActive(false);
}

void FlowersManager::OnDisable() { StopAllCoroutines(); }
