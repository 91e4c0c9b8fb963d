// The cleaning steps' choice screens of a level scene (scraping, brushing, washing), in step order.
// Game layer (scene assembly): builds the screens under the play interface and binds their buttons
// to the step controller.
#pragma once
#include <vector>
#include "engine/core/GameObject.h"

class SimController;

namespace gamescenes {

// The three screens, one per cleaning step, for the step controller's stepUIGos[0..2].
std::vector<engine::GameObject*> BuildToolScreens(SimController* sim, engine::Transform* play);

}  // namespace gamescenes
