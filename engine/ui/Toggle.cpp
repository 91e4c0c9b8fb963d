/*
 * Flips a switch on a click, but only when the press behind it came after the control's first
 * moment on screen.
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
    guard.Shown();
}

void Toggle::OnDisable() { pressCounts = false; }

// Judged as the finger lands: a press 0.3 s after showing, released at 0.6 s, flips nothing.
void Toggle::OnPointerDown(PointerEventData&) { pressCounts = guard.Ready(); }

void Toggle::OnPointerClick(PointerEventData&) {
    if (!pressCounts || !interactable || !GroupsAllowInteraction(gameObject())) return;
    pressCounts = false;
    SetIsOn(!on);
}

}  // namespace engine
