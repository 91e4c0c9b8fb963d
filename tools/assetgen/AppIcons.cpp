// The game's own icon for a phone's home screen, as the web page's install offers it: a clean
// headstone on its patch of grass under a dusk sky, a candle lit beside it and a twinkle on the
// polished stone. Drawn once large and scaled down for each size. It fills the whole square (no
// see-through corners), and everything that matters sits in the middle four fifths, which a phone
// that cuts icons to a circle or a rounded square keeps. Content tool layer.
#include "tools/assetgen/Generators.h"
#include "tools/assetgen/Shapes.h"
#include "tools/assetgen/Style.h"

namespace assetgen {

namespace {

using namespace shape;

constexpr int kDrawn = 1024;

Canvas DrawIcon() {
  const float s = kDrawn / 256.0f;  // drawn on a 256 grid, scaled
  const auto at = [s](float x, float y) { return Vec2{x * s, y * s}; };
  Canvas c(kDrawn, kDrawn, Hex(0x1F2A44));
  c.Fill(RoundBox(at(128, 128), at(140, 140), 0), VerticalGradient(Hex(0x2B3C63), Hex(0x7A5C74), 0, 190 * s));
  DrawGlow(c, at(178, 62), 40 * s, Hex(0xFFE9B0, 0.35f));
  c.Fill(Circle(at(178, 62), 14 * s), Hex(0xFFF3D6));

  Style grass;
  grass.fill = Hex(0x5E9E4A);
  grass.gloss = 0.1f;
  grass.shadowAlpha = 0.0f;
  grass.outlineWidth = 2.0f * s;
  grass.rimWidth = 6.0f * s;
  DrawStyled(c, Ellipse(at(128, 206), 104 * s, 30 * s), grass, 176 * s, 236 * s);

  Style stone;
  stone.fill = Hex(0xC3C8CF);
  stone.gloss = 0.4f;
  stone.shadowAlpha = 0.3f;
  stone.shadowOffset = at(0, 3);
  stone.outlineWidth = 2.5f * s;
  stone.rimWidth = 7.0f * s;
  const Sdf head = Union(RoundBox(at(118, 146), at(48, 54), 8 * s), Circle(at(118, 104), 48 * s));
  DrawStyled(c, Intersect(head, HalfPlane(at(0, 200), {0, 1})), stone, 56 * s, 200 * s);
  const Rgba carved = Darker(Hex(0xC3C8CF), 0.32f);
  c.Fill(Union(RoundBox(at(118, 86), at(3.5f, 16), 1 * s), RoundBox(at(118, 80), at(12, 3.5f), 1 * s)), carved);
  c.Fill(RoundBox(at(118, 132), at(28, 3), 1.5f * s), carved);
  c.Fill(RoundBox(at(118, 146), at(22, 3), 1.5f * s), carved);
  c.Fill(RoundBox(at(118, 160), at(26, 3), 1.5f * s), carved);
  DrawSparkle(c, at(92, 100), 16 * s, Hex(0xFFFFFF));

  Style wax;
  wax.fill = Hex(0xF4EBD8);
  wax.gloss = 0.3f;
  wax.shadowAlpha = 0.25f;
  wax.outlineWidth = 2.0f * s;
  wax.rimWidth = 4.0f * s;
  DrawStyled(c, RoundBox(at(186, 184), at(9, 18), 3 * s), wax, 166 * s, 202 * s);
  DrawFlame(c, at(186, 166), 22 * s);
  return c;
}

}  // namespace

void GenerateAppIcons(AssetSink& sink) {
  const Canvas drawn = DrawIcon();
  for (int size : {192, 512})
    sink.SavePicture("icons/icon-" + std::to_string(size) + ".png", drawn.Resized(size, size), false,
                     "the game's icon on a phone's home screen, " + std::to_string(size) + " px (the web page's install)");
}

}  // namespace assetgen
