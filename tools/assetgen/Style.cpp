// The shared icon look and the small extras built on it. Content tool layer.
#include "tools/assetgen/Style.h"

#include <algorithm>

#include "tools/assetgen/Shapes.h"

namespace assetgen {

using namespace shape;

// Builds each picture from distance shapes painted back to front on one canvas, so a later fill
// covers an earlier one. DrawStyled lays down shadow, outline, body and gloss in that order, and
// DrawNoneSign goes through it, while the flame and the sparkle start with DrawGlow and add plain
// fills. ShiftHue works the other way round: it reads finished pixels back and recolours them, so
// it belongs after the drawing.
void DrawStyled(Canvas& canvas, const Sdf& body, const Style& style, float top, float bottom) {
  // The floor of 1 keeps both gradient divisions below from dividing by zero when top equals
  // bottom.
  const float height = std::max(bottom - top, 1.0f);
  if (style.shadowAlpha > 0.0f) {
    canvas.FillSoft(Move(Grow(body, style.outlineWidth), style.shadowOffset), {0.0f, 0.0f, 0.0f, style.shadowAlpha},
                    4.0f);
  }
  if (style.outlineWidth > 0.0f) {
    canvas.Fill(Grow(body, style.outlineWidth), Darker(style.fill, style.outlineDarken));
  }
  const Rgba topColour = Lighter(style.fill, 0.12f);
  const Rgba bottomColour = Darker(style.fill, style.gradient);
  // Distance is negative inside the shape, so the rim darkening is nothing at rimWidth pixels in
  // and full at the edge.
  canvas.Fill(body, [=](Vec2 p, float d) {
    const Rgba c = Mix(topColour, bottomColour, Clamp01((p.y - top) / height));
    return WithAlpha(Darker(c, SmoothStep(-style.rimWidth, 0.0f, d) * style.rim), style.fill.a);
  });
  if (style.gloss > 0.0f) {
    const float glossBottom = top + height * 0.42f;
    const Sdf glossShape = Intersect(Grow(body, -std::max(3.0f, height * 0.07f)), HalfPlane({0.0f, glossBottom}, {0.0f, 1.0f}));
    canvas.Fill(
        glossShape,
        [=](Vec2 p, float) {
          // Runs from full gloss at the top to a quarter of it at glossBottom: 0.35 fades to about
          // 0.09.
          const float t = Clamp01((p.y - top) / (glossBottom - top));
          return Rgba{1.0f, 1.0f, 1.0f, style.gloss * (1.0f - 0.75f * t)};
        },
        3.0f);
  }
}

void DrawSparkle(Canvas& canvas, Vec2 centre, float size, Rgba colour) {
  DrawGlow(canvas, centre, size * 1.1f, WithAlpha(colour, 0.45f * colour.a));
  canvas.Fill(Star(centre, 4, size, size * 0.2f), colour, 1.2f);
  canvas.Fill(Circle(centre, size * 0.16f), Rgba{1.0f, 1.0f, 1.0f, colour.a});
}

void DrawGlow(Canvas& canvas, Vec2 centre, float radius, Rgba colour) {
  canvas.FillSoft(Circle(centre, radius * 0.5f), colour, radius * 0.5f);
}

void DrawFlame(Canvas& canvas, Vec2 base, float height) {
  DrawGlow(canvas, base - Vec2{0.0f, height * 0.45f}, height * 1.5f, {1.0f, 0.78f, 0.3f, 0.5f});
  // The lower circle's centre sits its own radius above the base, so the flame's round bottom just
  // touches it.
  const Sdf outer = TaperedCapsule(base - Vec2{0.0f, height * 0.28f}, base - Vec2{0.0f, height}, height * 0.28f, 1.0f);
  canvas.Fill(Grow(outer, 2.0f), Hex(0xE0561B));
  canvas.Fill(outer, VerticalGradient(Hex(0xFFC93C), Hex(0xFF7A1A), base.y - height, base.y));
  const Sdf inner =
      TaperedCapsule(base - Vec2{0.0f, height * 0.22f}, base - Vec2{0.0f, height * 0.62f}, height * 0.15f, 1.0f);
  canvas.Fill(inner, Hex(0xFFF7D6), 1.5f);
}

void DrawNoneSign(Canvas& canvas) {
  const Vec2 c{128.0f, 128.0f};
  const Sdf ring = Ring(c, 82.0f, 13.0f);
  // The slash's round ends would reach about 92 from the centre; the circle trims them at 82.
  const Sdf slash = Intersect(Capsule({72.0f, 184.0f}, {184.0f, 72.0f}, 13.0f), Circle(c, 82.0f));
  Style style;
  style.fill = Hex(0xB4BAC4);
  style.gloss = 0.25f;
  DrawStyled(canvas, Union(ring, slash), style, 40.0f, 216.0f);
}

}  // namespace assetgen

namespace assetgen {

void ShiftHue(Canvas& canvas, float hueLo, float hueHi, float degrees, float minSaturation) {
  const auto inRange = [&](float h) {
    return hueLo <= hueHi ? (h >= hueLo && h <= hueHi) : (h >= hueLo || h <= hueHi);
  };
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      Rgba c = canvas.Get(x, y);
      if (c.a <= 0.0f) continue;
      const float hi = std::max({c.r, c.g, c.b});
      const float lo = std::min({c.r, c.g, c.b});
      const float chroma = hi - lo;
      // Testing hi first guards this division, and a positive minSaturation also drops greys,
      // whose zero chroma would break the hue divisions below.
      if (hi <= 0.0f || chroma / hi < minSaturation) continue;
      float h;
      if (hi == c.r) h = 60.0f * std::fmod((c.g - c.b) / chroma + 6.0f, 6.0f);
      else if (hi == c.g) h = 60.0f * ((c.b - c.r) / chroma + 2.0f);
      else h = 60.0f * ((c.r - c.g) / chroma + 4.0f);
      if (!inRange(h)) continue;
      // Adding 360 keeps the sum from going negative for turns down to -360: hue 280 turned by
      // -160 gives 480, then 120.
      h = std::fmod(h + degrees + 360.0f, 360.0f);
      const float sector = h / 60.0f;
      const float mid = chroma * (1.0f - std::abs(std::fmod(sector, 2.0f) - 1.0f));
      float r = 0, g = 0, b = 0;
      switch (static_cast<int>(sector) % 6) {
        case 0: r = chroma; g = mid; break;
        case 1: r = mid; g = chroma; break;
        case 2: g = chroma; b = mid; break;
        case 3: g = mid; b = chroma; break;
        case 4: r = mid; b = chroma; break;
        default: r = chroma; b = mid; break;
      }
      // Adding lo back restores the old largest and smallest channel, so only the hue changes.
      canvas.Set(x, y, {r + lo, g + lo, b + lo, c.a});
    }
  }
}

}  // namespace assetgen
