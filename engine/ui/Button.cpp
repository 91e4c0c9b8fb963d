/*
 * Pointer events set the pressed state, and ApplyTint turns it into a colour, with disabled
 * winning over pressed. The target graphic is looked up once and then kept.
 */
#include "engine/ui/Button.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const { return interactable && GroupsAllowInteraction(gameObject()); }

Graphic* Button::Target() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
    return targetGraphic;
}

void Button::ApplyTint() {
    if (Graphic* g = Target()) g->tint = !IsInteractable() ? disabledColor : pressed ? pressedColor : normalColor;
}

void Button::OnPointerDown(PointerEventData&) {
    pressed = IsInteractable();
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

// Repeated every frame because interactable or a group above can change without any pointer event.
void Button::LateUpdate() { ApplyTint(); }

void Button::OnDisable() {
    pressed = false;
    ApplyTint();
}

}  // namespace engine
