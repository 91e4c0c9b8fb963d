// The grave's textures: the clean and the wet stone and the three dirt layers, shaded texel by
// texel at the point of the model each texel shows (found by drawing the model's triangles in UV
// space), so the patterns run on unbroken across the atlas islands. Content tool layer.
// Limits: no lighting is baked in except a little contact shadow where the headstone meets the slab.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/assetgen/Generators.h"
#include "tools/assetgen/GraveMesh.h"
#include "tools/assetgen/Noise.h"

namespace assetgen {

namespace {

using M = GraveMeasures;
constexpr int kSize = M::atlasSize;
// In texels, and also the number of growing passes in MapSurface, since each pass adds a border
// one texel wide.
constexpr int kGutter = 4;

}  // namespace

// Draws each triangle into a grid of texels, storing the model point, normal and part that each
// texel centre falls on. The shading functions then work from model positions alone and need no
// UVs. A texel that no triangle reaches keeps its default value, which has to carry
// GravePart::None, because the growing passes, ShadeAtlas and CoverageNote all read None as empty.
std::vector<SurfaceTexel> MapSurface(const GraveMesh& mesh) {
  std::vector<SurfaceTexel> map(static_cast<size_t>(kSize) * kSize);
  for (size_t t = 0; t < mesh.triangles.size(); ++t) {
    const GraveVertex* v[3];
    Vec2 q[3];
    for (int k = 0; k < 3; ++k) {
      v[k] = &mesh.vertices[mesh.triangles[t][static_cast<size_t>(k)]];
      // The mesh counts v from the bottom while canvas rows run from the top, hence the flip: v =
      // 1 lands on row 0.
      q[k] = {v[k]->uv.x * kSize, (1.0f - v[k]->uv.y) * kSize};
    }
    // Twice the signed area. Its sign depends on the winding in UV space, and dividing the weights
    // by it below cancels that sign, so triangles of either winding fill alike.
    const float area = (q[1].x - q[0].x) * (q[2].y - q[0].y) - (q[2].x - q[0].x) * (q[1].y - q[0].y);
    // A triangle with no extent in UV space covers no texel, and dividing by its area would give
    // infinite or NaN weights.
    if (std::abs(area) < 1e-9f) continue;
    // The bounding box is clamped to the atlas, so UVs slightly outside 0..1 cannot index beyond
    // the map.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({q[0].x, q[1].x, q[2].x}))));
    const int x1 = std::min(kSize - 1, static_cast<int>(std::ceil(std::max({q[0].x, q[1].x, q[2].x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({q[0].y, q[1].y, q[2].y}))));
    const int y1 = std::min(kSize - 1, static_cast<int>(std::ceil(std::max({q[0].y, q[1].y, q[2].y}))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const Vec2 c{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
        // Barycentric weights of the texel centre. For corners (0,0), (4,0), (0,4) the doubled
        // area is 16, and the centre (0.5, 0.5) gets w0 = (12.25 - 0.25) / 16 = 0.75, w1 = 0.125
        // and w2 = 0.125.
        const float w0 = ((q[1].x - c.x) * (q[2].y - c.y) - (q[2].x - c.x) * (q[1].y - c.y)) / area;
        const float w1 = ((q[2].x - c.x) * (q[0].y - c.y) - (q[0].x - c.x) * (q[2].y - c.y)) / area;
        const float w2 = 1.0f - w0 - w1;
        // The small tolerance keeps centres that lie on an edge shared by two triangles from being
        // lost to rounding. Both triangles may then claim the texel, and the later one wins.
        if (w0 < -1e-4f || w1 < -1e-4f || w2 < -1e-4f) continue;
        SurfaceTexel& s = map[static_cast<size_t>(y) * kSize + x];
        const auto mix3 = [&](Vec3 GraveVertex::*field) {
          const Vec3 a = v[0]->*field;
          const Vec3 b = v[1]->*field;
          const Vec3 d = v[2]->*field;
          return Vec3{a.x * w0 + b.x * w1 + d.x * w2, a.y * w0 + b.y * w1 + d.y * w2, a.z * w0 + b.z * w1 + d.z * w2};
        };
        s.p = mix3(&GraveVertex::position);
        // A plain weighted sum that is not normalised again, so it is shorter than unit length
        // where the corner normals differ.
        s.n = mix3(&GraveVertex::normal);
        s.part = mesh.parts[t];
      }
    }
  }
  // Grow each island into the empty border around it, so filtering at an edge stays on its island.
  for (int pass = 0; pass < kGutter; ++pass) {
    // Reads come from map and writes go to grown, so a pass advances by exactly one texel. Writing
    // in place would let a value run on along the scan direction within a single pass.
    std::vector<SurfaceTexel> grown = map;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        if (map[static_cast<size_t>(y) * kSize + x].part != GravePart::None) continue;
        static constexpr int kDx[4] = {1, -1, 0, 0};
        static constexpr int kDy[4] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
          const int nx = x + kDx[k];
          const int ny = y + kDy[k];
          if (nx < 0 || ny < 0 || nx >= kSize || ny >= kSize) continue;
          const SurfaceTexel& n = map[static_cast<size_t>(ny) * kSize + nx];
          if (n.part != GravePart::None) {
            // Copies the whole texel, model point included, so the border is later shaded exactly
            // like the island texel it came from. The first filled neighbour wins, in the order
            // right, left, below, above.
            grown[static_cast<size_t>(y) * kSize + x] = n;
            break;
          }
        }
      }
    }
    // The grown copy becomes the source for the next pass.
    map.swap(grown);
  }
  return map;
}

namespace {


Rgba Scale(Rgba c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Distance to the engraved cross above the plaque, in metres (negative inside its groove).
float CrossDistance(const SurfaceTexel& s) {
  // One metre is far outside the groove, so other parts never show the cross.
  if (s.part != GravePart::Front) return 1.0f;
  const auto box = [&](float cx, float cy, float hx, float hy) {
    const float dx = std::abs(s.p.x - cx) - hx;
    const float dy = std::abs(s.p.y - cy) - hy;
    return std::max(dx, dy);
  };
  // The smaller of two box distances is the union of the bars: an upright spanning y 1.25 to 1.46
  // and an arm reaching 0.065 to each side. At (0, 1.39) both boxes give -0.014, well inside the
  // groove.
  return std::min(box(0.0f, 1.355f, 0.014f, 0.105f), box(0.0f, 1.39f, 0.065f, 0.014f));
}

// The polished granite with its engraving, shaded from the light above left.
Rgba Granite(const SurfaceTexel& s) {
  // Patterns are sampled at the model point in three dimensions, not at the texel, which is what
  // lets them continue round an edge onto another island.
  const Vec3 p = s.p;
  const float broad = Fbm(p.x * 5.0f, p.y * 5.0f, p.z * 5.0f, 4, 11);
  Rgba c = Mix(Hex(0x7C8086), Hex(0x9EA1A5), broad);
  const float grain = ValueNoise(p.x * 140.0f, p.y * 140.0f, p.z * 140.0f, 12);
  c = Scale(c, 0.94f + 0.1f * grain);
  // Dark and light flecks use different scales and offsets so that they don't coincide. The light
  // ones are mixed in last and win where both fall on one spot.
  const float dark = SmoothStep(0.70f, 0.80f, ValueNoise(p.x * 110.0f + 3.1f, p.y * 110.0f, p.z * 110.0f, 13));
  const float light = SmoothStep(0.78f, 0.86f, ValueNoise(p.x * 130.0f, p.y * 130.0f + 7.7f, p.z * 130.0f, 14));
  c = Mix(c, Hex(0x34363B), dark * 0.85f);
  c = Mix(c, Hex(0xE2E1DC), light * 0.7f);
  if (s.part == GravePart::BaseTop || s.part == GravePart::BaseSide) {
    c = Mix(Scale(c, 0.86f), Hex(0x857C70), 0.18f);
    if (s.part == GravePart::BaseTop) {
      // Contact shadow around the headstone's foot.
      const float dx = std::max(std::abs(p.x) - M::halfWidth, 0.0f);
      // Both distances are zero beneath the headstone, where the colour is scaled by 0.7. At 0.035
      // m from the foot the factor is 1 - 0.3 * 0.37, about 0.89.
      const float dz = std::max(std::abs(p.z) - M::depth / 2.0f, 0.0f);
      c = Scale(c, 1.0f - 0.3f * std::exp(-std::sqrt(dx * dx + dz * dz) / 0.035f));
    }
  }
  if (s.part != GravePart::Front) return c;

  // The plaque: a sunken, finer-polished panel, its upper-left inner walls in shade and its
  // lower-right walls catching the light, with a thin engraved line inside its border.
  const float wall = 0.012f;
  // Distances to the four borders, positive on the plaque's side. Their minimum is positive only
  // within the plaque and tells how far the nearest border is.
  const float dLeft = p.x + M::plaqueHalfWidth;
  const float dRight = M::plaqueHalfWidth - p.x;
  const float dBottom = p.y - M::plaqueBottom;
  const float dTop = M::plaqueTop - p.y;
  const float inside = std::min({dLeft, dRight, dBottom, dTop});
  if (inside > 0.0f) {
    Rgba panel = Mix(Scale(c, 0.55f), Hex(0x43464C), 0.5f);
    if (inside < wall) {
      // The nearest border picks the wall: right or bottom is lit, left or top is shaded, and an
      // exact tie counts as shaded.
      const bool lit = std::min(dRight, dBottom) < std::min(dLeft, dTop);
      panel = lit ? Mix(c, Hex(0xC9CBCE), 0.45f) : Scale(c, 0.42f);
    }
    // The dark line is 8 mm wide, centred 35 mm from the border, with a 2 mm highlight along
    // either side. It begins 29 mm in, clear of the 12 mm wall.
    const float line = std::abs(inside - 0.035f);
    if (line < 0.004f) panel = Scale(panel, 0.55f);
    else if (line < 0.006f) panel = Mix(panel, Hex(0xA8ABB0), 0.35f);
    // Returning here gives the plaque precedence over the cross and the rim.
    return panel;
  }
  const float cross = CrossDistance(s);
  // The outer 4 mm of the groove is the darker wall, and anything deeper is its floor.
  if (cross < 0.0f) return cross > -0.004f ? Scale(c, 0.5f) : Mix(Scale(c, 0.6f), Hex(0x45484E), 0.4f);
  if (inside > -0.006f) return Mix(c, Hex(0xB9BCC0), 0.3f);  // the polished rim round the plaque
  return c;
}

// Starts from the finished Granite colour, so flecks, plaque and cross stay in place when the
// clean picture is exchanged for the wet one.
Rgba WetGranite(const SurfaceTexel& s) {
  Rgba c = Scale(Granite(s), 0.62f);
  c = Mix(c, Hex(0x2C3440), 0.12f);
  // Thin running films of water catch the light in vertical streaks.
  const float film = Fbm(s.p.x * 14.0f, s.p.y * 1.6f, s.p.z * 14.0f, 3, 21);
  c = Mix(c, Hex(0xD5E2EE), 0.22f * SmoothStep(0.58f, 0.72f, film));
  const float drop = SmoothStep(0.80f, 0.86f, ValueNoise(s.p.x * 60.0f, s.p.y * 60.0f, s.p.z * 60.0f, 22));
  return Mix(c, Hex(0xEEF4FA), 0.35f * drop);
}

// 0 at the slab's top and 1 at the headstone's top. The clamp puts the whole slab at 0, so it is
// treated like the foot of the stone.
float Height01(const SurfaceTexel& s) { return Clamp01((s.p.y - M::slabHeight) / (M::top - M::slabHeight)); }

// A single patch field drives both opacity and colour. Opacity rises over 0.3 to 0.5 and the
// darker green over 0.42 to 0.62, so cover fills in before the colour deepens. Alpha has a floor
// of 0.5, the same value CoverageNote counts as covered.
Rgba Moss(const SurfaceTexel& s) {
  const Vec3 p = s.p;
  const float up = std::max(0.0f, s.n.y);
  // Added to the noise to favour damp places: 0.28 at the foot fading out by 0.55 of the height,
  // 0.22 on faces pointing up, 0.18 near the top. The slab's upper face therefore gets 0.28 + 0.22
  // = 0.5.
  const float bias = 0.28f * (1.0f - SmoothStep(0.0f, 0.55f, Height01(s))) + 0.22f * up +
                     0.18f * SmoothStep(0.85f, 1.0f, Height01(s));
  const float patch = Fbm(p.x * 4.0f, p.y * 4.0f, p.z * 4.0f, 4, 31) + bias;
  const float clumps = ValueNoise(p.x * 70.0f, p.y * 70.0f, p.z * 70.0f, 32);
  const float thick = SmoothStep(0.42f, 0.62f, patch);
  // Full cover over most of the stone, thinner where the patch field dips.
  const float alpha = std::max(0.5f, Clamp01(0.5f + 0.8f * SmoothStep(0.3f, 0.5f, patch) + 0.2f * (clumps - 0.5f)));
  Rgba c = Mix(Hex(0x4E6A26), Hex(0x35501A), thick);
  c = Mix(c, Hex(0x86A33A), 0.45f * clumps * thick);
  // Lichen changes the colour only, and the alpha worked out above stays as it is.
  const float lichen = SmoothStep(0.68f, 0.74f, Fbm(p.x * 9.0f + 5.0f, p.y * 9.0f, p.z * 9.0f, 3, 33));
  c = Mix(c, Hex(0xB1AE5A), 0.7f * lichen);
  return WithAlpha(c, alpha);
}

Rgba Grime(const SurfaceTexel& s) {
  const Vec3 p = s.p;
  // The y scale is about fifteen times smaller than that of x and z, so this noise runs in long
  // vertical streaks.
  const float streaks = Fbm(p.x * 38.0f, p.y * 2.5f, p.z * 38.0f, 3, 41);
  const float blotch = Fbm(p.x * 3.5f, p.y * 3.5f, p.z * 3.5f, 3, 42);
  const float low = 1.0f - SmoothStep(0.0f, 0.6f, Height01(s));
  const float amount = Clamp01(0.35f * streaks + 0.35f * blotch + 0.35f * low);
  // Starts at 0.6 and is clamped at 1. With amount at 0.26, halfway up the step, it is 0.6 + 0.6 *
  // 0.5 = 0.9.
  const float alpha = Clamp01(0.6f + 0.6f * SmoothStep(0.12f, 0.4f, amount));
  Rgba c = Mix(Hex(0x5A4128), Hex(0x2B1D10), SmoothStep(0.3f, 0.8f, amount));
  const float grit = ValueNoise(p.x * 90.0f, p.y * 90.0f, p.z * 90.0f, 43);
  c = Scale(c, 0.9f + 0.2f * grit);
  return WithAlpha(c, alpha);
}

// A sphere in model space, in metres. It marks whatever surface passes through it, regardless of
// how the atlas is laid out.
struct Stain {
  Vec3 centre;
  float radius;
};

Rgba DustAndStains(const SurfaceTexel& s, const std::vector<Stain>& stains) {
  const Vec3 p = s.p;
  const float haze = Fbm(p.x * 6.0f, p.y * 6.0f, p.z * 6.0f, 3, 51);
  // May exceed 1 and is clamped only on return. The specks and stains below combine by maximum, so
  // they can raise the cover but never thin it.
  float alpha = 0.8f + 0.45f * haze + 0.1f * std::max(0.0f, s.n.y);
  Rgba c = Mix(Hex(0xA39D92), Hex(0x8C877E), haze);
  const float speck = ValueNoise(p.x * 150.0f, p.y * 150.0f, p.z * 150.0f, 52);
  const float darkSpeck = SmoothStep(0.74f, 0.8f, speck);
  const float lightSpeck = SmoothStep(0.76f, 0.82f, ValueNoise(p.x * 120.0f, p.y * 120.0f, p.z * 120.0f, 53));
  c = Mix(c, Hex(0x4F4B45), darkSpeck);
  c = Mix(c, Hex(0xD6D1C6), lightSpeck * 0.8f);
  alpha = std::max(alpha, 0.95f * std::max(darkSpeck, lightSpeck));
  // Dried water stains: a darker tide line round a faintly filled middle.
  for (const Stain& st : stains) {
    const float dx = p.x - st.centre.x;
    const float dy = p.y - st.centre.y;
    const float dz = p.z - st.centre.z;
    // Shifts the distance by up to 6 mm either way for noise in 0..1, so the tide line is not a
    // perfect circle.
    const float wobble = 0.012f * (ValueNoise(p.x * 40.0f, p.y * 40.0f, p.z * 40.0f, 54) - 0.5f);
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz) + wobble;
    if (d > st.radius * 1.2f) continue;
    // Peaks at the radius and drops to about 0.37 at 6 mm to either side. For a radius of 0.06 the
    // fill is whole up to 0.051 and gone at 0.06, just where the ring is strongest.
    const float ring = std::exp(-std::pow((d - st.radius) / 0.006f, 2.0f));
    const float fill = 1.0f - SmoothStep(st.radius * 0.85f, st.radius, d);
    c = Mix(c, Hex(0x7E7567), 0.35f * fill);
    c = Mix(c, Hex(0x5E5548), ring);
    alpha = std::max(alpha, std::max(0.75f * fill, ring));
  }
  return WithAlpha(c, Clamp01(alpha));
}

// The constant seed repeats the same stains on every run. All draws share one sequence, so adding
// or removing one moves every stain after it.
std::vector<Stain> PlaceStains() {
  Rng rng(0x57A1A5);
  std::vector<Stain> stains;
  for (int i = 0; i < 12; ++i) {  // on the front
    stains.push_back({{rng.Uniform(-0.5f, 0.5f), rng.Uniform(0.25f, 1.45f), -M::depth / 2.0f}, rng.Uniform(0.03f, 0.09f)});
  }
  for (int i = 0; i < 4; ++i) {  // on the back
    stains.push_back({{rng.Uniform(-0.5f, 0.5f), rng.Uniform(0.25f, 1.45f), M::depth / 2.0f}, rng.Uniform(0.04f, 0.09f)});
  }
  for (int i = 0; i < 5; ++i) {  // on the slab's top
    // Negative z is the front, so these stains lie on the strip of slab before the headstone.
    stains.push_back({{rng.Uniform(-0.7f, 0.7f), M::slabHeight, rng.Uniform(-0.24f, -0.13f)}, rng.Uniform(0.03f, 0.06f)});
  }
  return stains;
}

// Calls shade only for texels that belong to a part, so the shading functions need no case for
// None. The grown gutter counts as part of its island and is shaded too; the rest takes the
// outside colour.
template <typename Shade>
Canvas ShadeAtlas(const std::vector<SurfaceTexel>& map, Rgba outside, Shade shade) {
  Canvas c(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const SurfaceTexel& s = map[static_cast<size_t>(y) * kSize + x];
      c.Set(x, y, s.part == GravePart::None ? outside : shade(s));
    }
  }
  return c;
}

// "covers 100 % of the model's texels, 87 % fully": for the README.
std::string CoverageNote(const Canvas& layer, const std::vector<SurfaceTexel>& map) {
  // Gutter texels are included in these counts, because the map has already been grown.
  size_t used = 0;
  size_t covered = 0;
  size_t full = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (map[static_cast<size_t>(y) * kSize + x].part == GravePart::None) continue;
      ++used;
      const float a = layer.Get(x, y).a;
      if (a >= 0.5f) ++covered;
      if (a >= 0.99f) ++full;
    }
  }
  char text[96];
  // The divisor is at least 1, so an empty map reports 0 % and does not divide by zero.
  std::snprintf(text, sizeof text, "alpha >= 0.5 on %.0f %% of the model's texels, full on %.0f %%",
                100.0 * static_cast<double>(covered) / static_cast<double>(std::max<size_t>(used, 1)),
                100.0 * static_cast<double>(full) / static_cast<double>(std::max<size_t>(used, 1)));
  return text;
}

}  // namespace

void GenerateGrave(AssetSink& sink) {
  const GraveMesh mesh = BuildGraveMesh();
  sink.SaveText("models/grave.obj", GraveMeshToObj(mesh),
                "the grave (headstone on a base slab) for every level; dirty, clean and wet looks share it",
                "Wavefront OBJ, " + std::to_string(mesh.vertices.size()) + " vertices, " +
                    std::to_string(mesh.triangles.size()) + " triangles");
  // One map serves every picture, which keeps the dirt layers aligned with the stone texel for
  // texel.
  const std::vector<SurfaceTexel> map = MapSurface(mesh);
  const Rgba blank = Hex(0x808080);
  sink.SavePicture("art/grave/stone_clean.png", ShadeAtlas(map, blank, Granite), false,
                   "clean granite with the engraved plaque and cross; the grave's look when every step is done");
  sink.SavePicture("art/grave/stone_wet.png", ShadeAtlas(map, blank, WetGranite), false,
                   "the stone darkened and glistening while it is washed");
  // Held in a variable because the layer is both saved and measured for its README note.
  const Canvas moss = ShadeAtlas(map, Rgba{}, Moss);
  sink.SavePicture("art/grave/dirt_moss.png", moss, true,
                   "moss layer (green patches, thickest low down and on top), removed by scraping; " +
                       CoverageNote(moss, map));
  const Canvas grime = ShadeAtlas(map, Rgba{}, Grime);
  sink.SavePicture("art/grave/dirt_grime.png", grime, true,
                   "grime layer (dark brown, streaked downwards), removed by brushing; " + CoverageNote(grime, map));
  // Placed once, before shading, since every texel must be tested against the same list.
  const std::vector<Stain> stains = PlaceStains();
  const Canvas dust = ShadeAtlas(map, Rgba{}, [&](const SurfaceTexel& s) { return DustAndStains(s, stains); });
  sink.SavePicture("art/grave/dirt_dust.png", dust, true,
                   "dust and water stains (grey specks, tide-line rings), removed by washing; " +
                       CoverageNote(dust, map));
  // The islands themselves, for a designer painting over the atlas.
  const Canvas layout = ShadeAtlas(map, Rgba{}, [](const SurfaceTexel& s) {
    switch (s.part) {
      case GravePart::Front: return Hex(0xD9534F);
      case GravePart::Back: return Hex(0x5B8DEF);
      case GravePart::Edge: return Hex(0x5CB85C);
      case GravePart::BaseTop: return Hex(0xF0AD4E);
      case GravePart::BaseSide: return Hex(0x9B59B6);
      case GravePart::None: break;
    }
    return Rgba{};
  });
  // Reduced to 256 pixels a side, so at an atlas size of 1024 each guide pixel stands for 4 by 4
  // texels.
  sink.SavePicture("art/grave/uv_layout.png", layout.Resized(256, 256), true,
                   "guide (not used by the game): the atlas islands, red front, blue back, green edge, orange "
                   "slab top, purple slab sides");
}

}  // namespace assetgen
