// Keeps the level's cleaning tool objects by kind (scrapers, brushes, hoses). Game layer, cleaning.
// The step controller hands it the chosen catalogue indices; which tool model shows is the tool
// screens' business, so the Select operations only receive them.
#pragma once
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class ToolsManager : public engine::Behaviour {
public:
    std::vector<engine::GameObject*> scrapeGos;
    std::vector<engine::GameObject*> brushGos;
    std::vector<engine::GameObject*> waterGos;

    void SelectScrape(int index);
    void SelectBrush(int index);
    void SelectWater(int index);
    // Hides every tool; for the level scene's own controls.
    void DisableTools();
};
