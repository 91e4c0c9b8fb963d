/*
 * Plays a sound and pulses the transform's scale in a two-phase coroutine, one step per frame.
 */
#include "game/progression/BarScale.h"
#include <algorithm>
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"

using namespace engine;

void BarScale::Scale() { StartCoroutine(ScaleCo()); }

Routine BarScale::ScaleCo() {
    if (scaleSound) scaleSound->Play();
    for (int phase = 0; phase < 2; ++phase) {
        float t = 0.0f;
        while (t < 0.25f) {
            co_await NextFrame();
            t += Time::deltaTime();
            // The clamp stops k at 0.2, so even a long frame ends the phases at 1.2 and 1.0.
            const float k = 0.2f * std::min(4.0f * t, 1.0f);
            transform()->localScale = glm::vec3(phase == 0 ? 1.0f + k : 1.2f - k);
        }
    }
}
