// The last spots: when a cleaning step is past 80 % and the finger has rested for 3 seconds, the
// texels still dirty glow softly on and off so that the player can find them; the next touch puts
// them out. Game layer, cleaning; ticked by the step controller while a cleaning step is workable.
#pragma once
#include <memory>
#include "engine/paint/SpotGlow.h"

namespace engine {
class ChangeCounter;
class PaintSurface;
}  // namespace engine

class LastSpots {
public:
    static constexpr float kFromFill = 0.8f;       // the bar must be past this
    static constexpr float kRestSeconds = 3.0f;    // with the finger off the screen this long
    static constexpr float kPulseSeconds = 1.4f;   // one glow up and down
    static constexpr int kPeakGlow = 150;          // of 255: gentle, the dirt still reads as dirt
    static constexpr int kGlowStep = 10;

    // One frame of a workable cleaning step: the bar's fill, whether the finger is on the screen,
    // the step's counter and the surface it watches.
    void Tick(float fill, bool fingerDown, float seconds, const engine::ChangeCounter* counter,
              const std::shared_ptr<engine::PaintSurface>& surface);
    // The step ended or stopped being workable: the spots show their own colour again.
    void Stop();

    bool glowing() const { return glow.active(); }
    const engine::SpotGlow& spots() const { return glow; }

private:
    engine::SpotGlow glow;
    float restSeconds = 0.0f;
    float pulseSeconds = 0.0f;
};
