// The levels' graves: every headstone shape as a model with its atlas notes, and for every stone
// its clean and wet pictures, shaded texel by texel at the point of the model each texel shows.
// Content tool layer. The engraving is not drawn here: the game carves each level's own
// inscription into the plaque the notes name, so forty graves need only these pictures.
// The pictures of one shape are shaded on worker threads and written in a fixed order.
#include <cmath>
#include <cstdio>
#include <map>
#include <thread>

#include "tools/assetgen/Generators.h"
#include "tools/assetgen/GraveShapes.h"
#include "tools/assetgen/LevelPictures.h"
#include "tools/assetgen/Noise.h"

namespace assetgen {

namespace {

constexpr int kSize = GraveMeasures::atlasSize;

enum class Grain { Granite, Marble, Sandstone };

struct StoneKind {
  const char* name;
  const char* words;  // for the README
  Grain grain;
  Rgba low, high;     // the broad colour field
  Rgba dark, light;   // specks, veins or bands
  uint32_t seed;
};

const StoneKind kStones[] = {
    {"greyGranite", "grey granite", Grain::Granite, Hex(0x7C8086), Hex(0x9EA1A5), Hex(0x34363B), Hex(0xE2E1DC), 11},
    {"whiteMarble", "white marble", Grain::Marble, Hex(0xDCDAD4), Hex(0xF3F1EC), Hex(0x8E9096), Hex(0xFFFFFF), 61},
    {"redSandstone", "red sandstone", Grain::Sandstone, Hex(0x93482F), Hex(0xB66A49), Hex(0x6E3321), Hex(0xD89C76), 71},
    {"blackGranite", "black granite", Grain::Granite, Hex(0x1C1D20), Hex(0x2C2E33), Hex(0x0C0C0E), Hex(0x9A9CA2), 81},
};

Rgba Scale(Rgba c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

Rgba StoneField(const StoneKind& k, Vec3 p) {
  const uint32_t s = k.seed;
  switch (k.grain) {
    case Grain::Granite: {
      Rgba c = Mix(k.low, k.high, Fbm(p.x * 5.0f, p.y * 5.0f, p.z * 5.0f, 4, s));
      c = Scale(c, 0.94f + 0.1f * ValueNoise(p.x * 140.0f, p.y * 140.0f, p.z * 140.0f, s + 1));
      const float dark = SmoothStep(0.70f, 0.80f, ValueNoise(p.x * 110.0f + 3.1f, p.y * 110.0f, p.z * 110.0f, s + 2));
      const float light = SmoothStep(0.78f, 0.86f, ValueNoise(p.x * 130.0f, p.y * 130.0f + 7.7f, p.z * 130.0f, s + 3));
      return Mix(Mix(c, k.dark, dark * 0.85f), k.light, light * 0.7f);
    }
    case Grain::Marble: {
      Rgba c = Mix(k.low, k.high, Fbm(p.x * 3.0f, p.y * 3.0f, p.z * 3.0f, 3, s));
      // Veins: thin dark lines where a warped stripe pattern crosses zero.
      const float warp = 5.0f * Fbm(p.x * 2.5f, p.y * 2.5f, p.z * 2.5f, 4, s + 1);
      const float vein = std::abs(std::sin((p.x * 2.0f + p.y * 3.5f + p.z + warp) * kPi));
      c = Mix(c, k.dark, 0.55f * (1.0f - SmoothStep(0.0f, 0.07f, vein)));
      c = Mix(c, k.dark, 0.2f * (1.0f - SmoothStep(0.0f, 0.25f, vein)));
      return Scale(c, 0.97f + 0.05f * ValueNoise(p.x * 90.0f, p.y * 90.0f, p.z * 90.0f, s + 2));
    }
    case Grain::Sandstone: {
      // Bedding: soft horizontal bands, with a coarse sandy grain.
      const float band = Fbm(p.x * 1.5f, p.y * 14.0f, p.z * 1.5f, 3, s);
      Rgba c = Mix(k.low, k.high, band);
      c = Mix(c, k.light, 0.3f * SmoothStep(0.62f, 0.75f, band));
      const float grit = ValueNoise(p.x * 170.0f, p.y * 170.0f, p.z * 170.0f, s + 1);
      c = Scale(c, 0.9f + 0.18f * grit);
      return Mix(c, k.dark, 0.6f * SmoothStep(0.82f, 0.9f, ValueNoise(p.x * 60.0f, p.y * 60.0f, p.z * 60.0f, s + 2)));
    }
  }
  return k.low;
}

// The clean stone: the field, the slab a shade duller, the sides rougher, and the sunken plaque.
Rgba CleanStone(const StoneKind& k, const GraveShape& shape, const SurfaceTexel& s) {
  Rgba c = StoneField(k, s.p);
  if (s.part == GravePart::BaseTop || s.part == GravePart::BaseSide) return Mix(Scale(c, 0.86f), Hex(0x857C70), 0.18f);
  if (s.part == GravePart::Edge) return Scale(c, 0.9f);
  if (s.part != GravePart::Front) return c;
  const float dl = s.p.x - shape.plaque[0];
  const float dr = shape.plaque[2] - s.p.x;
  const float db = s.p.y - shape.plaque[1];
  const float dt = shape.plaque[3] - s.p.y;
  const float inside = std::min({dl, dr, db, dt});
  if (inside > 0.0f) {
    // Finer polished and a little darker; the upper-left walls in shade, the lower-right lit.
    Rgba panel = Mix(c, Scale(k.low, 0.7f), 0.35f);
    if (inside < 0.01f) {
      const bool lit = std::min(dr, db) < std::min(dl, dt);
      panel = lit ? Mix(c, Hex(0xFFFFFF), 0.3f) : Scale(c, 0.5f);
    }
    if (std::abs(inside - 0.03f) < 0.003f) panel = Scale(panel, 0.6f);  // the engraved border line
    return panel;
  }
  if (inside > -0.006f) return Mix(c, Hex(0xFFFFFF), 0.18f);  // the polished rim
  return c;
}

// Wet: darker and more saturated, with running films and drops that catch the light.
Rgba WetStone(const StoneKind& k, const GraveShape& shape, const SurfaceTexel& s) {
  Rgba c = CleanStone(k, shape, s);
  const float grey = (c.r + c.g + c.b) / 3.0f;
  c = Scale(Mix(Rgba{grey, grey, grey, 1.0f}, c, 1.25f), 0.6f);
  c = Mix(c, Hex(0x2C3440), 0.1f);
  const float film = Fbm(s.p.x * 14.0f, s.p.y * 1.6f, s.p.z * 14.0f, 3, k.seed + 21);
  c = Mix(c, Hex(0xD5E2EE), 0.25f * SmoothStep(0.58f, 0.72f, film));
  const float drop = SmoothStep(0.80f, 0.86f, ValueNoise(s.p.x * 60.0f, s.p.y * 60.0f, s.p.z * 60.0f, k.seed + 22));
  c = Mix(c, Hex(0xEEF4FA), 0.4f * drop);
  return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), 1.0f};
}

template <typename Shade>
void ShadeInto(Canvas& c, const std::vector<SurfaceTexel>& map, Shade shade) {
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const SurfaceTexel& s = map[static_cast<size_t>(y) * kSize + x];
      c.Set(x, y, s.part == GravePart::None ? Hex(0x808080) : shade(s));
    }
  }
}

std::string LayoutJson(const ShapedGrave& grave) {
  char text[256];
  std::snprintf(text, sizeof text,
                "{\n  \"atlas\": %d,\n  \"plaque\": [%.4f, %.4f, %.4f, %.4f]\n}\n", kSize, grave.plaqueUv[0],
                grave.plaqueUv[1], grave.plaqueUv[2], grave.plaqueUv[3]);
  return text;
}

}  // namespace

void GenerateGraveSet(AssetSink& sink, const std::string& levelsFrom) {
  // The normal levels whose menu pictures are drawn with their graves, and the backdrops they
  // stand before, each read once.
  std::vector<std::string> problems;
  const std::vector<LevelLook> levels =
      levelsFrom.empty() ? std::vector<LevelLook>{} : ReadLevelLooks(levelsFrom, problems);
  std::map<std::string, Canvas> backdrops;
  std::map<std::string, std::string> backdropErrors;
  for (const LevelLook& level : levels) backdrops.try_emplace(level.backdrop, Canvas(1, 1));
  for (const auto& [name, unused] : backdrops) backdropErrors[name];
  {
    // Each backdrop is a large picture to decode: they are read side by side.
    std::vector<std::thread> readers;
    for (auto& [name, picture] : backdrops)
      // Both by init-capture: clang 14 lets no lambda capture a structured binding itself.
      readers.emplace_back([&, name = name, &picture = picture] {
        backdropErrors.at(name) = Canvas::LoadPng((std::filesystem::path(levelsFrom) / name).string(), picture);
      });
    for (std::thread& t : readers) t.join();
  }
  for (const LevelLook& level : levels)
    if (const std::string& error = backdropErrors.at(level.backdrop); !error.empty())
      problems.push_back(level.scene + ": backdrop: " + error);
  std::vector<Canvas> pictures(levels.size(), Canvas(1, 1));
  std::vector<char> drawn(levels.size(), 0);

  for (const GraveShape& shape : GraveShapeList()) {
    const ShapedGrave grave = BuildShapedGrave(shape);
    const std::string model = "models/graves/" + shape.name;
    sink.SaveText(model + ".obj", GraveMeshToObj(grave.mesh), shape.purpose + " on a base slab",
                  "Wavefront OBJ, " + std::to_string(grave.mesh.vertices.size()) + " vertices, " +
                      std::to_string(grave.mesh.triangles.size()) + " triangles");
    sink.SaveText(model + ".json", LayoutJson(grave),
                  "atlas notes of " + shape.name + ".obj: the plaque the inscription is carved into (texture "
                  "fractions u0 v0 u1 v1, origin top left)",
                  "JSON");
    const std::vector<SurfaceTexel> map = MapSurface(grave.mesh);
    constexpr size_t kCount = sizeof kStones / sizeof kStones[0];
    std::vector<Canvas> clean(kCount, Canvas(1, 1));
    std::vector<Canvas> wet(kCount, Canvas(1, 1));
    std::vector<std::thread> workers;
    for (size_t i = 0; i < kCount; ++i) {
      workers.emplace_back([&, i] {
        const StoneKind& k = kStones[i];
        clean[i] = Canvas(kSize, kSize);
        ShadeInto(clean[i], map, [&](const SurfaceTexel& s) { return CleanStone(k, shape, s); });
        wet[i] = Canvas(kSize, kSize);
        ShadeInto(wet[i], map, [&](const SurfaceTexel& s) { return WetStone(k, shape, s); });
        for (size_t j = 0; j < levels.size(); ++j) {
          if (levels[j].shape != shape.name || levels[j].stone != k.name) continue;
          pictures[j] = DrawLevelPicture(grave.mesh, clean[i], backdrops.at(levels[j].backdrop));
          drawn[j] = 1;
        }
      });
    }
    for (std::thread& t : workers) t.join();
    for (size_t i = 0; i < kCount; ++i) {
      const std::string picture = "art/graves/" + shape.name + "_" + kStones[i].name;
      sink.SavePicture(picture + "_clean.png", clean[i], false,
                       shape.name + " in " + kStones[i].words + ", clean, with its sunken plaque");
      sink.SavePicture(picture + "_wet.png", wet[i], false, shape.name + " in " + kStones[i].words + ", wet");
    }
  }

  // A level without a look of its own shows the standard grave in its own stone picture.
  const GraveMesh standard = BuildGraveMesh();
  std::map<std::string, Canvas> ownStones;
  for (size_t j = 0; j < levels.size(); ++j) {
    const LevelLook& level = levels[j];
    if (!level.shape.empty()) {
      if (!drawn[j]) problems.push_back(level.scene + ": graveLook: " + level.shape + " in " + level.stone +
                                        " is no grave this tool draws");
      continue;
    }
    auto [own, added] = ownStones.try_emplace(level.stone, Canvas(1, 1, Hex(0x8A8D92)));
    if (added && !level.stone.empty()) {
      const std::string error = Canvas::LoadPng((std::filesystem::path(levelsFrom) / level.stone).string(), own->second);
      if (!error.empty()) problems.push_back(level.scene + ": grave.stone: " + error);
    }
    pictures[j] = DrawLevelPicture(standard, own->second, backdrops.at(level.backdrop));
    drawn[j] = 1;
  }
  for (size_t j = 0; j < levels.size(); ++j) {
    if (!drawn[j]) continue;
    const LevelLook& level = levels[j];
    const std::string grave = level.shape.empty() ? "its own grave" : "its " + level.shape + " grave in " + level.stone;
    sink.SavePicture(LevelPicturePath(level), pictures[j], true,
                     "level-select picture of " + level.scene + ": " + grave + " before " +
                         std::filesystem::path(level.backdrop).stem().string());
  }
  for (const std::string& problem : problems) sink.AddError(problem);
}

}  // namespace assetgen
