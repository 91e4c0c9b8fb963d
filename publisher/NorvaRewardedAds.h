// Rewarded videos of the publisher layer: readiness and showing. Publisher layer (stand-in).
// The stand-in plays a full-screen video that counts down in real time; the result handler is
// called once, with true only when the video ran to its end.
#pragma once
#include <functional>
#include <string>
#include "publisher/NorvaEvent.h"

namespace norva {

class NorvaRewardedAds {
public:
    static constexpr double kVideoSeconds = 5.0;

    static bool IsReady();
    // Answers whether the video came on screen. onResult(shouldReward) is called exactly once:
    // after the video closed, or at once (with false) when none could be shown.
    static bool Show(const std::string& location, std::function<void(bool)> onResult);
    static Event<bool>& ReadyEvent();
};

}  // namespace norva
