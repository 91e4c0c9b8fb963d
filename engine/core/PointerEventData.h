// What the interface event system tells a behaviour about the finger. Engine core layer.
#pragma once
#include <glm/glm.hpp>

namespace engine {

class GameObject;

struct PointerEventData {
    glm::vec2 position{0.0f};       // screen pixels, origin top-left
    glm::vec2 delta{0.0f};          // movement since the last frame
    glm::vec2 pressPosition{0.0f};  // where the finger went down
    int pointerId = 0;
    GameObject* pointerPress = nullptr;  // the element that received the down
    GameObject* pointerDrag = nullptr;   // the element being dragged, if any
    GameObject* pointerEnter = nullptr;  // the element under the finger now
    bool dragging = false;
    bool used = false;
    // Set by Behaviour's own (empty) pointer handlers: the event system passes an event up the
    // parent chain until a behaviour that really handles it has seen it.
    bool unhandled = false;
};

}  // namespace engine
