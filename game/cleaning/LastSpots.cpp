#include "game/cleaning/LastSpots.h"
#include <cmath>
#include <numbers>

void LastSpots::Tick(float fill, bool fingerDown, float seconds, const engine::ChangeCounter* counter,
                     const std::shared_ptr<engine::PaintSurface>& surface) {
    if (fingerDown) {
        restSeconds = 0.0f;
        Stop();
        return;
    }
    restSeconds += seconds;
    if (!(fill > kFromFill) || restSeconds < kRestSeconds || !counter || !surface) {
        Stop();
        return;
    }
    if (!glow.active()) {
        // Found once when the finger has rested long enough; nothing paints until the next touch.
        if (!glow.Find(surface, *counter)) return;
        pulseSeconds = 0.0f;
    }
    pulseSeconds = std::fmod(pulseSeconds + seconds, kPulseSeconds);
    const float wave = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * pulseSeconds / kPulseSeconds);
    // In steps of kGlowStep: the glow is recomposed (and its rectangle uploaded) about twenty
    // times a second rather than every frame, which the eye does not tell from a smooth pulse.
    const int level = static_cast<int>(std::lround(wave * kPeakGlow / kGlowStep)) * kGlowStep;
    if (level != glow.glow()) glow.Light(static_cast<uint8_t>(level));
}

void LastSpots::Stop() {
    if (glow.active()) glow.Clear();
    pulseSeconds = 0.0f;
}
