// The candle list of a level scene: one entry per catalogue candle, built once on the builder's first
// frame from the record at that moment. Game layer, shop. The step controller also reads the
// catalogue here for the pictures of the candles it puts on the grave.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Prefab.h"
#include "game/state/Catalogs.h"

class CandlesManager : public engine::Behaviour {
public:
    const CandlesScriptable* candlesScriptable = nullptr;  // the shared catalogue
    engine::Prefab candleSelectionPrefab;
    engine::Transform* candleContainer = nullptr;

    // Shows the entries owned now without their price (a candle bought on the choice screen).
    void ShowOwned();

    void Start() override;

private:
    bool built = false;
};
