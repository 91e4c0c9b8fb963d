// The karma counter of a level scene: shows the player's karma when it becomes active and
// whenever a screen that changed the karma asks. Game layer; registers `instance`.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

class DisplayKarmaPts : public engine::Behaviour {
public:
    static DisplayKarmaPts* instance;

    engine::Text* karmaPtsText = nullptr;  // authored

    void UpdateKarmaPts();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};
