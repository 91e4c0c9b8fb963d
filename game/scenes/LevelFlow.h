// What follows the cleaning in a level scene: the finish panel with the x2..x5 dial, the unlock
// screen, the bonus bar and the level-select menu, with the behaviours that drive them (the level
// controller, the unlock screen, the bar and the menu, each on a root object named after its class
// so they outlive the menu hiding the level's canvas). Game layer (scene assembly).
#pragma once
#include "engine/core/GameObject.h"

class MenuManager;
class SimController;
struct Catalogs;

namespace gamescenes {

// Builds the whole level flow. The finish panel, unlock screen and bar go in the step
// controller's finish interface group (canvasGos entry 1), the menu on a canvas of its own under
// the overlay; the menu hides the level's canvas (canvasGos' parent) while it is open.
// settingsGo is the level's settings panel.
void BuildLevelFlow(SimController* sim, engine::GameObject* settingsGo);

// The menu alone, for a scene or a check that needs only it: one button per level of catalogs.
MenuManager* BuildMenu(const Catalogs& catalogs, engine::GameObject* controllerGo, engine::GameObject* settingsGo);

}  // namespace gamescenes
