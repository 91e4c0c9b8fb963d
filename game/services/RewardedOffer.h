// One rewarded-video control's request to the ad facade, the one way every offer of the game asks
// for a video: "rvClicked", readiness asked again at the press, the video only when one is ready
// (else "not watched" at once), "rvWatched" before a reward, one request at a time per control,
// and a result that arrives after the control died (or was shown afresh) touches nothing.
// Game layer, services.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include "engine/core/Behaviour.h"

class RewardedOffer {
public:
    bool pending() const { return *waiting; }

    // Logs "rvClicked" at location and asks for the video. onResult(watched) runs once, and only
    // while owner lives, after "rvWatched" when watched; beforeVideo (may be empty) runs just
    // before a ready video is asked for. A press while this control's request is pending is
    // ignored (false).
    bool Ask(const std::string& location, engine::Behaviour* owner, std::function<void(bool)> onResult,
             const std::function<void()>& beforeVideo = {});
    // The same, but with the store's testing switch on the reward comes at once, with no video
    // and no events.
    bool AskOrTest(const std::string& location, engine::Behaviour* owner, std::function<void(bool)> onResult);
    // The control was shown afresh: a video asked for before is no longer its to answer, and a new
    // press may ask again.
    void Cancel();

    // A screen that closes while its video plays keeps nothing from it: the answer then counts
    // only while the owner is active and enabled.
    bool onlyWhileShown = false;
    // An offer outside the video funnel (the new item's) asks for its video without "rvClicked"
    // or "rvWatched".
    bool logsFunnel = true;

    // What a refused video shows: the no-video popup (unless the screen has none) and the error
    // sound (unless the screen answers with the popup alone).
    static void Refused(bool withPopup = true, bool withSound = true);
    static bool Testing();

private:
    std::shared_ptr<bool> waiting = std::make_shared<bool>(false);
};
