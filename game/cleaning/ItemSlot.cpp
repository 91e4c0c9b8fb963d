/*
 * Moves a dropped element to the slot's anchored position if both have a RectTransform; its parent
 * is not changed.
 */
#include "game/cleaning/ItemSlot.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void ItemSlot::OnDrop(PointerEventData& e) {
    if (!e.pointerDrag) return;
    auto* dropped = e.pointerDrag->GetComponent<RectTransform>();
    auto* slot = GetComponent<RectTransform>();
    if (dropped && slot) dropped->anchoredPosition = slot->anchoredPosition;
}
