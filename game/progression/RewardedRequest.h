// One rewarded-video control's request to the ad facade, made the way every offer of the level
// flow makes it: "rvClicked", readiness asked again at the press, the video only when one is ready
// (else "not watched" at once), "rvWatched" before a reward, one request at a time per control,
// and a result that arrives after the control's scene ended touches nothing. Game layer,
// progression.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include "engine/core/Behaviour.h"

class RewardedRequest {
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

    // What a refused video shows: the no-video popup (unless the screen has none) and the error sound.
    static void Refused(bool withPopup = true);
    static bool Testing();

private:
    std::shared_ptr<bool> waiting = std::make_shared<bool>(false);
};
