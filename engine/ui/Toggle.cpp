/*
 * Keeps a switch's state and its checkmark in step: a permitted click goes through SetIsOn, which
 * updates the graphic each time but notifies only on a change.
 */
#include "engine/ui/Toggle.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Toggle::SetIsOn(bool value, bool notify) {
    bool changed = value != on;
    on = value;
    if (graphic) graphic->SetEnabled(on);
    if (changed && notify) onValueChanged.Invoke(on);
}

void Toggle::OnEnable() {
    if (graphic) graphic->SetEnabled(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!interactable || !GroupsAllowInteraction(gameObject())) return;
    SetIsOn(!on);
}

}  // namespace engine
