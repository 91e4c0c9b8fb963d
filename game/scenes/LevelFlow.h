// What follows the cleaning in a level scene: the finish interface and the level flow's objects
// (the level controller and the menu). Game layer (scene assembly).
#pragma once
#include "engine/core/GameObject.h"

class SimController;

namespace gamescenes {

// The finish panel under the finish interface group; the step controller's finishGo.
void BuildFinishInterface(SimController* sim, engine::Transform* finish);
// The level controller and the menu; settingsGo is the level's settings panel.
void BuildLevelFlow(SimController* sim, engine::GameObject* settingsGo);

}  // namespace gamescenes
