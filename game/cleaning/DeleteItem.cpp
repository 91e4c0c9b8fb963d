/*
 * Hides the linked decoration when touched; with no item linked, a touch does nothing.
 */
#include "game/cleaning/DeleteItem.h"

void DeleteItem::OnMouseDown() {
    if (itemGo) itemGo->SetActive(false);
}
