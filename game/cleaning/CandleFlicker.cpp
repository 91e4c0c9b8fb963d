/*
 * Drives a glow's opacity and size from one flicker value each frame, offset by a random phase
 * drawn in Awake.
 */
#include "game/cleaning/CandleFlicker.h"
#include <cmath>
#include "engine/app/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

void CandleFlicker::Awake() { phase = Random::Range(0.0f, 6.2831853f); }

void CandleFlicker::Update() {
    if (!glow) return;
    const float t = static_cast<float>(Time::time()) + phase;
    // Two unrelated waves make an uneven flicker rather than a steady pulse.
    const float f = 0.5f + 0.3f * std::sin(t * 9.0f) * std::sin(t * 5.3f + 1.0f) + 0.2f * std::sin(t * 23.0f);
    // f stays within 0 to 1 (0.5 plus or minus 0.3 and 0.2), so opacity runs from 0.55 to 1.
    glow->color.a = 0.55f + 0.45f * f;
    const float s = baseScale * (0.85f + 0.3f * f);
    transform()->localScale = {s, s * 1.1f, 1.0f};
    if (candle) glow->sortingOrder = candle->sortingOrder + 1;
}
