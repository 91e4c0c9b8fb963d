// An interface button: calls onClick when the finger is released over it after pressing it,
// and tints its target graphic while pressed or switched off. Engine ui layer. onClick holds the
// handlers bound in the scene and listeners added at run time (RemoveAllListeners drops only
// the latter). A button under a non-interactable canvas group behaves as switched off. A press in
// the button's first moment on screen (PressGuard) clicks nothing.
#pragma once
#include <glm/glm.hpp>
#include "engine/ui/Graphic.h"
#include "engine/ui/PressGuard.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Behaviour {
public:
    UIEvent<> onClick;
    bool interactable = true;
    Graphic* targetGraphic = nullptr;  // the graphic on the same object when left empty
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    bool isPressed() const { return pressed; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Graphic* Target();
    void ApplyTint();
    bool pressed = false;
    bool pressCounts = false;  // the finger went down on the button once it had been on screen a moment
    PressGuard guard;
};

}  // namespace engine
