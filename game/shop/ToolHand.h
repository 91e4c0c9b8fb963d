// The tool in the player's hand during a cleaning step: which of the step's tool models shows,
// and how far the shown tool reaches. Game layer (shop); shared by the three-choice screens and
// the tool lists, so a tool chosen either way is the one under the finger and cleans as it should.
#pragma once
#include <vector>
#include "engine/core/GameObject.h"

namespace toolhand {

// Deactivates every model of both lists, then activates wanted (when there is one).
void ShowOnly(const std::vector<engine::GameObject*>& items, const std::vector<engine::GameObject*>& itemsRV,
              engine::GameObject* wanted);

// The step's brush radius becomes its base radius (as the level scene authored it, remembered the
// first time) times reach. Nothing happens without a step controller or a painter for the step.
void SetReach(int step, float reach);

// The radius the step's brush was authored with (0 when there is no painter).
float BaseRadius(int step);

}  // namespace toolhand
