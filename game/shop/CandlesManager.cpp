/*
 * Fills the candle list once and later refreshes which entries show a price. Both jobs run through
 * the shared list templates, with member pointers choosing the candle flags, picture field and
 * catalogue field.
 */
#include "game/shop/CandlesManager.h"
#include "game/shop/CandleSelectionPrefab.h"
#include "game/shop/ListBuild.h"

using namespace engine;

void CandlesManager::Start() {
    if (built) return;
    built = true;
    if (!candlesScriptable) return Debug::LogError("CandlesManager: no candle catalogue; the list stays empty");
    BuildList(candlesScriptable->candlesData, candleSelectionPrefab, candleContainer, &SaveState::candlesUnlocked,
              &CandleSelectionPrefab::candleImg, &CandlesData::candle, "CandlesManager");
}

// Before the list is built there is nothing to refresh: the build reads the flags itself, so an
// earlier purchase shows anyway.
void CandlesManager::ShowOwned() {
    if (built) ShowOwnership<CandleSelectionPrefab>(candleContainer, &SaveState::candlesUnlocked);
}
