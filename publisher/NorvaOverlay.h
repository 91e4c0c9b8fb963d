// The stand-in's screens: the full-screen ad, the dialogs and the banner strip, each a root
// object that survives scene loads, drawn above the game. Publisher layer (stand-in).
// The screens only show state and forward presses; the stand-in decides what a press means.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

namespace norva {

class NorvaOverlay {
public:
    static constexpr int kSortOrder = 30000;  // above every canvas of the game

    // A full-screen ad named "NorvaAdOverlay" with a title, a countdown label ("countdownText")
    // and a close button ("closeBtn") that calls onClose.
    static engine::GameObject* BuildAd(const std::string& title, std::function<void()> onClose);
    static void UpdateAd(engine::GameObject* ad, const std::string& countdown, bool closable);

    struct DialogButton {
        std::string name;   // object name, for scripts ("rateBtn")
        std::string label;  // what the player reads
        std::function<void()> onClick;
    };
    // A centred dialog on a dimmed screen.
    static engine::GameObject* BuildDialog(const std::string& name, const std::string& title, const std::string& body,
                                           std::vector<DialogButton> buttons);

    // The banner strip "NorvaBanner" of the given height at the bottom; tapping it calls onTap.
    static engine::GameObject* BuildBanner(int height, std::function<void()> onTap);
};

}  // namespace norva
