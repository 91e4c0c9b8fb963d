// An interface switch: each click flips isOn, shows or hides its checkmark graphic and calls
// onValueChanged with the new value. Engine ui layer. SetIsOn changes it from code (without
// notifying when notify is false). A press in its first moment on screen (PressGuard) flips nothing.
#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/PressGuard.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Toggle : public Behaviour {
public:
    UIEvent<bool> onValueChanged;
    bool interactable = true;
    Graphic* graphic = nullptr;  // the checkmark, shown while on

    bool isOn() const { return on; }
    void SetIsOn(bool value, bool notify = true);

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool on = true;
    bool pressCounts = false;
    PressGuard guard;
};

}  // namespace engine
