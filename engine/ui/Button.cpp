/*
 * Decides at pointer-down whether a press counts and spends that decision at the click, so one
 * press invokes onClick at most once. LateUpdate repeats the tint, so changed flags or groups show
 * without a pointer event.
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
    pressCounts = guard.Ready();
    pressed = IsInteractable() && pressCounts;
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!pressCounts || !IsInteractable() || !isActiveAndEnabled()) return;
    // Cleared before the handlers run, so a click raised again from inside one is ignored.
    pressCounts = false;
    onClick.Invoke();
}

void Button::LateUpdate() { ApplyTint(); }

void Button::OnEnable() { guard.Shown(); }

void Button::OnDisable() {
    pressed = pressCounts = false;
    ApplyTint();
}

}  // namespace engine
