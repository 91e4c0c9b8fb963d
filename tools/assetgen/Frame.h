// Places shapes drawn in a tool's own upright frame (working point at the origin, handle towards
// +y, pixels) onto a canvas turned, moved and scaled. Content tool layer. Turning and uniform
// scaling keep distances true, so placed shapes still suit the canvas's tile skipping.
#pragma once

#include "tools/assetgen/Canvas.h"

namespace assetgen {

struct Frame {
  Vec2 origin;         // where the local origin lands on the canvas
  float angle = 0.0f;  // turn of the local axes, radians (y down, so positive turns clockwise)
  float scale = 1.0f;

  Vec2 ToLocal(Vec2 p) const { return Rotated(p - origin, -angle) * (1.0f / scale); }
  Vec2 ToCanvas(Vec2 local) const { return origin + Rotated(local * scale, angle); }
  Sdf Place(Sdf local) const {
    return [f = *this, s = std::move(local)](Vec2 p) { return s(f.ToLocal(p)) * f.scale; };
  }
};

}  // namespace assetgen
