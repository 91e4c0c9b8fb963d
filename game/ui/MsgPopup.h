// The short message popup of a level scene ("Not Enough Karma", "No Ads", "Item Bought",
// "Locked", "Item Not Owned"): shows a text for one second; a new message cuts the old one short.
// Game layer; registers `instance` and dies with its scene.
#pragma once
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class MsgPopup : public engine::Behaviour {
public:
    static MsgPopup* instance;

    engine::GameObject* msgPopup = nullptr;  // authored: the popup panel
    engine::Text* msgText = nullptr;         // authored: the popup's message

    static constexpr double kShowSeconds = 1.0;

    // A longer message (a save that failed, with why) may stay longer than the usual second.
    void ShowMsg(const std::string& msg, double seconds = kShowSeconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine ShowMsgCo(double seconds);
};
