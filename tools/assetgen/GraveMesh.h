// The grave model: a headstone with a rounded top and rounded edges on a base slab, with one
// non-overlapping UV atlas over the whole texture, and its Wavefront OBJ text.
// Content tool layer. Units are metres: base on y = 0, front face toward -z, headstone 1.2 wide,
// 1.6 tall (with the slab) and 0.25 deep. The atlas is laid out for 1024x1024 textures.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// Which part of the model a texel or triangle belongs to; the texture painters shade by it.
enum class GravePart : uint8_t { None, Front, Back, Edge, BaseTop, BaseSide };

struct GraveVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;  // OBJ convention: v = 0 is the bottom row of the picture
};

struct GraveMesh {
  std::vector<GraveVertex> vertices;
  std::vector<std::array<uint32_t, 3>> triangles;  // cross(b - a, c - a) points out of the stone
  std::vector<GravePart> parts;                     // one per triangle
};

// The measures the textures need to place the engraved plaque and the dirt.
struct GraveMeasures {
  static constexpr float halfWidth = 0.6f;
  static constexpr float depth = 0.25f;
  static constexpr float slabHeight = 0.15f;  // the headstone stands on the slab's top
  static constexpr float top = 1.6f;
  // The engraved plaque on the front face (x from -plaqueHalfWidth, y from plaqueBottom).
  static constexpr float plaqueHalfWidth = 0.36f;
  static constexpr float plaqueBottom = 0.5f;
  static constexpr float plaqueTop = 1.18f;
  static constexpr int atlasSize = 1024;
};

// Adds a model's vertices and triangles, with atlas pixels for texture coordinates.
class MeshBuilder {
 public:
  explicit MeshBuilder(GraveMesh& mesh) : mesh_(mesh) {}

  // uvPixel is in atlas pixels from the top-left corner.
  uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uvPixel);
  // Two triangles over a quad given in order around it; each is turned to face along its normal,
  // and one without area is left out.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, GravePart part);
  void Triangle(uint32_t a, uint32_t b, uint32_t c, GravePart part);

  // A flat rectangle split into cols x rows quads; corner(i, j) gives position and atlas pixel.
  template <typename Corner>
  void Grid(int cols, int rows, Vec3 normal, GravePart part, Corner corner) {
    const uint32_t first = static_cast<uint32_t>(mesh_.vertices.size());
    for (int j = 0; j <= rows; ++j) {
      for (int i = 0; i <= cols; ++i) {
        Vec3 p;
        Vec2 px;
        corner(i, j, p, px);
        Vertex(p, normal, px);
      }
    }
    const auto at = [&](int i, int j) { return first + static_cast<uint32_t>(j * (cols + 1) + i); };
    for (int j = 0; j < rows; ++j) {
      for (int i = 0; i < cols; ++i) Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), part);
    }
  }

 private:
  GraveMesh& mesh_;
};

// Where a texel of the 1024x1024 atlas lies on a model.
struct SurfaceTexel {
  Vec3 p;
  Vec3 n;
  GravePart part = GravePart::None;
};
// Every texel of the atlas, found by drawing the model's triangles in UV space; texels outside
// every island stay GravePart::None, and islands are grown by a few texels.
std::vector<SurfaceTexel> MapSurface(const GraveMesh& mesh);

GraveMesh BuildGraveMesh();
std::string GraveMeshToObj(const GraveMesh& mesh);

}  // namespace assetgen
