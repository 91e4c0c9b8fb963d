/*
 * Passes a water entry's select and buy presses to the shared list flow.
 */
#include "game/shop/WaterSelectionPrefab.h"
#include "game/shop/ToolListFlow.h"

void WaterSelectionPrefab::OnClickWater() { toollist::Select(*this); }

void WaterSelectionPrefab::OnBuy() { toollist::Buy(*this); }
