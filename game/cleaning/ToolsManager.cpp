#include "game/cleaning/ToolsManager.h"
#include "game/cleaning/SimController.h"
#include "game/shop/ToolHand.h"
#include "game/state/Catalogs.h"

void ToolsManager::SelectScrape(int index) { Pick(0, scrapeGos, scrapeReach, index); }
void ToolsManager::SelectBrush(int index) { Pick(1, brushGos, brushReach, index); }
void ToolsManager::SelectWater(int index) { Pick(2, waterGos, waterReach, index); }

void ToolsManager::Pick(int step, const std::vector<engine::GameObject*>& gos, const ToolReach* reach, int index) {
    // The step controller also hands over the saved choices at every step start, while the step's
    // choice screen opens and puts its own default in the hand; only a pick from the step's list,
    // which closes that screen first, changes the tool.
    SimController* sim = SimController::instance;
    if (!sim || sim->currentStep != step || index < 0 || index >= static_cast<int>(gos.size())) return;
    if (step < static_cast<int>(sim->stepUIGos.size()) && sim->stepUIGos[static_cast<size_t>(step)] &&
        sim->stepUIGos[static_cast<size_t>(step)]->activeSelf())
        return;
    toolhand::ShowOnly(gos, {}, gos[static_cast<size_t>(index)]);
    toolhand::SetReach(step, reach ? reach->Owned(index) : 1.0f);
}

void ToolsManager::DisableTools() {
    for (auto* list : {&scrapeGos, &brushGos, &waterGos})
        for (engine::GameObject* go : *list)
            if (go) go->SetActive(false);
}
