// The cemetery backgrounds (day, dusk, night), the level-select thumbnails and the particle
// sprites. Content tool layer. Backgrounds are 1080x1920 portrait and opaque, with the open lawn
// in their lower middle where the grave model stands; they use flat shapes and gentle gradients.
#include <cmath>

#include "tools/assetgen/Generators.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Shapes.h"
#include "tools/assetgen/Style.h"

namespace assetgen {

namespace {

using namespace shape;

// Picture size in pixels, with y growing downwards: the sky fills y 0 to kHorizon and the lawn
// runs from there to kH. The heights below are mostly offsets from kHorizon, so moving it shifts
// hills, trees, graves and fence together.
constexpr float kW = 1080.0f;
constexpr float kH = 1920.0f;
constexpr float kHorizon = 1060.0f;

// Colours are 0xRRGGBB numbers passed through Hex when they are painted. GenerateScenery fills
// this struct by position, so the order of the fields is part of the contract: inserting or
// swapping one silently recolours all five pictures. The fields with defaults come last so that a
// palette may leave them out.
struct Palette {
  uint32_t skyTop, skyMid, skyLow;
  uint32_t sun;
  float sunY, sunRadius;
  uint32_t cloud;
  float cloudAlpha;
  uint32_t farHills, nearHills, trees, stones, fence;
  uint32_t grassFar, grassNear, path;
  bool stars;
  // The churchyards: a church behind the trees, and what falls through the air.
  enum class Falling { Nothing, Snow, Leaves } falling = Falling::Nothing;
  // Because 0 means "none", a pure black church cannot be asked for.
  uint32_t church = 0;  // 0: no church
  uint32_t fallColour = 0xFFFFFF;
};

// Everything below a gently waving line; the distance is scaled by the wave's steepest slope so
// it never overstates the true distance.
Sdf WavyGround(float base, float amplitude, float wavelength, float phase) {
  // Steepest slope of the main wave alone. The smaller second wave adds about 1.06 k on top, and
  // the factor 0.7 in the returned distance makes room for it. That is enough while k stays below
  // about 0.68; the steepest ground used here has k near 0.29.
  const float k = amplitude * 2.0f * kPi / wavelength;
  const float norm = 1.0f / std::sqrt(1.0f + k * k);
  return [=](Vec2 p) {
    // The second wave is about 2.65 times as frequent as the first, so the outline does not repeat
    // at an obvious interval. Together they move the edge by at most 1.4 times the amplitude.
    const float top = base + amplitude * std::sin(p.x * 2.0f * kPi / wavelength + phase) +
                      amplitude * 0.4f * std::sin(p.x * 5.3f * kPi / wavelength + phase * 1.7f);
    // Negative, and so inside, where p.y is greater than top, which is below the line on the
    // screen.
    return (top - p.y) * norm * 0.7f;
  };
}

// The half size is the full picture size, so the box reaches 540 pixels past the sides and 960
// past the top and bottom. Its edge is never near a visible pixel, and a fill through it covers
// the whole picture evenly.
Sdf Everything() { return RoundBox({kW / 2, kH / 2}, {kW, kH}, 0); }

// Collects all trees into one shape and paints it once, so overlapping crowns merge into a single
// silhouette. The number of random draws depends on the trees chosen, and the generator is shared
// with the later steps: a change here also moves graves, tufts and whatever falls.
void Trees(Canvas& c, const Palette& pal, Rng& rng) {
  std::vector<Sdf> crowns;
  // Starts left of the picture and ends right of it, so that trees are cut by the borders and the
  // row does not seem to stop there.
  for (float x = -40.0f; x < kW + 60.0f; x += rng.Uniform(70.0f, 130.0f)) {
    const float h = rng.Uniform(90.0f, 190.0f);
    if (rng.Uniform(0, 1) < 0.35f) {  // a cypress
      // The foot lies 0.1 h below the horizon, where the lawn painted afterwards covers it. With h
      // = 100 the ellipse spans kHorizon - 170 to kHorizon + 10.
      crowns.push_back(Ellipse({x, kHorizon - h * 0.8f}, 26.0f, h * 0.9f));
    } else {
      const float r = rng.Uniform(50.0f, 80.0f);
      crowns.push_back(Circle({x, kHorizon - h}, r));
      crowns.push_back(Circle({x - r * 0.6f, kHorizon - h + r * 0.45f}, r * 0.7f));
      crowns.push_back(Circle({x + r * 0.6f, kHorizon - h + r * 0.4f}, r * 0.75f));
      crowns.push_back(RoundBox({x, kHorizon - h * 0.3f}, {9.0f, h * 0.35f}, 3.0f));
    }
  }
  c.Fill(Union(crowns), Hex(pal.trees), 1.5f);
}

// Two rows of small stones, the nearer one lower and larger: row 0 stands at y 1090 with scale
// 0.6, row 1 at y 1150 with scale 0.95.
void DistantGraves(Canvas& c, const Palette& pal, Rng& rng) {
  std::vector<Sdf> stones;
  for (int row = 0; row < 2; ++row) {
    const float y = kHorizon + 30.0f + row * 60.0f;
    const float s = 0.6f + row * 0.35f;
    for (float x = 40.0f + row * 50.0f; x < kW; x += rng.Uniform(120.0f, 190.0f) * s) {
      // The gap scales with the row, 102 pixels either side of the centre in the far row and about
      // 161 in the near one. The loop step still runs after the skip, so x keeps advancing.
      if (std::abs(x - kW / 2) < 170.0f * s) continue;  // keep the middle open for the grave
      const float w = rng.Uniform(22.0f, 34.0f) * s;
      const float h = rng.Uniform(40.0f, 70.0f) * s;
      if (rng.Uniform(0, 1) < 0.3f) {
        // A cross: the upright is 2 h tall and the arm sits at 1.45 h. For h = 30 that is 60
        // pixels tall with the arm 43.5 above the foot.
        stones.push_back(RoundBox({x, y - h}, {5.0f * s, h}, 2.0f));
        stones.push_back(RoundBox({x, y - h * 1.45f}, {18.0f * s, 5.0f * s}, 2.0f));
      } else {
        // A slab with a round top: the circle has the slab's half width as its radius and sits on
        // its upper edge, which makes the stone h + w tall.
        stones.push_back(Union(RoundBox({x, y - h * 0.5f}, {w, h * 0.5f}, 3.0f), Circle({x, y - h}, w)));
      }
    }
  }
  c.Fill(Union(stones), Hex(pal.stones), 1.5f);
}

// Uses no random numbers, so it can be changed without moving anything else in the picture.
void Fence(Canvas& c, const Palette& pal) {
  std::vector<Sdf> bars;
  const float y = kHorizon + 150.0f;
  for (float x = 10.0f; x < kW; x += 46.0f) {
    bars.push_back(RoundBox({x, y - 60.0f}, {4.0f, 60.0f}, 1.5f));
    // The tip starts 4 pixels below the top of its bar, so the two overlap and no seam shows.
    bars.push_back(Polygon({{x - 9.0f, y - 116.0f}, {x, y - 140.0f}, {x + 9.0f, y - 116.0f}}));
  }
  // The rails are twice as wide as the picture, which keeps their ends out of sight.
  bars.push_back(RoundBox({kW / 2, y - 100.0f}, {kW, 5.0f}, 2.0f));
  bars.push_back(RoundBox({kW / 2, y - 30.0f}, {kW, 5.0f}, 2.0f));
  c.Fill(Union(bars), Hex(pal.fence), 1.2f);
}

// Paints from back to front, each layer covering the foot of the one before: sky, stars, sun,
// clouds, far hills, church, near hills, trees, lawn, graves, fence, path, tufts, falling things,
// vignette. One generator serves all the scattered items, so the same palette and seed give the
// same picture, and an extra draw in one step shifts every random step after it.
Canvas Background(const Palette& pal, uint32_t seed) {
  Canvas c(static_cast<int>(kW), static_cast<int>(kH), Hex(pal.skyLow));
  Rng rng(seed);
  c.Fill(Everything(), [&](Vec2 p, float) {
    // The sky gradient has two parts that meet at t = 0.6, which is y 636. At y 848, t is 0.8 and
    // the colour is halfway between skyMid and skyLow. Below the horizon t is clamped to 1, giving
    // plain skyLow.
    const float t = Clamp01(p.y / kHorizon);
    return t < 0.6f ? Mix(Hex(pal.skyTop), Hex(pal.skyMid), t / 0.6f) : Mix(Hex(pal.skyMid), Hex(pal.skyLow), (t - 0.6f) / 0.4f);
  });
  if (pal.stars) {
    for (int i = 0; i < 140; ++i) {
      // The braces fix the order of the two draws, x before y.
      const Vec2 at{rng.Uniform(0, kW), rng.Uniform(0, kHorizon * 0.8f)};
      const float r = rng.Uniform(1.2f, 3.2f);
      c.Fill(Circle(at, r), Rgba{1.0f, 1.0f, 0.92f, rng.Uniform(0.5f, 1.0f)});
      // Every 17th star, starting with the first, also gets a sparkle, nine in all.
      if (i % 17 == 0) DrawSparkle(c, at, 14.0f, Hex(0xFFFFF0));
    }
  }
  // The hills are painted later and may hide part of the disc. At dusk it is centred at y 880 with
  // radius 95, and the far hills begin at about y 886 there, so the lower half has set.
  const Vec2 sun{kW * 0.74f, pal.sunY};
  DrawGlow(c, sun, pal.sunRadius * 5.0f, WithAlpha(Hex(pal.sun), 0.35f));
  // The stars flag also selects the moon. The crescent is the disc minus a circle of 0.85 times
  // its radius, shifted right and up, which leaves the lit rim at the lower left.
  const Sdf disc = Circle(sun, pal.sunRadius);
  // At night the disc is a crescent moon.
  c.Fill(pal.stars ? Subtract(disc, Circle(sun + Vec2{pal.sunRadius * 0.45f, -pal.sunRadius * 0.25f}, pal.sunRadius * 0.85f))
                   : disc,
         Hex(pal.sun), 2.0f);
  for (int i = 0; i < 4; ++i) {
    const Vec2 at{rng.Uniform(80, kW - 80), rng.Uniform(160, 700)};
    const float r = rng.Uniform(45, 75);
    // The lobes are joined before painting because the cloud colour is translucent: filled one by
    // one, their overlaps would show as denser patches.
    const Sdf cloud = Union({Circle(at, r), Circle(at + Vec2{r * 0.9f, r * 0.25f}, r * 0.75f),
                             Circle(at + Vec2{-r * 0.95f, r * 0.3f}, r * 0.7f),
                             RoundBox(at + Vec2{0, r * 0.55f}, {r * 1.6f, r * 0.35f}, r * 0.35f)});
    c.FillSoft(cloud, WithAlpha(Hex(pal.cloud), pal.cloudAlpha), 6.0f);
  }
  c.Fill(WavyGround(kHorizon - 170.0f, 40.0f, 900.0f, 0.7f), Hex(pal.farHills), 2.0f);
  if (pal.church != 0) {
    // Nave, tower and spire, off to the left so the grave keeps the middle.
    const float x = kW * 0.24f;
    // The foot of the church is at y 1000. The near hills are painted after it and rise above that
    // line along its whole width, so the building stands behind them.
    const float base = kHorizon - 60.0f;
    c.Fill(Union({RoundBox({x + 90.0f, base - 70.0f}, {120.0f, 70.0f}, 2.0f),
                  Polygon({{x - 30.0f, base - 140.0f}, {x + 90.0f, base - 215.0f}, {x + 210.0f, base - 140.0f}}),
                  RoundBox({x - 60.0f, base - 150.0f}, {42.0f, 150.0f}, 2.0f),
                  Polygon({{x - 108.0f, base - 298.0f}, {x - 60.0f, base - 430.0f}, {x - 12.0f, base - 298.0f}})}),
           Hex(pal.church), 1.5f);
    // Each window is a box with a circle centred on its top edge, giving a round arch.
    for (int i = 0; i < 3; ++i)  // lit windows
      c.Fill(Union(RoundBox({x + 30.0f + i * 60.0f, base - 80.0f}, {10.0f, 22.0f}, 8.0f),
                   Circle({x + 30.0f + i * 60.0f, base - 102.0f}, 10.0f)),
             WithAlpha(Hex(0xFFD98A), 0.85f), 1.2f);
    c.Fill(Circle({x - 60.0f, base - 240.0f}, 16.0f), Hex(0xE8E2D0), 1.2f);  // the clock
  }
  c.Fill(WavyGround(kHorizon - 80.0f, 30.0f, 640.0f, 2.1f), Hex(pal.nearHills), 2.0f);
  Trees(c, pal, rng);
  const float lawnTop = kHorizon;
  c.Fill(WavyGround(lawnTop, 6.0f, 500.0f, 0.3f), [&](Vec2 p, float) {
    // The clamp matters at the far edge, where the wave lifts the lawn slightly above lawnTop and
    // t would turn negative.
    const float t = Clamp01((p.y - lawnTop) / (kH - lawnTop));
    // Dividing x by more than y stretches the patches sideways, as on ground seen at a low angle.
    // The noise takes the seed directly and draws nothing from rng.
    const float patch = Fbm(p.x / 260.0f, p.y / 140.0f, 3, seed);
    return Darker(Mix(Hex(pal.grassFar), Hex(pal.grassNear), t), 0.08f * patch);
  });
  DistantGraves(c, pal, rng);
  Fence(c, pal);
  // A gravel path running up to the plot where the grave stands.
  c.Fill(Polygon({{kW / 2 - 70, kHorizon + 160}, {kW / 2 + 70, kHorizon + 160}, {kW / 2 + 330, kH}, {kW / 2 - 330, kH}}),
         [&](Vec2 p, float) {
           // The path starts 160 pixels below the horizon, so t begins at about 0.19 there. The
           // far end is therefore tinted with grass, and the tint fades out towards the viewer.
           const float t = Clamp01((p.y - kHorizon) / (kH - kHorizon));
           return Mix(Mix(Hex(pal.path), Hex(pal.grassFar), 0.35f), Hex(pal.path), t);
         },
         2.0f);
  std::vector<Sdf> tufts;
  for (int i = 0; i < 60; ++i) {
    const Vec2 at{rng.Uniform(0, kW), rng.Uniform(kHorizon + 200.0f, kH)};
    // Half the path's width at this height, following the polygon above: 70 at its top, 330 at the
    // bottom edge, and 200 halfway at y 1570. If the polygon changes, these numbers must change
    // with it.
    const float pathHalf = 70.0f + 260.0f * (at.y - kHorizon - 160.0f) / (kH - kHorizon - 160.0f);
    // The 24 pixels of margin exceed the reach of the largest tuft, which leans 16 pixels sideways
    // plus its stroke radius. Skipped tufts are not replaced, so fewer than 60 may appear.
    if (std::abs(at.x - kW / 2) < pathHalf + 24.0f) continue;  // none on the path
    const float h = 10.0f + 22.0f * (at.y - kHorizon) / (kH - kHorizon);
    // The line returns to the root between blades, so one stroke draws three blades fanning out
    // from a single point.
    tufts.push_back(Stroke({at + Vec2{-h * 0.4f, -h}, at, at + Vec2{h * 0.1f, -h * 1.2f}, at, at + Vec2{h * 0.5f, -h * 0.9f}},
                           1.8f));
  }
  c.Fill(Union(tufts), Darker(Hex(pal.grassNear), 0.25f), 1.2f);
  if (pal.falling == Palette::Falling::Snow) {
    // Snow covers the full height, lawn included. It is drawn after all other random items, so
    // changing the number of flakes moves nothing else.
    for (int i = 0; i < 420; ++i) {
      const Vec2 at{rng.Uniform(0, kW), rng.Uniform(0, kH)};
      c.Fill(Circle(at, rng.Uniform(2.0f, 6.5f)), WithAlpha(Hex(pal.fallColour), rng.Uniform(0.55f, 0.95f)), 1.5f);
    }
  } else if (pal.falling == Palette::Falling::Leaves) {
    for (int i = 0; i < 90; ++i) {
      const Vec2 at{rng.Uniform(0, kW), rng.Uniform(kHorizon * 0.3f, kH)};
      const float r = rng.Uniform(7.0f, 14.0f);
      // The leaves take turns between two fixed tones and the palette's own colour.
      const uint32_t tone = i % 3 == 0 ? 0xC0392B : (i % 3 == 1 ? 0xE67E22 : pal.fallColour);
      c.Fill(Ellipse(at, r, r * 0.5f, rng.Uniform(0.0f, kPi)), Hex(tone), 1.2f);
    }
  }
  c.Fill(Everything(), [](Vec2 p, float) {  // a light vignette towards the corners
    // dx and dy run from -0.5 to 0.5, so the sum of squares is 0.5 in the corners, where the
    // darkening reaches its full 0.35. In the middle of an edge it is 0.25, just past the start at
    // 0.18, so only a trace shows there.
    const float dx = (p.x - kW / 2) / kW;
    const float dy = (p.y - kH / 2) / kH;
    return Rgba{0, 0, 0, 0.35f * SmoothStep(0.18f, 0.5f, dx * dx + dy * dy)};
  });
  return c;
}

// ---- level-select thumbnails ------------------------------------------------------------------

void LittleGrave(Canvas& c, uint32_t stone, uint32_t grass) {
  Style s;
  s.fill = Hex(grass);
  s.gloss = 0.1f;
  s.shadowAlpha = 0.0f;
  // The last two numbers are the top and bottom of the shape, here 196 - 22 and 196 + 22. Keep
  // them in step when the shape moves; the stone and the frame follow the same pattern.
  DrawStyled(c, Ellipse({128, 196}, 82, 22), s, 174, 218);
  // The style object is reused, so every setting that differs between grass and stone has to be
  // set again here.
  s.fill = Hex(stone);
  s.gloss = 0.3f;
  s.shadowAlpha = 0.2f;
  const Sdf head = Union(RoundBox({128, 140}, {46, 50}, 8), Circle({128, 100}, 46));
  DrawStyled(c, Intersect(head, HalfPlane({0, 190}, {0, 1})), s, 54, 190);
  c.Fill(RoundBox({128, 138}, {28, 24}, 3), Darker(Hex(stone), 0.3f));
  c.Fill(Union(RoundBox({128, 84}, {3, 14}, 1), RoundBox({128, 80}, {10, 3}, 1)), Darker(Hex(stone), 0.35f));
}

Canvas Thumb(uint32_t frame, uint32_t inside, uint32_t stone, uint32_t grass) {
  Canvas c(256, 256);
  Style s;
  s.fill = Hex(frame);
  s.gloss = 0.3f;
  DrawStyled(c, RoundBox({128, 124}, {112, 112}, 28), s, 12, 236);
  // The inner panel is 16 pixels smaller than the frame on each side, which leaves the border. Its
  // gradient runs over the panel's own height, from y 28 to 220.
  c.Fill(RoundBox({128, 124}, {96, 96}, 20), [=](Vec2 p, float) {
    return Mix(Hex(inside), Darker(Hex(inside), 0.15f), Clamp01((p.y - 28) / 192));
  });
  LittleGrave(c, stone, grass);
  return c;
}

}  // namespace

// Each background has its own seed, so their trees and stones differ; changing a seed rearranges
// that whole picture.
void GenerateScenery(AssetSink& sink) {
  const Palette day{0x6FB3E8, 0xA8D8F5, 0xE4F4FB, 0xFFF3B8, 300.0f, 70.0f, 0xFFFFFF, 0.85f, 0xA9CFA0, 0x88BC79,
                    0x5E9A55, 0xB9BEC4, 0x4A4F57, 0x8BC46A, 0x5E9E48, 0xCDB892, false};
  const Palette dusk{0x3E2F6B, 0xC7739A, 0xFFC28A, 0xFFB066, 880.0f, 95.0f, 0xFFC6B0, 0.6f, 0x8A6A8E, 0x6A5070,
                     0x46364E, 0x8F7F8E, 0x2E2430, 0x6E7A52, 0x46543A, 0xA58C74, false};
  const Palette night{0x070C22, 0x16244A, 0x2C3E66, 0xF2F0DA, 260.0f, 58.0f, 0x9AA6C8, 0.2f, 0x1F2B48, 0x18223A,
                      0x101828, 0x4E5870, 0x0C1018, 0x22382E, 0x15241C, 0x4A4E58, true};
  sink.SavePicture("art/backgrounds/cemetery_day.png", Background(day, 101), false,
                   "level background, cemetery by day (1080x1920 portrait, open lawn in the lower middle)");
  sink.SavePicture("art/backgrounds/cemetery_dusk.png", Background(dusk, 202), false,
                   "level background, cemetery at dusk");
  sink.SavePicture("art/backgrounds/cemetery_night.png", Background(night, 303), false,
                   "level background, cemetery at night under the moon");
  // Not const, because the church and the falling kind are set by name after the positional
  // values. fallColour keeps its white default, which is the snow's colour.
  Palette snow{0x9FB6CC, 0xC9D7E3, 0xEEF2F5, 0xFFF8E6, 340.0f, 55.0f, 0xF4F6F8, 0.7f, 0xDCE5EC, 0xCBD7E0,
               0x7E93A3, 0xA7AFB8, 0x3E4650, 0xE9EEF2, 0xDDE5EB, 0xB8B2A6, false};
  snow.falling = Palette::Falling::Snow;
  snow.church = 0x6E6A72;
  sink.SavePicture("art/backgrounds/churchyard_snow.png", Background(snow, 404), false,
                   "level background, a churchyard in snow (church to the left, snow falling)");
  Palette autumn{0x7FA7C9, 0xC7D6DF, 0xF3E3C4, 0xFFE2A0, 420.0f, 65.0f, 0xFFFFFF, 0.6f, 0xC98E4A, 0xB0703A,
                 0xB5532A, 0xA9A39A, 0x3E3630, 0xA89A52, 0x8E7E3C, 0xC2A272, false};
  autumn.falling = Palette::Falling::Leaves;
  autumn.church = 0x7A6A60;
  autumn.fallColour = 0xE0B43C;
  sink.SavePicture("art/backgrounds/churchyard_autumn.png", Background(autumn, 505), false,
                   "level background, a churchyard in autumn (church to the left, leaves falling)");

  sink.SavePicture("art/levels/level_normal.png", Thumb(0xFFF4E0, 0xBFE3F2, 0xB6BAC0, 0x6FB35A), true,
                   "level-select picture of a cleaned normal level");
  {
    Canvas c = Thumb(0xF2C14E, 0x5B2C83, 0xF2D07A, 0x8FA63A);
    // Drawn after the thumbnail is finished, so the glow also lies over the stone and the frame.
    DrawGlow(c, {128, 120}, 120, {1.0f, 0.9f, 0.5f, 0.25f});
    DrawSparkle(c, {58, 58}, 16, Hex(0xFFF3C4));
    DrawSparkle(c, {200, 76}, 12, Hex(0xFFF3C4));
    sink.SavePicture("art/levels/level_special.png", c, true, "level-select picture of a special level");
  }
  {
    Canvas c = Thumb(0xC9CDD3, 0x9AA1AA, 0x7D838B, 0x6E7A6A);
    // Works on the finished picture, so frame, panel and grave fade together.
    c.Desaturate(0.8f, 0.85f);
    sink.SavePicture("art/levels/level_locked.png", c, true,
                     "level-select picture of a level not yet cleaned (the lock icon goes on top)");
  }

  {
    Canvas c(128, 128);
    for (int i = 0; i < 5; ++i) {
      // Steps of 1.3 radians spread the five puffs around most of a flattened ring.
      const float a = static_cast<float>(i) * 1.3f;
      const Vec2 at{64 + 24 * std::cos(a), 66 + 18 * std::sin(a)};
      // Here the puffs are filled separately on purpose of density: where they overlap the dust
      // becomes thicker, unlike the clouds.
      c.FillSoft(Circle(at, 16 + 4 * static_cast<float>(i % 3)), Rgba{0.66f, 0.62f, 0.56f, 0.55f}, 10);
    }
    sink.SavePicture("art/particles/dust_puff.png", c, true, "dust puff thrown up by scraping and brushing");
  }
  {
    Canvas c(64, 64);
    // At y 32 the circle is about 13.7 pixels wide to each side and the triangle 13, so the
    // triangle's lower corners stay hidden inside it.
    const Sdf drop = Union(Circle({32, 38}, 15), Polygon({{32, 8}, {45, 32}, {19, 32}}));
    // The shape grown by 2 pixels is painted first and remains visible as a rim around the drop.
    c.Fill(Grow(drop, 2), Hex(0x2F7FD8, 0.8f));
    c.Fill(drop, [](Vec2 p, float) { return Mix(Hex(0xCFEFFF, 0.9f), Hex(0x5AA7F0, 0.85f), Clamp01((p.y - 10) / 44)); });
    c.Fill(Ellipse({26, 38}, 4, 7, 0.3f), Rgba{1, 1, 1, 0.8f});
    sink.SavePicture("art/particles/water_drop.png", c, true, "water drop sprayed by the hose");
  }
  {
    Canvas c(64, 64);
    DrawSparkle(c, {32, 32}, 26, Hex(0xFFF6C8));
    sink.SavePicture("art/particles/sparkle.png", c, true, "sparkle for a finished step and for rewards");
  }
  {
    Canvas c(64, 64);
    Style s;
    s.fill = Hex(0x6FA83A);
    s.outlineWidth = 2.5f;
    s.rimWidth = 4.0f;
    s.gloss = 0.2f;
    s.shadowAlpha = 0.0f;
    DrawStyled(c, Ellipse({32, 32}, 24, 11, -0.6f), s, 10, 54);
    // The vein follows the leaf's long axis and is shorter than it, so it ends inside the outline.
    c.Fill(Capsule({16, 44}, {48, 20}, 1.2f), Darker(Hex(0x6FA83A), 0.4f));
    sink.SavePicture("art/particles/leaf_bit.png", c, true, "leaf bit knocked off by scraping");
  }
  {
    Canvas c(64, 64);
    Style s;
    s.fill = Hex(0x4E6A26);
    s.outlineWidth = 2.0f;
    s.rimWidth = 4.0f;
    s.gloss = 0.15f;
    s.shadowAlpha = 0.0f;
    DrawStyled(c, Union({Circle({26, 34}, 12), Circle({38, 30}, 11), Circle({33, 40}, 10), Circle({22, 26}, 7)}), s, 16,
               52);
    for (int i = 0; i < 6; ++i) c.Fill(Circle({22.0f + 4.0f * i, 30.0f + 3.0f * (i % 3)}, 1.6f), Hex(0x86A33A));
    sink.SavePicture("art/particles/moss_bit.png", c, true, "moss clump scraped off the stone");
  }
}

}  // namespace assetgen
