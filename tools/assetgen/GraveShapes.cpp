// The six headstone shapes and how each becomes a model with its atlas. Content tool layer.
// A face is drawn column by column (bottom to top at each x), so a panel needs no triangulation of
// its outline; the edge walls follow each panel's perimeter, leaving out the stretches that rest
// on the slab or against another panel, which no brush could reach and no player could see.
#include "tools/assetgen/GraveShapes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace assetgen {

namespace {

constexpr float kSlabTop = GraveMeasures::slabHeight;
constexpr float kDepth = GraveMeasures::depth;
constexpr float kAtlas = static_cast<float>(GraveMeasures::atlasSize);
constexpr int kRows = 24;
constexpr int kDepthSteps = 3;
constexpr float kEdgeScale = 200.0f;  // atlas pixels per metre of the edge strips and the slab

// n + 1 columns from x0 to x1 with the given bottom and top heights.
std::vector<GraveColumn> Sweep(float x0, float x1, int n, const std::function<float(float)>& bottom,
                               const std::function<float(float)>& top) {
  std::vector<GraveColumn> out;
  for (int i = 0; i <= n; ++i) {
    const float x = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({x, bottom(x), top(x)});
  }
  return out;
}

float Flat(float) { return kSlabTop; }

GravePanel Box(float x0, float x1, float y0, float y1, int n) {
  return {Sweep(x0, x1, n, [y0](float) { return y0; }, [y1](float) { return y1; })};
}

std::vector<GraveShape> MakeShapes() {
  std::vector<GraveShape> shapes;
  {  // A wide arc over straight sides.
    constexpr float r = 0.654f;
    constexpr float cy = 1.5f - r;
    shapes.push_back({"rounded", "headstone with a rounded top",
                      {{Sweep(-0.55f, 0.55f, 44, Flat, [](float x) { return cy + std::sqrt(std::max(0.0f, r * r - x * x)); })}},
                      {-0.34f, 0.45f, 0.34f, 1.05f}});
  }
  {  // Two arcs meeting in a point, each centred beyond the middle.
    constexpr float c = 0.1725f;
    constexpr float r = 0.5f + c;
    const auto top = [](float x) {
      const float dx = std::abs(x) + c;
      return 1.0f + std::sqrt(std::max(0.0f, r * r - dx * dx));
    };
    GravePanel panel{Sweep(-0.5f, 0.0f, 22, Flat, top)};
    std::vector<GraveColumn> right = Sweep(0.0f, 0.5f, 22, Flat, top);
    panel.columns.insert(panel.columns.end(), right.begin() + 1, right.end());
    shapes.push_back({"gothic", "headstone with a pointed gothic arch", {panel}, {-0.3f, 0.42f, 0.3f, 0.92f}});
  }
  {  // Flat top with small bevelled corners.
    const auto top = [](float x) { return 1.25f - std::max(0.0f, std::abs(x) - 0.54f); };
    shapes.push_back({"slab", "flat-topped slab headstone", {{Sweep(-0.6f, 0.6f, 40, Flat, top)}}, {-0.4f, 0.42f, 0.4f, 1.05f}});
  }
  {  // A cross on a low block that carries the inscription.
    GravePanel block{Sweep(-0.42f, -0.09f, 10, Flat, [](float) { return 0.62f; })};
    std::vector<GraveColumn> mid = Sweep(-0.09f, 0.09f, 4, Flat, [](float) { return 0.62f; });
    std::vector<GraveColumn> right = Sweep(0.09f, 0.42f, 10, Flat, [](float) { return 0.62f; });
    block.columns.insert(block.columns.end(), mid.begin() + 1, mid.end());
    block.columns.insert(block.columns.end(), right.begin() + 1, right.end());
    shapes.push_back({"cross", "stone cross on a low inscribed block",
                      {block, Box(-0.09f, 0.09f, 0.62f, 1.85f, 4), Box(-0.38f, -0.09f, 1.3f, 1.5f, 8),
                       Box(0.09f, 0.38f, 1.3f, 1.5f, 8)},
                      {-0.34f, 0.22f, 0.34f, 0.56f}});
  }
  {  // A tapering shaft with a pointed top on an inscribed plinth.
    GravePanel plinth = Box(-0.4f, 0.4f, kSlabTop, 0.52f, 24);
    const auto top = [](float x) {
      const float a = std::abs(x);
      if (a > 0.14f) return 0.52f + (0.2f - a) / 0.06f * 1.33f;
      return 1.85f + (0.14f - a) / 0.14f * 0.2f;
    };
    GravePanel shaft{Sweep(-0.2f, -0.14f, 2, [](float) { return 0.52f; }, top)};
    std::vector<GraveColumn> mid = Sweep(-0.14f, 0.14f, 8, [](float) { return 0.52f; }, top);
    std::vector<GraveColumn> right = Sweep(0.14f, 0.2f, 2, [](float) { return 0.52f; }, top);
    shaft.columns.insert(shaft.columns.end(), mid.begin() + 1, mid.end());
    shaft.columns.insert(shaft.columns.end(), right.begin() + 1, right.end());
    shapes.push_back({"obelisk", "obelisk on an inscribed plinth", {plinth, shaft}, {-0.32f, 0.2f, 0.32f, 0.47f}});
  }
  {  // Two rounded stones grown into one, for a couple.
    const auto top = [](float x) {
      const float d = std::abs(x) - 0.35f;
      return 1.05f + 0.9f * std::sqrt(std::max(0.0f, 0.35f * 0.35f - d * d));
    };
    shapes.push_back({"double", "double headstone with two rounded tops", {{Sweep(-0.7f, 0.7f, 56, Flat, top)}},
                      {-0.58f, 0.4f, 0.58f, 0.95f}});
  }
  return shapes;
}

bool InsidePanel(const GravePanel& panel, float x, float y) {
  const auto& c = panel.columns;
  if (x <= c.front().x || x >= c.back().x) return false;
  for (size_t i = 0; i + 1 < c.size(); ++i) {
    if (x < c[i].x || x > c[i + 1].x || c[i + 1].x - c[i].x < 1e-6f) continue;
    const float t = (x - c[i].x) / (c[i + 1].x - c[i].x);
    return y > Lerp(c[i].bottom, c[i + 1].bottom, t) && y < Lerp(c[i].top, c[i + 1].top, t);
  }
  return false;
}

// Places edge strips of one depth's height, row after row, in the free parts of the atlas.
class StripPacker {
 public:
  StripPacker() : rows_{{8, 714, 1008}, {8, 772, 1008}, {540, 848, 476}, {540, 906, 476}, {540, 964, 476}} {}
  // The atlas pixel where a strip of `length` pixels starts; false when the atlas is full.
  bool Place(float length, Vec2& at) {
    while (row_ < rows_.size()) {
      const Row& r = rows_[row_];
      if (used_ + length <= r.width) {
        at = {r.x + used_, r.y};
        used_ += length;
        return true;
      }
      ++row_;
      used_ = 0.0f;
    }
    return false;
  }
  // Leaves a gap, so the next strip's gutter does not bleed into this one.
  void Break() { used_ += 6.0f; }

 private:
  struct Row {
    float x, y, width;
  };
  std::vector<Row> rows_;
  size_t row_ = 0;
  float used_ = 0.0f;
};

void BuildSlab(MeshBuilder& w) {
  constexpr float hx = 0.75f;
  constexpr float hz = 0.25f;
  constexpr float h = kSlabTop;
  constexpr float s = kEdgeScale;
  struct Face {
    Vec3 normal;
    GravePart part;
    std::function<Vec3(float, float)> at;  // (i, j) in 0..1
    Vec2 origin;
    Vec2 size;  // atlas pixels
    int cols, rows;
  };
  const Face faces[] = {
      {{0, 1, 0}, GravePart::BaseTop, [](float i, float j) { return Vec3{-hx + 2 * hx * i, h, hz - 2 * hz * j}; },
       {8, 848}, {2 * hx * s, 2 * hz * s}, 16, 6},
      {{0, 0, -1}, GravePart::BaseSide, [](float i, float j) { return Vec3{-hx + 2 * hx * i, h - h * j, -hz}; },
       {8, 956}, {2 * hx * s, h * s}, 16, 2},
      {{0, 0, 1}, GravePart::BaseSide, [](float i, float j) { return Vec3{hx - 2 * hx * i, h - h * j, hz}; },
       {8, 990}, {2 * hx * s, h * s}, 16, 2},
      {{-1, 0, 0}, GravePart::BaseSide, [](float i, float j) { return Vec3{-hx, h - h * j, hz - 2 * hz * i}; },
       {322, 956}, {2 * hz * s, h * s}, 6, 2},
      {{1, 0, 0}, GravePart::BaseSide, [](float i, float j) { return Vec3{hx, h - h * j, -hz + 2 * hz * i}; },
       {322, 990}, {2 * hz * s, h * s}, 6, 2},
  };
  for (const Face& f : faces) {
    std::vector<uint32_t> ids;
    for (int j = 0; j <= f.rows; ++j) {
      for (int i = 0; i <= f.cols; ++i) {
        const float fi = static_cast<float>(i) / static_cast<float>(f.cols);
        const float fj = static_cast<float>(j) / static_cast<float>(f.rows);
        ids.push_back(w.Vertex(f.at(fi, fj), f.normal, {f.origin.x + fi * f.size.x, f.origin.y + fj * f.size.y}));
      }
    }
    const auto id = [&](int i, int j) { return ids[static_cast<size_t>(j * (f.cols + 1) + i)]; };
    for (int j = 0; j < f.rows; ++j) {
      for (int i = 0; i < f.cols; ++i) w.Quad(id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1), f.part);
    }
  }
}

}  // namespace

const std::vector<GraveShape>& GraveShapeList() {
  static const std::vector<GraveShape> kShapes = MakeShapes();
  return kShapes;
}

ShapedGrave BuildShapedGrave(const GraveShape& shape) {
  ShapedGrave out;
  MeshBuilder w(out.mesh);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const GravePanel& p : shape.panels) {
    for (const GraveColumn& c : p.columns) {
      minX = std::min(minX, c.x);
      maxX = std::max(maxX, c.x);
      minY = std::min(minY, c.bottom);
      maxY = std::max(maxY, c.top);
    }
  }
  // Front and back: one planar projection each, so panels that do not overlap in the stone do
  // not overlap in the atlas either.
  const float frontScale = std::min(590.0f / (maxX - minX), 692.0f / (maxY - minY));
  const float backScale = std::min(404.0f / (maxX - minX), 692.0f / (maxY - minY));
  const auto frontPx = [&](float x, float y) { return Vec2{8.0f + (x - minX) * frontScale, 8.0f + (maxY - y) * frontScale}; };
  const auto backPx = [&](float x, float y) { return Vec2{610.0f + (maxX - x) * backScale, 8.0f + (maxY - y) * backScale}; };
  const float zFront = -kDepth / 2.0f;
  const float zBack = kDepth / 2.0f;
  for (const GravePanel& p : shape.panels) {
    for (int side = 0; side < 2; ++side) {
      const float z = side == 0 ? zFront : zBack;
      const Vec3 normal{0.0f, 0.0f, side == 0 ? -1.0f : 1.0f};
      std::vector<uint32_t> ids;
      for (const GraveColumn& c : p.columns) {
        for (int j = 0; j <= kRows; ++j) {
          const float y = Lerp(c.bottom, c.top, static_cast<float>(j) / kRows);
          ids.push_back(w.Vertex({c.x, y, z}, normal, side == 0 ? frontPx(c.x, y) : backPx(c.x, y)));
        }
      }
      const auto id = [&](size_t i, int j) { return ids[i * (kRows + 1) + static_cast<size_t>(j)]; };
      for (size_t i = 0; i + 1 < p.columns.size(); ++i) {
        for (int j = 0; j < kRows; ++j) {
          w.Quad(id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1), side == 0 ? GravePart::Front : GravePart::Back);
        }
      }
    }
  }
  // The edge walls: each panel's outline, clockwise (up the left, along the top, down the
  // right, back along the bottom), without the stretches no one can reach.
  StripPacker packer;
  for (const GravePanel& p : shape.panels) {
    std::vector<Vec2> outline;
    outline.push_back({p.columns.front().x, p.columns.front().bottom});
    for (const GraveColumn& c : p.columns) outline.push_back({c.x, c.top});
    outline.push_back({p.columns.back().x, p.columns.back().bottom});
    for (size_t i = p.columns.size(); i-- > 0;) outline.push_back({p.columns[i].x, p.columns[i].bottom});
    for (size_t k = 0; k + 1 < outline.size(); ++k) {
      const Vec2 a = outline[k];
      const Vec2 b = outline[k + 1];
      const float len = Length(b - a);
      if (len < 1e-5f) continue;
      const Vec2 d = (b - a) * (1.0f / len);
      const Vec2 n{-d.y, d.x};
      const Vec2 probe = (a + b) * 0.5f + n * 0.01f;
      if (probe.y < kSlabTop + 1e-3f) continue;
      bool hidden = false;
      for (const GravePanel& other : shape.panels) hidden = hidden || (&other != &p && InsidePanel(other, probe.x, probe.y));
      if (hidden) {
        packer.Break();
        continue;
      }
      Vec2 at;
      if (!packer.Place(len * kEdgeScale, at)) continue;  // the atlas is full: left open
      std::vector<uint32_t> ids;
      for (int r = 0; r <= kDepthSteps; ++r) {
        const float t = static_cast<float>(r) / kDepthSteps;
        const float z = Lerp(zFront, zBack, t);
        ids.push_back(w.Vertex({a.x, a.y, z}, {n.x, n.y, 0.0f}, {at.x, at.y + t * kDepth * kEdgeScale}));
        ids.push_back(w.Vertex({b.x, b.y, z}, {n.x, n.y, 0.0f}, {at.x + len * kEdgeScale, at.y + t * kDepth * kEdgeScale}));
      }
      for (int r = 0; r < kDepthSteps; ++r) {
        const size_t i = static_cast<size_t>(r) * 2;
        w.Quad(ids[i], ids[i + 1], ids[i + 3], ids[i + 2], GravePart::Edge);
      }
    }
    packer.Break();
  }
  BuildSlab(w);
  const Vec2 p0 = frontPx(shape.plaque[0], shape.plaque[3]);
  const Vec2 p1 = frontPx(shape.plaque[2], shape.plaque[1]);
  out.plaqueUv[0] = p0.x / kAtlas;
  out.plaqueUv[1] = p0.y / kAtlas;
  out.plaqueUv[2] = p1.x / kAtlas;
  out.plaqueUv[3] = p1.y / kAtlas;
  return out;
}

}  // namespace assetgen
