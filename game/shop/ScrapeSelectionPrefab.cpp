/*
 * Forwards the entry's select and buy presses to the shared tool-list flow.
 */
#include "game/shop/ScrapeSelectionPrefab.h"
#include "game/shop/ToolListFlow.h"

void ScrapeSelectionPrefab::OnClickScrape() { toollist::Select(*this); }

void ScrapeSelectionPrefab::OnBuyScrape() { toollist::Buy(*this); }
