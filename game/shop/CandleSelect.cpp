/*
 * Binds the candle screen to the shared decoration rules. Showing the screen and pressing its
 * choices go straight to Rules, while the remaining methods supply the candle side: placing, list
 * refresh, item count and pictures.
 */
#include "game/shop/CandleSelect.h"
#include "game/shop/CandlesManager.h"
#include "game/shop/DecorationSelectRules.h"

using namespace engine;
using Rules = DecorationSelectRules<CandleSelect>;

void CandleSelect::OnEnable() { Rules::Activate(*this); }

void CandleSelect::OnClickDefault() { Rules::Default(*this); }
void CandleSelect::OnClickBuy() { Rules::Buy(*this); }
void CandleSelect::OnClickVideo() { Rules::Video(*this); }
void CandleSelect::ChangeColor(int c) { Rules::ChangeColor(*this, c); }

void CandleSelect::Pick(int index) {
    if (SimController::instance) SimController::instance->OnClickCandle(index);
}

void CandleSelect::ListShowsOwned() {
    if (SimController::instance && SimController::instance->candlesManager) SimController::instance->candlesManager->ShowOwned();
}

void CandleSelect::AfterNewChoice() {}  // candles have no tutorial

int CandleSelect::ItemCount() const { return candlesScriptable ? static_cast<int>(candlesScriptable->candlesData.size()) : 0; }

SpritePtr CandleSelect::PictureOf(int index) const {
    // Without a catalogue ItemCount is 0, so every index stops here and the null catalogue is
    // never followed.
    if (index < 0 || index >= ItemCount()) return nullptr;
    return candlesScriptable->candlesData[static_cast<size_t>(index)].candle.sprite;
}
