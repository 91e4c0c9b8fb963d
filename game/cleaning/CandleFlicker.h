// The flame of a candle on the grave: its glow breathes and wavers a little every frame, and it
// always draws just over its own candle. Game layer, cleaning; a child of the candle's template.
#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class SpriteRenderer;
}

class CandleFlicker : public engine::Behaviour {
public:
    engine::SpriteRenderer* glow = nullptr;    // the flame's light
    engine::SpriteRenderer* candle = nullptr;  // the candle it burns on
    float baseScale = 1.0f;

    void Awake() override;
    void Update() override;

private:
    float phase = 0.0f;  // so two candles never flicker in step
};
