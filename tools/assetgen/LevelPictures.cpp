// The level-select pictures of the normal levels: each level's grave drawn with its clean stone
// through a small depth-buffered rasteriser, lit from the upper left, standing on the lawn of
// its backdrop. Content tool layer.
#include "tools/assetgen/LevelPictures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "tools/assetgen/Shapes.h"
#include "tools/assetgen/Style.h"

namespace assetgen {

namespace {

using Json = nlohmann::json;
using namespace shape;

// The frame every level-select picture shares, and the window inside it.
constexpr int kPicture = 256;
constexpr int kInsideX = 32;
constexpr int kInsideY = 28;
constexpr int kInside = 192;
// The inside is drawn at twice its size and shrunk, which smooths the grave's outline.
constexpr int kDrawn = 2 * kInside;

// A level without a backdrop of its own stands in one of the cemeteries; the picture shows the first.
constexpr const char* kDefaultBackdrop = "art/backgrounds/cemetery_day.png";

Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot3(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 Unit(Vec3 a) {
  const float len = std::sqrt(Dot3(a, a));
  return len > 0.0f ? Vec3{a.x / len, a.y / len, a.z / len} : Vec3{0.0f, 0.0f, -1.0f};
}

// The lawn of a portrait backdrop, where the game's grave stands: a square across its lower
// middle.
Canvas BackdropWindow(const Canvas& backdrop) {
  const int side = std::min(backdrop.Width(), backdrop.Height());
  const int top = std::clamp(static_cast<int>(static_cast<float>(backdrop.Height()) * 0.42f), 0,
                             backdrop.Height() - side);
  return backdrop.Cropped((backdrop.Width() - side) / 2, top, side, side).Resized(kDrawn, kDrawn);
}

// The grave as the player sees it (from the front and a little above), fitted to the window.
void DrawGrave(Canvas& c, const GraveMesh& mesh, const Canvas& stone) {
  const Vec3 forward = Unit({0.0f, -0.25f, 1.0f});  // from the eye towards the grave
  const float lift = forward.y;
  const Vec3 up = Unit({-forward.x * lift, 1.0f - forward.y * lift, -forward.z * lift});
  const Vec3 light = Unit({-0.45f, 0.55f, -0.7f});

  struct Projected {
    float x, y, depth;
  };
  std::vector<Projected> at(mesh.vertices.size());
  float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX, maxY = -minX;
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vec3 p = mesh.vertices[i].position;
    at[i] = {p.x, Dot3(p, up), Dot3(p, forward)};
    minX = std::min(minX, at[i].x);
    maxX = std::max(maxX, at[i].x);
    minY = std::min(minY, at[i].y);
    maxY = std::max(maxY, at[i].y);
  }
  if (at.empty()) return;
  const float size = static_cast<float>(kDrawn);
  const float scale = std::min(0.66f * size / std::max(maxX - minX, 1e-3f), 0.74f * size / std::max(maxY - minY, 1e-3f));
  const float centreX = 0.5f * (minX + maxX);
  const float foot = 0.9f * size;
  for (Projected& p : at) {
    p.x = 0.5f * size + (p.x - centreX) * scale;
    p.y = foot - (p.y - minY) * scale;
  }

  // Its shadow on the lawn first, then the stone over it.
  const float halfWidth = 0.5f * (maxX - minX) * scale;
  c.FillSoft(Ellipse({0.5f * size, foot - 2.0f}, halfWidth * 1.08f, halfWidth * 0.16f), Rgba{0.05f, 0.06f, 0.04f, 0.45f},
             10.0f);

  std::vector<float> depth(static_cast<size_t>(kDrawn) * kDrawn, std::numeric_limits<float>::max());
  const float stoneW = static_cast<float>(stone.Width());
  const float stoneH = static_cast<float>(stone.Height());
  for (const auto& tri : mesh.triangles) {
    const GraveVertex& va = mesh.vertices[tri[0]];
    const GraveVertex& vb = mesh.vertices[tri[1]];
    const GraveVertex& vc = mesh.vertices[tri[2]];
    // Faces turned away from the eye are hidden behind the stone anyway.
    if (Dot3(Cross(Sub(vb.position, va.position), Sub(vc.position, va.position)), forward) >= 0.0f) continue;
    const Projected a = at[tri[0]], b = at[tri[1]], d = at[tri[2]];
    const float area = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
    if (std::abs(area) < 1e-6f) continue;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, d.x}))));
    const int x1 = std::min(kDrawn - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, d.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, d.y}))));
    const int y1 = std::min(kDrawn - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, d.y}))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const float px = static_cast<float>(x) + 0.5f;
        const float py = static_cast<float>(y) + 0.5f;
        const float wa = ((b.x - px) * (d.y - py) - (b.y - py) * (d.x - px)) / area;
        const float wb = ((d.x - px) * (a.y - py) - (d.y - py) * (a.x - px)) / area;
        const float wd = 1.0f - wa - wb;
        if (wa < 0.0f || wb < 0.0f || wd < 0.0f) continue;
        const float z = wa * a.depth + wb * b.depth + wd * d.depth;
        float& nearest = depth[static_cast<size_t>(y) * kDrawn + x];
        if (z >= nearest) continue;
        nearest = z;
        const float u = wa * va.uv.x + wb * vb.uv.x + wd * vc.uv.x;
        const float v = wa * va.uv.y + wb * vb.uv.y + wd * vc.uv.y;
        const Vec3 n = Unit({wa * va.normal.x + wb * vb.normal.x + wd * vc.normal.x,
                             wa * va.normal.y + wb * vb.normal.y + wd * vc.normal.y,
                             wa * va.normal.z + wb * vb.normal.z + wd * vc.normal.z});
        // Texture v follows the model file: 0 is the picture's bottom row.
        const Rgba texel = stone.Sample(u * stoneW, (1.0f - v) * stoneH);
        const float lit = 0.52f + 0.62f * std::max(0.0f, Dot3(n, light));
        c.Set(x, y, {Clamp01(texel.r * lit), Clamp01(texel.g * lit), Clamp01(texel.b * lit), 1.0f});
      }
    }
  }
}

std::string Lower(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

bool ReadJson(const std::filesystem::path& file, Json& doc, std::vector<std::string>& errors) {
  std::ifstream in(file);
  doc = Json::parse(in, nullptr, false);
  if (in && doc.is_object()) return true;
  errors.push_back(file.string() + ": cannot be read as a JSON object");
  return false;
}

std::string TextOf(const Json& object, const char* key, const std::string& otherwise) {
  return object.is_object() && object.contains(key) && object[key].is_string() ? object[key].get<std::string>() : otherwise;
}

}  // namespace

std::vector<LevelLook> ReadLevelLooks(const std::filesystem::path& contentDir, std::vector<std::string>& errors) {
  std::vector<LevelLook> looks;
  Json catalogue;
  if (!ReadJson(contentDir / "catalogs/levels.json", catalogue, errors)) return looks;
  const Json& normal = catalogue.contains("normalLevels") ? catalogue["normalLevels"] : Json::array();
  for (const Json& entry : normal) {
    const std::string scene = TextOf(entry, "scene", "");
    if (scene.empty()) continue;
    Json level;
    if (!ReadJson(contentDir / "levels" / (Lower(scene) + ".json"), level, errors)) continue;
    const Json look = level.contains("graveLook") ? level["graveLook"] : Json::object();
    LevelLook l;
    l.scene = scene;
    l.shape = TextOf(look, "shape", "");
    l.stone = l.shape.empty() ? TextOf(level.contains("grave") ? level["grave"] : Json::object(), "stone", "")
                              : TextOf(look, "stone", "greyGranite");
    l.backdrop = TextOf(look, "backdrop", kDefaultBackdrop);
    looks.push_back(std::move(l));
  }
  return looks;
}

std::string LevelPicturePath(const LevelLook& level) { return "art/levels/graves/" + Lower(level.scene) + ".png"; }

Canvas DrawLevelPicture(const GraveMesh& mesh, const Canvas& stone, const Canvas& backdrop) {
  Canvas inside = BackdropWindow(backdrop);
  DrawGrave(inside, mesh, stone);
  const Canvas shown = inside.Resized(kInside, kInside);

  Canvas c(kPicture, kPicture);
  Style frame;
  frame.fill = Hex(0xFFF4E0);
  frame.gloss = 0.3f;
  DrawStyled(c, RoundBox({128, 124}, {112, 112}, 28), frame, 12, 236);
  // Thirty of these come with the first download of the browser game: at the menu's size 32
  // shades a channel look the same as 256 and make a third smaller files.
  const auto coarse = [](float v) { return std::round(v * 31.0f) / 31.0f; };
  c.Fill(RoundBox({128, 124}, {96, 96}, 20), [&](Vec2 p, float) {
    const Rgba t = shown.Get(static_cast<int>(p.x) - kInsideX, static_cast<int>(p.y) - kInsideY);
    return Rgba{coarse(t.r), coarse(t.g), coarse(t.b), t.a};
  });
  return c;
}

}  // namespace assetgen
