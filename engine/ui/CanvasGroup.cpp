/*
 * Walks from the object to the root: a non-interactable group refuses, one that ignores its
 * parents ends the walk with true, and so does a null object.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/core/GameObject.h"

namespace engine {

bool GroupsAllowInteraction(const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        if (auto* g = t->gameObject()->GetComponent<CanvasGroup>()) {
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace engine
