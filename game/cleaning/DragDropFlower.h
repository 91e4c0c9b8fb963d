// One flower on the grave that the player drags into place with the finger: a tap shows its close
// button, a drag hides it, and once the step is confirmed it stays where it was left. Game layer,
// cleaning. Finger events reach it through its collider; the copy is made by the step controller.
#pragma once
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/cleaning/DragPlane.h"

class DragDropFlower : public engine::Behaviour {
public:
    int flowerIndex = 0;
    engine::Transform* desiredPosTransform = nullptr;

private:
    glm::vec3 screenPosition{0.0f};
    glm::vec3 originalPos{0.0f};

public:
    engine::GameObject* closeGo = nullptr;
    bool canMove = false;

private:
    float duration = 0.0f;

public:
    // Set by the template: the grave's front, which the flower cannot be dragged off.
    DragArea dragArea;

    void TurnOffMove();

    void OnEnable() override;
    void Update() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

    float heldSeconds() const { return duration; }
    glm::vec3 grabbedAt() const { return originalPos; }
};
