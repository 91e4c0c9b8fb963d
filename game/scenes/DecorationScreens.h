// The decoration steps' screens of a level scene (flowers, candles, the special item) and their step
// objects. Game layer (scene assembly).
#pragma once
#include <vector>
#include "engine/core/GameObject.h"

class SimController;
struct CleaningLevel;

namespace gamescenes {

// The three screens for stepUIGos[3..5]; also adds the step objects of steps 3 to 5 to stepGos.
std::vector<engine::GameObject*> BuildDecorationScreens(SimController* sim, engine::Transform* play,
                                                        const CleaningLevel& level);

}  // namespace gamescenes
