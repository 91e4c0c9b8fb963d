// Clips the interface below its object to the object's rectangle, for drawing and for the finger
// (a scroll view's viewport carries one). Engine ui layer. Clipping is axis-aligned in canvas
// space: a turned mask clips to its bounding box.
#pragma once
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {};

}  // namespace engine
