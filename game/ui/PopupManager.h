// The popup telling the player that no video is available: shown for 1.5 seconds; a new request
// restarts the time. Game layer; registers `instance` and dies with its scene.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class PopupManager : public engine::Behaviour {
public:
    static PopupManager* instance;

    engine::GameObject* adsPopup = nullptr;  // authored; its wording is authored with the panel

    static constexpr double kShowSeconds = 1.5;

    void ShowAdsPopup();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine ShowAdsPopupCo();
    engine::RoutineHandle adsPopupCo;
};
