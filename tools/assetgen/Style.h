// The look shared by every generated icon: soft drop shadow, a dark outline of the fill's own hue,
// a top-to-bottom gradient, a darker rim and a glossy highlight, plus the small extras (sparkles,
// glows, flames) that several pictures use. Content tool layer.
#pragma once

#include "tools/assetgen/Canvas.h"

namespace assetgen {

struct Style {
  Rgba fill;
  float outlineWidth = 5.0f;
  float outlineDarken = 0.55f;  // outline = fill darkened by this much
  float shadowAlpha = 0.28f;
  Vec2 shadowOffset{0.0f, 6.0f};
  float gloss = 0.35f;      // strength of the top highlight, 0 for none
  float rim = 0.22f;        // darkening near the edge
  float rimWidth = 10.0f;   // pixels
  float gradient = 0.22f;   // how much darker the bottom is than the top
};

// Draws `shape` with the shared look. `top` and `bottom` are the y range the gradient spans.
void DrawStyled(Canvas& canvas, const Sdf& shape, const Style& style, float top, float bottom);
// A four-pointed twinkle with a soft glow.
void DrawSparkle(Canvas& canvas, Vec2 centre, float size, Rgba colour);
// A soft round glow (premium items, flames).
void DrawGlow(Canvas& canvas, Vec2 centre, float radius, Rgba colour);
// A candle flame whose base sits at `base`, `height` pixels tall, with its glow.
void DrawFlame(Canvas& canvas, Vec2 base, float height);
// The shared "nothing chosen" picture: a grey ring crossed by a slash.
void DrawNoneSign(Canvas& canvas);

}  // namespace assetgen

namespace assetgen {

// Turns the hue of every coloured pixel whose hue lies in [hueLo, hueHi] (degrees, wrapping
// past 360) by `degrees`, keeping its lightness and alpha; greys, steel and wood below
// `minSaturation` stay as they are. Makes a catalogue's colour variants of one drawing.
void ShiftHue(Canvas& canvas, float hueLo, float hueHi, float degrees, float minSaturation = 0.2f);

}  // namespace assetgen
