// Cross-promotion of the publisher's other games: a full-screen stand. Publisher layer (stand-in).
#pragma once
#include <functional>
#include <string>
#include "publisher/NorvaEvent.h"

namespace norva {

class NorvaPromotion {
public:
    static bool IsReady();
    // Answers whether the stand came on screen; onComplete runs once, after it closed or at once.
    static bool ShowStand(const std::string& location, std::function<void()> onComplete);
    static Event<bool>& ReadyEvent();
};

}  // namespace norva
