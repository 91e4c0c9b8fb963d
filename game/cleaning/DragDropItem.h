// A scene object the finger can slide about in the plane facing the player, with no lock and no
// close button. Game layer, cleaning. No operation of the game creates or addresses it.
#pragma once
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"

class DragDropItem : public engine::Behaviour {
private:
    glm::vec3 screenPosition{0.0f};
    glm::vec3 originalPos{0.0f};

public:
    void OnMouseDown() override;
    void OnMouseDrag() override;
};
