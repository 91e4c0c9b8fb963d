// The headstone shapes of the levels' graves: each an outline made of panels (columns of a bottom
// and a top height along x), extruded to the stone's depth and stood on the base slab, with one
// non-overlapping UV atlas laid out for 1024x1024 textures. Content tool layer.
// Atlas: front face top left, back face top right, the edge walls as strips below them and in the
// bottom right, the slab's faces bottom left. Units are metres, front face toward -z, base on y = 0.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/GraveMesh.h"

namespace assetgen {

struct GraveColumn {
  float x;
  float bottom;
  float top;
};

// Columns in x order; two columns may share an x where the outline steps up or down.
struct GravePanel {
  std::vector<GraveColumn> columns;
};

struct GraveShape {
  std::string name;     // as a level file names it
  std::string purpose;  // one line for the README
  std::vector<GravePanel> panels;
  // The plaque on the front face where the engraving is carved: x0, y0, x1, y1 in metres.
  float plaque[4];
};

const std::vector<GraveShape>& GraveShapeList();

struct ShapedGrave {
  GraveMesh mesh;
  float plaqueUv[4];  // the plaque in texture fractions, origin top-left: u0, v0, u1, v1
};

ShapedGrave BuildShapedGrave(const GraveShape& shape);

}  // namespace assetgen
