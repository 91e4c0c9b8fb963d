// Interface pictures: frames and buttons that can be drawn nine-sliced, small symbol icons, the
// step indicator badges in their three tints and the progress bar. Content tool layer.
// Frames keep their rounded corners inside the border named in the README, so any size works.
#include <cmath>

#include "tools/assetgen/Generators.h"
#include "tools/assetgen/Shapes.h"
#include "tools/assetgen/Style.h"

namespace assetgen {

namespace {

using namespace shape;

// The shared base style of the discs, pills and signs below. Parameters not passed keep a gloss of
// 0.35 and a 4 pixel outline; the shadow falls 4 pixels down, so a shape needs spare room under
// its lower edge.
Style Look(uint32_t colour, float gloss = 0.35f, float outline = 4.0f) {
  Style s;
  s.fill = Hex(colour);
  s.gloss = gloss;
  s.outlineWidth = outline;
  s.shadowOffset = {0.0f, 4.0f};
  return s;
}

const Rgba kWhite = Hex(0xFFFFFF);

// ---- white symbols on badges and buttons, centred at c, about 2*s across -----------------------

Sdf MusicGlyph(Vec2 c, float s) {
  // Two notes joined by a beam. Each stem stands 0.25 s right of its head's centre, inside the
  // head's radius of 0.28 s, so the parts overlap without a gap. The beam runs between the two
  // stem tops and is thicker than the stems.
  return Union({Circle(c + Vec2{-s * 0.45f, s * 0.55f}, s * 0.28f), Circle(c + Vec2{s * 0.5f, s * 0.4f}, s * 0.28f),
                Capsule(c + Vec2{-s * 0.2f, s * 0.55f}, c + Vec2{-s * 0.2f, -s * 0.6f}, s * 0.08f),
                Capsule(c + Vec2{s * 0.75f, s * 0.4f}, c + Vec2{s * 0.75f, -s * 0.75f}, s * 0.08f),
                Capsule(c + Vec2{-s * 0.2f, -s * 0.6f}, c + Vec2{s * 0.75f, -s * 0.75f}, s * 0.12f)});
}

Sdf SoundGlyph(Vec2 c, float s) {
  // The outline of box and cone in one polygon; y grows downward, so the negative offsets are the
  // upper half.
  const Sdf speaker = Polygon({c + Vec2{-s * 0.8f, -s * 0.3f}, c + Vec2{-s * 0.4f, -s * 0.3f}, c + Vec2{0, -s * 0.7f},
                               c + Vec2{0, s * 0.7f}, c + Vec2{-s * 0.4f, s * 0.3f}, c + Vec2{-s * 0.8f, s * 0.3f}});
  // The waves' centre lies inside the speaker, so that they seem to come out of it.
  const Vec2 o = c + Vec2{-s * 0.1f, 0};
  // Two full rings cut down to arcs by a triangle that opens to the right by about 42 degrees up
  // and down. Its far edge at 1.2 s lies beyond the outer ring's 0.88 s, so the triangle trims the
  // arcs at their ends and not across their bulge.
  const Sdf waves = Intersect(Union(Ring(o, s * 0.45f, s * 0.08f), Ring(o, s * 0.8f, s * 0.08f)),
                              Polygon({o, o + Vec2{s * 1.2f, -s * 1.1f}, o + Vec2{s * 1.2f, s * 1.1f}}));
  return Union(speaker, waves);
}

Sdf VibrationGlyph(Vec2 c, float s) {
  // Cutting the screen out of the body leaves a frame 0.13 s wide at the sides (0.35 - 0.22) and
  // 0.17 s at top and bottom (0.62 - 0.45).
  const Sdf phone = Subtract(RoundBox(c, {s * 0.35f, s * 0.62f}, s * 0.12f), RoundBox(c, {s * 0.22f, s * 0.45f}, s * 0.04f));
  std::vector<Sdf> parts{phone};
  // The same zigzag on both sides: side flips the x offsets and leaves the heights alone.
  for (float side : {-1.0f, 1.0f}) {
    parts.push_back(Stroke({c + Vec2{side * s * 0.55f, -s * 0.35f}, c + Vec2{side * s * 0.68f, -s * 0.12f},
                            c + Vec2{side * s * 0.55f, s * 0.12f}, c + Vec2{side * s * 0.68f, s * 0.35f}},
                           s * 0.06f));
  }
  return Union(parts);
}

Sdf CheckGlyph(Vec2 c, float s) {
  // The middle point has the largest y and is therefore the lowest, as y grows downward.
  return Stroke({c + Vec2{-s * 0.6f, 0}, c + Vec2{-s * 0.15f, s * 0.45f}, c + Vec2{s * 0.65f, -s * 0.45f}}, s * 0.16f);
}

Sdf CrossGlyph(Vec2 c, float s) {
  // Both bars end at 0.55 s from the centre along each axis; for s = 36 that is 19.8 pixels, plus
  // the round cap.
  return Union(Capsule(c + Vec2{-s, -s} * 0.55f, c + Vec2{s, s} * 0.55f, s * 0.16f),
               Capsule(c + Vec2{s, -s} * 0.55f, c + Vec2{-s, s} * 0.55f, s * 0.16f));
}

Sdf ScrapeGlyph(Vec2 c, float s) {
  const Sdf blade = Polygon({c + Vec2{-s * 0.6f, -s * 0.7f}, c + Vec2{s * 0.6f, -s * 0.7f}, c + Vec2{s * 0.25f, 0},
                             c + Vec2{-s * 0.25f, 0}});
  // The handle starts at 0.05 s but its round end has a radius of 0.17 s, so it reaches up into
  // the blade, whose lower edge is at 0. The tool is drawn upright here; the step table tilts it.
  return Union(blade, Capsule(c + Vec2{0, s * 0.05f}, c + Vec2{0, s * 0.75f}, s * 0.17f));
}

Sdf BrushGlyph(Vec2 c, float s) {
  std::vector<Sdf> parts{RoundBox(c + Vec2{0, -s * 0.1f}, {s * 0.62f, s * 0.2f}, s * 0.08f),
                         Capsule(c + Vec2{0, s * 0.1f}, c + Vec2{0, s * 0.75f}, s * 0.13f)};
  // Seven bristles, 0.18 s apart. The outermost reach 3 * 0.18 + 0.06 = 0.60 s, just within the
  // holder's half width of 0.62 s; more or wider bristles would stick out past it.
  for (int i = -3; i <= 3; ++i) {
    const float x = static_cast<float>(i) * s * 0.18f;
    parts.push_back(Capsule(c + Vec2{x, -s * 0.3f}, c + Vec2{x, -s * 0.72f}, s * 0.06f));
  }
  return Union(parts);
}

Sdf DropGlyph(Vec2 c, float s) {
  // The tip's base corners at (0.44 s, 0.08 s) lie just inside the circle, which is about 0.449 s
  // wide to each side at that height. Moving either part alone can leave a notch where they meet.
  return Union(Circle(c + Vec2{0, s * 0.25f}, s * 0.48f),
               Polygon({c + Vec2{0, -s * 0.8f}, c + Vec2{s * 0.44f, s * 0.08f}, c + Vec2{-s * 0.44f, s * 0.08f}}));
}

Sdf FlowerGlyph(Vec2 c, float s) {
  std::vector<Sdf> petals;
  for (int i = 0; i < 5; ++i) {
    // Starts at -90 degrees, which is straight up with y downward, so the flower stands on its
    // axis.
    const float a = -kPi / 2.0f + 2.0f * kPi * static_cast<float>(i) / 5.0f;
    petals.push_back(Circle(c + Vec2{std::cos(a), std::sin(a)} * (s * 0.42f), s * 0.3f));
  }
  // Petals reach to 0.42 - 0.3 = 0.12 s from the centre and leave an uneven gap there; the cut of
  // 0.16 s turns it into a nearly round eye.
  return Subtract(Union(petals), Circle(c, s * 0.16f));
}

Sdf CandleGlyph(Vec2 c, float s) {
  // The flame's round lower end comes down to -0.3 + 0.16 = -0.14 s and the candle's top is at 0.3
  // - 0.45 = -0.15 s, so the two just overlap and read as one shape.
  return Union({RoundBox(c + Vec2{0, s * 0.3f}, {s * 0.28f, s * 0.45f}, s * 0.06f),
                TaperedCapsule(c + Vec2{0, -s * 0.3f}, c + Vec2{0, -s * 0.82f}, s * 0.16f, s * 0.02f)});
}

Sdf StarGlyph(Vec2 c, float s) { return Star(c, 5, s * 0.8f, s * 0.36f); }

Sdf GearGlyph(Vec2 c, float s) {
  std::vector<Sdf> teeth{Circle(c, s * 0.62f)};
  for (int i = 0; i < 8; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / 8.0f;
    // Each tooth is centred at 0.7 s with a half length of 0.18 s, so it starts at 0.52 s, inside
    // the wheel's 0.62 s, and ends at 0.88 s. It is turned by the same angle that places it, which
    // keeps it pointing outward.
    teeth.push_back(RoundBox(c + Vec2{std::cos(a), std::sin(a)} * (s * 0.7f), {s * 0.18f, s * 0.14f}, s * 0.04f, a));
  }
  return Subtract(Union(teeth), Circle(c, s * 0.26f));
}

Sdf LockGlyph(Vec2 c, float s) {
  const Sdf body = RoundBox(c + Vec2{0, s * 0.25f}, {s * 0.62f, s * 0.48f}, s * 0.12f);
  // The half plane keeps the arch of the ring above -0.1 s. The body's top edge is at 0.25 - 0.48
  // = -0.23 s, about level with the ring's centre, so the upper half of the hoop shows; the legs
  // carry its ends down into the body.
  const Sdf shackle = Intersect(Ring(c + Vec2{0, -s * 0.22f}, s * 0.38f, s * 0.11f), HalfPlane(c + Vec2{0, -s * 0.1f}, {0, 1}));
  const Sdf legs = Union(Capsule(c + Vec2{-s * 0.38f, -s * 0.22f}, c + Vec2{-s * 0.38f, 0}, s * 0.11f),
                         Capsule(c + Vec2{s * 0.38f, -s * 0.22f}, c + Vec2{s * 0.38f, 0}, s * 0.11f));
  return Union({body, shackle, legs});
}

// ---- pieces ---------------------------------------------------------------------------------

void Badge(Canvas& c, uint32_t colour, const Sdf& glyph, float radius) {
  // Two pixels above the middle, which leaves more room for the shadow below. On a 128 pixel
  // canvas this is (64, 62), and callers must build their glyph round that same point, since it is
  // not moved here.
  const Vec2 centre{c.Width() / 2.0f, c.Height() / 2.0f - 2.0f};
  DrawStyled(c, Circle(centre, radius), Look(colour), centre.y - radius, centre.y + radius);
  // A darker, half transparent copy 3 pixels lower goes down first as the glyph's shadow, then the
  // white glyph covers most of it.
  c.Fill(Move(glyph, {0.0f, 3.0f}), WithAlpha(Darker(Hex(colour), 0.5f), 0.5f), 2.0f);
  c.Fill(glyph, kWhite);
}

void OffSlash(Canvas& c) {
  // Fixed coordinates for a 128 pixel badge. It has to be drawn after the badge, and the white
  // copy, 4 pixels wider, before the red one, so that the slash stands clear of the white glyph
  // and the disc.
  const Sdf slash = Capsule({34, 34}, {94, 94}, 7);
  c.Fill(Grow(slash, 4), kWhite);
  c.Fill(slash, Hex(0xE04848));
}

// Builds the frame from back to front: shadow, a full box in the border colour, then a smaller box
// in the fill colour whose uncovered rim is the border.
Canvas Frame9(int w, int h, float radius, uint32_t fill, uint32_t border, float borderWidth) {
  Canvas c(w, h);
  const Vec2 centre{w / 2.0f, h / 2.0f};
  // The margin of 8 pixels at the sides and 10 at top and bottom holds the shadow. A corner
  // therefore ends at 10 + radius: 54 for radius 44 and 74 for radius 64, inside the stated
  // borders of 56 and 80. A larger radius or margin needs a larger border in the purpose text too.
  const Vec2 half{w / 2.0f - 8.0f, h / 2.0f - 10.0f};
  c.FillSoft(Move(RoundBox(centre, half, radius), {0, 4}), {0, 0, 0, 0.3f}, 4.0f);
  c.Fill(RoundBox(centre, half, radius), Hex(border));
  const Vec2 inner{half.x - borderWidth, half.y - borderWidth};
  const float top = centre.y - inner.y;
  const float bottom = centre.y + inner.y;
  c.Fill(RoundBox(centre, inner, radius - borderWidth * 0.6f), [=](Vec2 p, float d) {
    // A soft shade just inside the border, so the panel looks set into its frame.
    const Rgba base = Mix(Lighter(Hex(fill), 0.08f), Darker(Hex(fill), 0.06f), Clamp01((p.y - top) / (bottom - top)));
    // With d negative inside the shape, both factors are 1 at the edge, and the first has dropped
    // to 0 at a depth of 12 pixels. The colour is darkened by 12 percent at the border and not at
    // all further in.
    return Darker(base, 0.12f * (1.0f - SmoothStep(-12.0f, 0.0f, -d - 12.0f)) * SmoothStep(-14.0f, -2.0f, d));
  });
  return c;
}

// The multiplier dial: a ring of bands round the centre of its lower edge, one band per
// multiplier at the angles the arrow reads them (0 degrees to the right, 90 straight up), the
// top band gold. Its marks go on top as labels.
Canvas Dial(int w, int h) {
  Canvas c(w, h);
  const Vec2 centre{w / 2.0f, h - 6.0f};
  // For a height of 352 the ring runs from about 230 to 338 pixels, round a centre 6 pixels above
  // the lower edge.
  const float outer = h - 14.0f, inner = outer * 0.68f;
  const float mid = (outer + inner) * 0.5f, half = (outer - inner) * 0.5f;
  // Each band starts where the one before it ends, and together they span 34 to 146 degrees. The
  // shadow and backing below repeat those two end angles, so they must change together.
  const struct {
    float from, to;
    uint32_t colour;
  } bands[] = {{34, 56, 0xEDE4F5}, {56, 70, 0xE0D2F0}, {70, 83, 0xD2C0EA}, {83, 96, 0xF5C542},
               {96, 110, 0xD2C0EA}, {110, 123, 0xE0D2F0}, {123, 146, 0xEDE4F5}};
  auto at = [&](float degrees, float radius) {
    const float a = degrees * 3.14159265f / 180.0f;
    // Sine is negated because y grows downward while the dial's angles count upward.
    return centre + Vec2{std::cos(a) * radius, -std::sin(a) * radius};
  };
  auto wedge = [&](float from, float to) {
    // A fan from the centre, made of eight chords. They lie at 1.2 times the outer radius because
    // a chord dips inside its circle: over 112 degrees each spans 14, and the dip is under 1
    // percent, so the ring's outer edge is never clipped.
    std::vector<Vec2> points{centre};
    for (int i = 0; i <= 8; ++i) points.push_back(at(from + (to - from) * static_cast<float>(i) / 8.0f, outer * 1.2f));
    return Polygon(points);
  };
  const Sdf ring = Ring(centre, mid, half);
  c.FillSoft(Move(Intersect(ring, wedge(34, 146)), {0, 4}), {0, 0, 0, 0.25f}, 4.0f);
  c.Fill(Grow(Intersect(ring, wedge(34, 146)), 3.0f), Hex(0x6B4A8E));
  // Each band gives up 0.6 degrees at both ends and 2 pixels at both radii, so the violet backing
  // shows as a line between neighbours and as a rim round the whole dial.
  for (const auto& b : bands) c.Fill(Intersect(Ring(centre, mid, half - 2.0f), wedge(b.from + 0.6f, b.to - 0.6f)), Hex(b.colour));
  return c;
}

Canvas Pill(int w, int h, uint32_t colour, float gloss) {
  Canvas c(w, h);
  // The corner radius equals the half height, so the ends are half circles. At 512 x 160 the
  // radius is 72 and the body runs from y = 6 to 150.
  const float r = h / 2.0f - 8.0f;
  const Sdf body = RoundBox({w / 2.0f, h / 2.0f - 2.0f}, {w / 2.0f - 8.0f, r}, r);
  Style s = Look(colour, gloss);
  s.shadowOffset = {0, 3};
  s.rimWidth = r * 0.5f;
  DrawStyled(c, body, s, 6.0f, static_cast<float>(h) - 8.0f);
  return c;
}

}  // namespace

// Draws each picture on a canvas of its own and hands it to the sink with its path and a purpose
// text. The blocks do not build on one another's pixels; what the symbol badges and step icons
// share is the centre point mid.
void GenerateInterface(AssetSink& sink) {
  sink.SavePicture("art/ui/panel.png", Frame9(256, 256, 44, 0xFFF4E0, 0x8A5A3C, 10), true,
                   "panel frame (cream with a brown border); nine-slice border 56 px");
  // Plain inside: a title sits on the cream itself, whatever its length, with nothing to cover.
  sink.SavePicture("art/ui/popup_frame.png", Frame9(512, 512, 64, 0xFDF8EF, 0x6B4A8E, 14), true,
                   "popup frame (white with a violet border); nine-slice border 80 px");
  {
    Canvas c(192, 192);
    // The last two numbers are the shape's top and bottom, here 92 - 80 and 92 + 80. They do not
    // follow the shape by themselves, so moving or resizing it means changing them as well; the
    // same goes for the coin, video and arrow signs.
    DrawStyled(c, Circle({96, 92}, 80), Look(0x48B85C), 12, 172);
    sink.SavePicture("art/ui/button_round.png", c, true, "round green button without a symbol (symbols go on top)");
  }
  sink.SavePicture("art/ui/dial.png", Dial(704, 352), true,
                   "the finish screen's multiplier dial: its bands round the centre of its lower edge, the x5 band gold");
  // The wide buttons' faces are light enough that their dark words keep well clear of the
  // 4.5:1 line even where small letters blur into the gloss.
  sink.SavePicture("art/ui/button_wide.png", Pill(512, 160, 0x5AC86E, 0.4f), true,
                   "wide green button for labels such as continue; nine-slice border 72 px");
  sink.SavePicture("art/ui/button_wide_video.png", Pill(512, 160, 0xF29A2E, 0.4f), true,
                   "wide orange button for rewarded-video offers; nine-slice border 72 px");
  sink.SavePicture("art/ui/button_wide_grey.png", Pill(512, 160, 0xAFB5BD, 0.3f), true,
                   "wide grey button for a choice that cannot be taken; nine-slice border 72 px");
  // The centre that Badge works out for a 128 x 128 canvas, needed here already because the glyphs
  // are built before their canvas exists.
  const Vec2 mid{64, 62};
  const struct {
    const char* file;
    const char* purpose;
    uint32_t colour;
    Sdf glyph;
    // Marks a switch that is off: it keeps the glyph of its "on" partner, takes a grey disc and
    // gets the slash on top.
    bool off;
  } badges[] = {
      {"close.png", "close button (white cross on red)", 0xE04848, CrossGlyph(mid, 36), false},
      {"lock.png", "lock badge for locked items and levels", 0x7D8590, LockGlyph(mid, 40), false},
      {"check.png", "check mark badge (owned, chosen, done)", 0x48B85C, CheckGlyph(mid, 38), false},
      {"gear.png", "settings button", 0x6B7C93, GearGlyph(mid, 44), false},
      {"music_on.png", "music switch, on", 0x5C6BC0, MusicGlyph(mid, 36), false},
      {"music_off.png", "music switch, off", 0x8E949B, MusicGlyph(mid, 36), true},
      {"sound_on.png", "sound effects switch, on", 0x5C6BC0, SoundGlyph(mid, 40), false},
      {"sound_off.png", "sound effects switch, off", 0x8E949B, SoundGlyph(mid, 40), true},
      {"vibration_on.png", "vibration switch, on", 0x5C6BC0, VibrationGlyph(mid, 42), false},
      {"vibration_off.png", "vibration switch, off", 0x8E949B, VibrationGlyph(mid, 42), true},
  };
  for (const auto& b : badges) {
    Canvas c(128, 128);
    Badge(c, b.colour, b.glyph, 56);
    if (b.off) OffSlash(c);
    sink.SavePicture(std::string("art/ui/") + b.file, c, true, b.purpose);
  }
  {
    Canvas c(128, 128);
    DrawStyled(c, Circle({64, 62}, 54), Look(0xF2B824, 0.45f), 8, 116);
    c.Fill(Ring({64, 62}, 42, 3), Darker(Hex(0xF2B824), 0.25f));
    c.Fill(Move(Heart({64, 64}, 24), {0, 3}), Hex(0x9C6A0E, 0.6f));
    c.Fill(Heart({64, 64}, 24), Hex(0xFFF6D8));
    sink.SavePicture("art/ui/karma_coin.png", c, true, "karma point coin (the game's currency)");
  }
  {
    Canvas c(128, 128);
    DrawStyled(c, RoundBox({64, 62}, {52, 40}, 12), Look(0x8E5BD6), 22, 102);
    // The corners' mean x is (50 + 90 + 50) / 3, about 63, so the triangle looks centred although
    // its box is not.
    c.Fill(Polygon({{50, 40}, {90, 62}, {50, 84}}), kWhite, 1.5f);
    sink.SavePicture("art/ui/video.png", c, true, "rewarded video sign on offer buttons");
  }
  {
    Canvas c(128, 128);
    const Sdf arrow = Polygon({{18, 50}, {66, 50}, {66, 22}, {112, 62}, {66, 102}, {66, 74}, {18, 74}});
    DrawStyled(c, arrow, Look(0xF29A2E), 22, 102);
    sink.SavePicture("art/ui/arrow.png", c, true, "arrow pointing right (mirror it for left); pager and hints");
  }
  const struct {
    const char* name;
    Sdf glyph;
  } steps[] = {{"scrape", Rotate(ScrapeGlyph(mid, 38), mid, -0.6f)}, {"brush", BrushGlyph(mid, 40)}, {"wash", DropGlyph(mid, 40)},
               {"flower", FlowerGlyph(mid, 40)}, {"candle", CandleGlyph(mid, 40)}, {"special", StarGlyph(mid, 42)}};
  for (const auto& st : steps) {
    for (int tint = 0; tint < 3; ++tint) {
      // Names and colours are matched by index. The state discs further down repeat both tables; a
      // tint changed in one place alone would make the discs differ from the full badges.
      static const char* kTint[] = {"done", "current", "pending"};
      static const uint32_t kColour[] = {0x48B85C, 0xF2B824, 0xA3A9B1};
      Canvas c(128, 128);
      // The glow of the current step has to come before the badge, or it would lie over the disc.
      if (tint == 1) DrawGlow(c, {64, 62}, 64, {1.0f, 0.9f, 0.5f, 0.8f});
      Badge(c, kColour[tint], st.glyph, 50.0f);
      if (tint == 0) {
        // The small tick disc sits about 51 pixels from the badge's centre, right on the rim of
        // its 50 pixel disc, and ends at 120 and 118, inside the canvas.
        DrawStyled(c, Circle({100, 98}, 20), Look(0x2E8B43, 0.2f, 3.0f), 78, 118);
        c.Fill(CheckGlyph({100, 98}, 14), kWhite);
      }
      sink.SavePicture(std::string("art/ui/step_") + st.name + "_" + kTint[tint] + ".png", c, true,
                       std::string("step indicator: ") + st.name + ", " + kTint[tint]);
    }
    // The glyph alone, white, to lay over a plain state disc below.
    Canvas glyph(128, 128);
    glyph.Fill(st.glyph, kWhite);
    sink.SavePicture(std::string("art/ui/step_glyph_") + st.name + ".png", glyph, true,
                     std::string("step indicator glyph, over a state disc: ") + st.name);
  }
  // State discs without a glyph: one picture per state for every step icon.
  for (int tint = 0; tint < 3; ++tint) {
    static const char* kTint[] = {"done", "current", "pending"};
    static const uint32_t kColour[] = {0x48B85C, 0xF2B824, 0xA3A9B1};
    Canvas c(128, 128);
    if (tint == 1) DrawGlow(c, {64, 62}, 64, {1.0f, 0.9f, 0.5f, 0.8f});
    // The glyph is a tiny circle far off the canvas, so Badge draws its disc and the two glyph
    // fills touch no visible pixel.
    Badge(c, kColour[tint], Circle({-1000, -1000}, 1), 50.0f);
    sink.SavePicture(std::string("art/ui/step_") + kTint[tint] + ".png", c, true,
                     std::string("step indicator state disc: ") + kTint[tint]);
  }
  {
    Canvas back(512, 64);
    // The track covers y = 8 to 56, which the gradient below maps to 0 to 1. Its round ends finish
    // at x = 8 + 24 = 32, exactly the nine-slice border.
    const Sdf body = RoundBox({256, 32}, {248, 24}, 24);
    back.Fill(Grow(body, 3), Hex(0x3A2A20, 0.9f));
    back.Fill(body, [](Vec2 p, float) { return Mix(Hex(0x2A1E18), Hex(0x574238), Clamp01((p.y - 8) / 48)); });
    sink.SavePicture("art/ui/progress_back.png", back, true, "progress bar track; nine-slice border 32 px");
    Canvas fill(512, 64);
    // Same canvas size as the track but 4 pixels smaller on each side, so laid over it the bar
    // leaves an even rim. Its ends also finish at 12 + 20 = 32.
    const Sdf bar = RoundBox({256, 32}, {244, 20}, 20);
    fill.Fill(bar, [](Vec2 p, float) { return Mix(Hex(0x8BE06A), Hex(0x3F9E3A), Clamp01((p.y - 12) / 40)); });
    // The highlight's round ends lie between x = 24 and 29, within the 32 pixel border, so
    // stretching the middle does not distort them.
    fill.Fill(RoundBox({256, 22}, {232, 5}, 5), Rgba{1, 1, 1, 0.35f}, 2.0f);
    sink.SavePicture("art/ui/progress_fill.png", fill, true,
                     "progress bar fill, drawn over the track's inside; nine-slice border 32 px");
  }
}

}  // namespace assetgen
