// Interstitial ads of the publisher layer. Publisher layer (stand-in). The stand-in plays a
// full-screen ad the player may close after a short delay and that closes itself at its end;
// the continuation is called exactly once, after it closed or at once when none is shown.
#pragma once
#include <functional>
#include <string>
#include "publisher/NorvaEvent.h"

namespace norva {

class NorvaInterstitials {
public:
    static constexpr double kCloseDelaySeconds = 2.0;
    static constexpr double kAdSeconds = 5.0;

    static bool IsReady();
    static bool Show(const std::string& location, std::function<void()> onContinue);
    static Event<bool>& ReadyEvent();
};

}  // namespace norva
