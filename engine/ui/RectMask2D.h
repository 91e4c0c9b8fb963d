// Clips the interface below its object to the object's rectangle, for drawing and for the finger
// (a scroll view's viewport carries one). Engine ui layer. Clipping is axis-aligned in canvas
// space: a turned mask clips to its bounding box. padding (left, bottom, right, top, canvas units)
// keeps the clip inside a frame drawn on the rectangle's edges.
#pragma once
#include <glm/glm.hpp>
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {
public:
    glm::vec4 padding{0.0f};
};

}  // namespace engine
