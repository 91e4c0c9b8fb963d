/*
 * Forwards an entry's select and buy presses to the shared list flow.
 */
#include "game/shop/BrushSelectionPrefab.h"
#include "game/shop/ToolListFlow.h"

void BrushSelectionPrefab::OnClickBrush() { toollist::Select(*this); }

void BrushSelectionPrefab::OnBuy() { toollist::Buy(*this); }
