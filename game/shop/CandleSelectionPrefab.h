// One entry of the candle list: the candle's picture, price and unlock level, with a select and a buy
// button. Game layer, shop. Ownership is read from the record's candlesUnlocked at each press.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class CandleSelectionPrefab : public engine::Behaviour {
public:
    int index = 0;
    engine::Image* candleImg = nullptr;
    int cost = 0;
    engine::Text* requiredKarmaText = nullptr;
    engine::Text* unlockText = nullptr;
    engine::GameObject* lockGo = nullptr;
    engine::GameObject* costGo = nullptr;

    void OnClickCandle();
    void OnBuy();
};
