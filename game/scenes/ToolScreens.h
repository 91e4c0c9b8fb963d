// The cleaning steps' choice screens of a level scene (scraping, brushing, washing), in step order.
// Game layer (scene assembly): builds the screens under the play interface and binds their buttons
// to the step controller.
#pragma once
#include <vector>
#include "engine/core/GameObject.h"

class ScrapeManager;
class SimController;
struct ScrapeScriptable;

namespace gamescenes {

// The three screens, one per cleaning step, for the step controller's stepUIGos[0..2].
std::vector<engine::GameObject*> BuildToolScreens(SimController* sim, engine::Transform* play);

// A scraper list as the screens hold it (the scroll view, its row of entries, the builder with its
// entry template), under parent; the builder fills it on its first frame.
ScrapeManager* BuildScrapeList(engine::Transform* parent, const ScrapeScriptable& catalogue);

}  // namespace gamescenes
