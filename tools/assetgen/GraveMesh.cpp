// Builds the grave model and writes it as OBJ. Content tool layer.
// The headstone's outline is straight sides, two corner fillets and one wide arc, all with shared
// centres for the front face, the rounded edge and the back, so the edge sweep meets both faces
// vertex for vertex. Every part has its own rectangle of the atlas (see the README).
#include "tools/assetgen/GraveMesh.h"

#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

using M = GraveMeasures;

constexpr float kBevel = 0.03f;          // radius of the rounded edge
constexpr float kArcRadius = 1.0f;       // the wide top arc
constexpr float kFilletRadius = 0.15f;   // the shoulders
constexpr int kColumns = 40;             // front/back grid, along the top curve
constexpr int kRows = 24;
constexpr int kBevelSteps = 4;           // per quarter of the edge's cross-section
constexpr int kEdgeMiddleSteps = 2;
constexpr float kAtlas = static_cast<float>(M::atlasSize);

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot3(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct OutlinePoint {
  Vec2 inset;   // on the front and back faces
  Vec2 normal;  // outward, in the face plane
};

// The shape of the headstone's outline, shared by the faces and the edge.
struct Outline {
  float arcCentreY;
  float shoulderY;   // where the straight sides end
  Vec2 tangentDir;   // from the arc centre towards the right fillet's centre
  float filletAngle;
  float arcHalfAngle;

  Outline() {
    arcCentreY = M::top - kArcRadius;
    const float fx = M::halfWidth - kFilletRadius;
    const float reach = kArcRadius - kFilletRadius;
    shoulderY = arcCentreY + std::sqrt(reach * reach - fx * fx);
    tangentDir = {fx / reach, (shoulderY - arcCentreY) / reach};
    filletAngle = std::acos(tangentDir.x);   // from pointing sideways up to the tangent direction
    arcHalfAngle = std::asin(tangentDir.x);  // from straight up to the tangent direction
  }

  // A point of the inset top curve, u from 0 (left shoulder) to 1 (right shoulder), by arc length.
  OutlinePoint Top(float u) const {
    const float filletR = kFilletRadius - kBevel;
    const float arcR = kArcRadius - kBevel;
    const float lf = filletR * filletAngle;
    const float la = arcR * 2.0f * arcHalfAngle;
    float s = u * (2.0f * lf + la);
    const float fx = M::halfWidth - kFilletRadius;
    Vec2 centre;
    float angle;
    float radius;
    if (s < lf) {
      centre = {-fx, shoulderY};
      angle = kPi - (s / lf) * filletAngle;
      radius = filletR;
    } else if (s <= lf + la) {
      s -= lf;
      centre = {0.0f, arcCentreY};
      angle = kPi / 2.0f + arcHalfAngle - (s / la) * 2.0f * arcHalfAngle;
      radius = arcR;
    } else {
      s -= lf + la;
      centre = {fx, shoulderY};
      angle = filletAngle - (s / lf) * filletAngle;
      radius = filletR;
    }
    const Vec2 n{std::cos(angle), std::sin(angle)};
    return {centre + n * radius, n};
  }
};

void BuildHeadstone(MeshBuilder& b, const Outline& outline) {
  const float halfInset = M::halfWidth - kBevel;
  const float bottom = M::slabHeight;
  const float zFront = -M::depth / 2.0f;
  const float zBack = M::depth / 2.0f;
  const float faceTop = M::top - kBevel;

  std::vector<OutlinePoint> tops;
  for (int i = 0; i <= kColumns; ++i) tops.push_back(outline.Top(static_cast<float>(i) / kColumns));
  tops.front().inset.x = -halfInset;  // exact shoulders, so the faces' sides are straight
  tops.back().inset.x = halfInset;
  tops.front().inset.y = tops.back().inset.y = outline.shoulderY;

  const auto facePoint = [&](int i, int j) {
    const Vec2 t = tops[static_cast<size_t>(i)].inset;
    return Vec2{t.x, bottom + (t.y - bottom) * static_cast<float>(j) / kRows};
  };
  // Front: 500 atlas pixels per metre at (8, 8); back: 250 per metre at (594, 8), seen from behind.
  b.Grid(kColumns, kRows, {0, 0, -1}, GravePart::Front, [&](int i, int j, Vec3& p, Vec2& px) {
    const Vec2 q = facePoint(i, j);
    p = {q.x, q.y, zFront};
    px = {8.0f + (q.x + halfInset) * 500.0f, 8.0f + (faceTop - q.y) * 500.0f};
  });
  b.Grid(kColumns, kRows, {0, 0, 1}, GravePart::Back, [&](int i, int j, Vec3& p, Vec2& px) {
    const Vec2 q = facePoint(i, j);
    p = {q.x, q.y, zBack};
    px = {594.0f + (halfInset - q.x) * 250.0f, 8.0f + (faceTop - q.y) * 250.0f};
  });

  // The edge: up the left side, over the top, down the right side.
  std::vector<OutlinePoint> path;
  for (int j = 0; j <= kRows; ++j) path.push_back({facePoint(0, j), {-1.0f, 0.0f}});
  for (int i = 1; i < kColumns; ++i) path.push_back(tops[static_cast<size_t>(i)]);
  for (int j = kRows; j >= 0; --j) path.push_back({facePoint(kColumns, j), {1.0f, 0.0f}});

  std::vector<float> along(path.size(), 0.0f);
  for (size_t k = 1; k < path.size(); ++k) {
    const Vec2 a = path[k - 1].inset + path[k - 1].normal * kBevel;
    const Vec2 c = path[k].inset + path[k].normal * kBevel;
    along[k] = along[k - 1] + Length(c - a);
  }

  constexpr int kRings = 2 * kBevelSteps + kEdgeMiddleSteps;
  const float quarter = kBevel * kPi / 2.0f;
  const float middle = M::depth - 2.0f * kBevel;
  std::vector<uint32_t> ids;
  for (size_t k = 0; k < path.size(); ++k) {
    const OutlinePoint& o = path[k];
    for (int r = 0; r <= kRings; ++r) {
      float out;  // how far beyond the inset outline
      float z;
      float outN;  // normal's share along the outline normal
      float zN;
      float t;    // length along the cross-section, front to back
      if (r <= kBevelSteps) {
        const float a = static_cast<float>(r) / kBevelSteps * kPi / 2.0f;
        out = kBevel * std::sin(a);
        z = zFront + kBevel - kBevel * std::cos(a);
        outN = std::sin(a);
        zN = -std::cos(a);
        t = kBevel * a;
      } else if (r <= kBevelSteps + kEdgeMiddleSteps) {
        const float f = static_cast<float>(r - kBevelSteps) / kEdgeMiddleSteps;
        out = kBevel;
        z = zFront + kBevel + middle * f;
        outN = 1.0f;
        zN = 0.0f;
        t = quarter + middle * f;
      } else {
        const float a = static_cast<float>(r - kBevelSteps - kEdgeMiddleSteps) / kBevelSteps * kPi / 2.0f;
        out = kBevel * std::cos(a);
        z = zBack - kBevel + kBevel * std::sin(a);
        outN = std::cos(a);
        zN = std::sin(a);
        t = quarter + middle + kBevel * a;
      }
      const Vec2 q = o.inset + o.normal * out;
      // The edge strip: 250 atlas pixels per metre at (8, 734).
      ids.push_back(b.Vertex({q.x, q.y, z}, {o.normal.x * outN, o.normal.y * outN, zN},
                             {8.0f + along[k] * 250.0f, 734.0f + t * 250.0f}));
    }
  }
  const auto at = [&](size_t k, int r) { return ids[k * (kRings + 1) + static_cast<size_t>(r)]; };
  for (size_t k = 0; k + 1 < path.size(); ++k) {
    for (int r = 0; r < kRings; ++r) b.Quad(at(k, r), at(k + 1, r), at(k + 1, r + 1), at(k, r + 1), GravePart::Edge);
  }
}

void BuildSlab(MeshBuilder& b) {
  constexpr float hx = 0.75f;
  constexpr float hz = 0.25f;
  constexpr float h = M::slabHeight;
  constexpr float s = 250.0f;  // atlas pixels per metre
  const auto lerp = [](float a, float c, int i, int n) { return a + (c - a) * static_cast<float>(i) / n; };
  b.Grid(16, 6, {0, 1, 0}, GravePart::BaseTop, [&](int i, int j, Vec3& p, Vec2& px) {
    p = {lerp(-hx, hx, i, 16), h, lerp(hz, -hz, j, 6)};
    px = {8.0f + (p.x + hx) * s, 821.0f + (hz - p.z) * s};
  });
  b.Grid(16, 2, {0, 0, -1}, GravePart::BaseSide, [&](int i, int j, Vec3& p, Vec2& px) {
    p = {lerp(-hx, hx, i, 16), lerp(h, 0.0f, j, 2), -hz};
    px = {8.0f + (p.x + hx) * s, 962.0f + (h - p.y) * s};
  });
  b.Grid(16, 2, {0, 0, 1}, GravePart::BaseSide, [&](int i, int j, Vec3& p, Vec2& px) {
    p = {lerp(hx, -hx, i, 16), lerp(h, 0.0f, j, 2), hz};
    px = {399.0f + (hx - p.x) * s, 821.0f + (h - p.y) * s};
  });
  b.Grid(6, 2, {-1, 0, 0}, GravePart::BaseSide, [&](int i, int j, Vec3& p, Vec2& px) {
    p = {-hx, lerp(h, 0.0f, j, 2), lerp(hz, -hz, i, 6)};
    px = {399.0f + (hz - p.z) * s, 874.0f + (h - p.y) * s};
  });
  b.Grid(6, 2, {1, 0, 0}, GravePart::BaseSide, [&](int i, int j, Vec3& p, Vec2& px) {
    p = {hx, lerp(h, 0.0f, j, 2), lerp(-hz, hz, i, 6)};
    px = {540.0f + (p.z + hz) * s, 874.0f + (h - p.y) * s};
  });
}

}  // namespace

uint32_t MeshBuilder::Vertex(Vec3 p, Vec3 n, Vec2 uvPixel) {
  mesh_.vertices.push_back({p, n, {uvPixel.x / kAtlas, 1.0f - uvPixel.y / kAtlas}});
  return static_cast<uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBuilder::Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, GravePart part) {
  Triangle(a, b, c, part);
  Triangle(a, c, d, part);
}

void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c, GravePart part) {
  const Vec3 pa = mesh_.vertices[a].position;
  const Vec3 face = Cross(mesh_.vertices[b].position - pa, mesh_.vertices[c].position - pa);
  if (Dot3(face, face) < 1e-18f) return;  // no area: a column of zero width where an outline steps
  const Vec3 n = mesh_.vertices[a].normal + mesh_.vertices[b].normal + mesh_.vertices[c].normal;
  if (Dot3(face, n) < 0.0f) std::swap(b, c);
  mesh_.triangles.push_back({a, b, c});
  mesh_.parts.push_back(part);
}

GraveMesh BuildGraveMesh() {
  GraveMesh mesh;
  MeshBuilder builder(mesh);
  BuildHeadstone(builder, Outline());
  BuildSlab(builder);
  return mesh;
}

std::string GraveMeshToObj(const GraveMesh& mesh) {
  std::string out =
      "# Gravecare placeholder grave: headstone with a rounded top on a base slab.\n"
      "# Metres; base on y = 0, front toward -z. One UV atlas without overlaps (v = 0 at the bottom).\n";
  out += "# " + std::to_string(mesh.vertices.size()) + " vertices, " + std::to_string(mesh.triangles.size()) +
         " triangles\n";
  char line[96];
  for (const GraveVertex& v : mesh.vertices) {
    std::snprintf(line, sizeof line, "v %.5f %.5f %.5f\n", v.position.x, v.position.y, v.position.z);
    out += line;
  }
  for (const GraveVertex& v : mesh.vertices) {
    std::snprintf(line, sizeof line, "vt %.6f %.6f\n", v.uv.x, v.uv.y);
    out += line;
  }
  for (const GraveVertex& v : mesh.vertices) {
    const float len = std::sqrt(Dot3(v.normal, v.normal));
    const float inv = len > 0.0f ? 1.0f / len : 0.0f;
    std::snprintf(line, sizeof line, "vn %.5f %.5f %.5f\n", v.normal.x * inv, v.normal.y * inv, v.normal.z * inv);
    out += line;
  }
  for (const auto& t : mesh.triangles) {
    const unsigned a = t[0] + 1;
    const unsigned b = t[1] + 1;
    const unsigned c = t[2] + 1;
    std::snprintf(line, sizeof line, "f %u/%u/%u %u/%u/%u %u/%u/%u\n", a, a, a, b, b, b, c, c, c);
    out += line;
  }
  return out;
}

}  // namespace assetgen
