// Keeps the level's cleaning tool models by kind (scrapers, brushes, hoses). Game layer, cleaning.
// Each list holds every model of its kind: the catalogue's tools in catalogue order, then the
// video tools. The step controller hands it the chosen catalogue indices; a tool picked from the
// step's tool list becomes the one in the hand, with its reach.
#pragma once
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

struct ToolReach;

class ToolsManager : public engine::Behaviour {
public:
    std::vector<engine::GameObject*> scrapeGos;
    std::vector<engine::GameObject*> brushGos;
    std::vector<engine::GameObject*> waterGos;
    // The catalogues' reach of each kind's tools (none: every tool reaches as far).
    const ToolReach* scrapeReach = nullptr;
    const ToolReach* brushReach = nullptr;
    const ToolReach* waterReach = nullptr;

    void SelectScrape(int index);
    void SelectBrush(int index);
    void SelectWater(int index);
    // Hides every tool; for the level scene's own controls.
    void DisableTools();

private:
    void Pick(int step, const std::vector<engine::GameObject*>& gos, const ToolReach* reach, int index);
};
