// A control's first moment on screen, in which a press counts for nothing. Engine ui layer.
// A finger still on its way when a panel comes up (a stroke over the grave as the finish screen
// shows) lands on the panel's buttons before the player could have seen them; from a little under
// half a second on, a press is the player's. Real time, so a dialog over a paused game counts too.
#pragma once
#include "engine/core/Time.h"

namespace engine {

struct PressGuard {
    static constexpr double kSeconds = 0.4;
    // The control came on screen (it, or a parent, became active).
    void Shown() { shownAt = Time::unscaledTime(); }
    // Whether a press now is the player's. A frame's rounding never holds a control a frame longer.
    bool Ready() const { return Time::unscaledTime() - shownAt >= kSeconds - 1e-6; }

private:
    double shownAt = -kSeconds;
};

}  // namespace engine
