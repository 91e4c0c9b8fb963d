#include "game/cleaning/ToolsManager.h"

void ToolsManager::SelectScrape(int /*index*/) {}
void ToolsManager::SelectBrush(int /*index*/) {}
void ToolsManager::SelectWater(int /*index*/) {}

void ToolsManager::DisableTools() {
    for (auto* list : {&scrapeGos, &brushGos, &waterGos})
        for (engine::GameObject* go : *list)
            if (go) go->SetActive(false);
}
