/*
 * Hides the hint on enabling, then shows it if the saved player level matches; without a save it
 * stays hidden.
 */
#include "game/cleaning/DragTutorial.h"
#include "game/state/SaveManager.h"

void DragTutorial::OnEnable() {
    if (!tutorial) return;
    tutorial->SetActive(false);
    if (SaveManager::Instance && SaveManager::Instance->state.playerLevel == level) tutorial->SetActive(true);
}
