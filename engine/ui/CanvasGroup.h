// Fades and switches a whole interface subtree: alpha multiplies every graphic below, interactable
// switches off buttons and toggles below, blocksRaycasts hides the subtree from the finger.
// Engine ui layer. A group with ignoreParentGroups does not inherit the groups above it.
#pragma once
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Whether the groups above (and on) an object let its controls respond.
bool GroupsAllowInteraction(const class GameObject* go);

}  // namespace engine
