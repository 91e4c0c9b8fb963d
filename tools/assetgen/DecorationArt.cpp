// Pictures of the flowers, candles and special items that are placed on the grave, and of the
// "none" entry that skips a decoration. Content tool layer. Drawn upright on 256x256 with the
// item standing on the lower edge, so a picture dropped on a grave spot sits on its foot.
#include <cmath>

#include "tools/assetgen/Generators.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Shapes.h"
#include "tools/assetgen/Style.h"

namespace assetgen {

namespace {

using namespace shape;

// Sets four fields and leaves the rest of Style at its defaults. The rim width is the same for
// everything drawn through here.
Style Look(uint32_t colour, float gloss = 0.3f, float outline = 4.0f) {
  Style s;
  s.fill = Hex(colour);
  s.gloss = gloss;
  s.outlineWidth = outline;
  s.rimWidth = 8.0f;
  return s;
}

void Styled(Canvas& c, const Sdf& shape, uint32_t colour, float top, float bottom, float gloss = 0.3f) {
  DrawStyled(c, shape, Look(colour, gloss), top, bottom);
}

// ---- flowers --------------------------------------------------------------------------------

// Stems from the bunch's tie to each head, leaves on the way, and a paper wrap with a ribbon.
void Bunch(Canvas& c, const std::vector<Vec2>& heads, uint32_t wrap, uint32_t ribbon) {
  // Shared by all stems, so they run together low down and spread towards the heads. The paper
  // drawn later covers this point, which hides the crossing.
  const Vec2 tie{128, 178};
  std::vector<Sdf> stems;
  // Each stem ends exactly at a head position, so the caller must draw its flowers at the same
  // points, after this function, to cover the stem ends.
  for (const Vec2& h : heads) stems.push_back(Stroke(Curve({128, 236}, tie, h, 10), 3.5f));
  Styled(c, Union(stems), 0x3E8E3A, 60, 236, 0.0f);
  // The generator is created anew from a constant on each call, so the leaves do not depend on
  // which bunches were drawn before.
  Rng rng(0x1EAF);
  std::vector<Sdf> leaves;
  for (int i = 0; i < 5; ++i) {
    // Sides alternate, starting on the left, so five leaves give three left and two right.
    const float side = (i % 2 == 0) ? -1.0f : 1.0f;
    // Braces evaluate from left to right, so x is drawn before y and the tilt comes last. Changing
    // the order or number of draws moves the leaves in all bunches.
    const Vec2 at{128 + side * rng.Uniform(22, 42), rng.Uniform(120, 165)};
    leaves.push_back(Ellipse(at, 24, 8, side * rng.Uniform(0.5f, 0.9f)));
  }
  Styled(c, Union(leaves), 0x4FA546, 110, 180, 0.15f);
  // The wrap narrows from 88 px at y 160 to 28 px at y 240. It goes over the stems and leaves, and
  // the ribbon then goes over it.
  const Sdf paper = Polygon({{84, 160}, {172, 160}, {142, 240}, {114, 240}});
  Styled(c, paper, wrap, 160, 240, 0.2f);
  Styled(c, RoundBox({128, 196}, {22, 6}, 3), ribbon, 190, 202, 0.4f);
  // The two bow loops mirror each other 12 px either side of x 128, with opposite tilts.
  Styled(c, Union(Ellipse({116, 196}, 12, 7, 0.5f), Ellipse({140, 196}, 12, 7, -0.5f)), ribbon, 188, 204, 0.4f);
}

// A shaded disc with three darker marks for folds. Their positions scale with r, but the line
// widths are fixed, so a much smaller rose would look heavier.
void Rose(Canvas& c, Vec2 p, float r, uint32_t colour) {
  Styled(c, Circle(p, r), colour, p.y - r, p.y + r, 0.35f);
  const Rgba fold = Darker(Hex(colour), 0.35f);
  c.Fill(Stroke(Curve(p + Vec2{-r * 0.6f, 0}, p + Vec2{0, -r * 0.9f}, p + Vec2{r * 0.6f, 0}, 10), 1.8f), fold);
  c.Fill(Stroke(Curve(p + Vec2{-r * 0.3f, r * 0.2f}, p + Vec2{0, r * 0.7f}, p + Vec2{r * 0.35f, -r * 0.1f}, 10), 1.8f),
         fold);
  c.Fill(Ring(p + Vec2{0, -r * 0.05f}, r * 0.22f, 1.6f), fold);
}

// Two petals lean outwards around a taller middle one. They are joined before styling so that the
// cup is handled as one shape instead of three overlapping ones.
void Tulip(Canvas& c, Vec2 p, float r, uint32_t colour) {
  const Sdf cup = Union({Ellipse(p + Vec2{-r * 0.45f, 0}, r * 0.5f, r * 0.9f, -0.25f),
                         Ellipse(p + Vec2{r * 0.45f, 0}, r * 0.5f, r * 0.9f, 0.25f), Ellipse(p, r * 0.55f, r)});
  Styled(c, cup, colour, p.y - r, p.y + r, 0.35f);
  c.Fill(Capsule(p + Vec2{0, -r * 0.5f}, p + Vec2{0, r * 0.6f}, 1.6f), Darker(Hex(colour), 0.3f));
}

// Petals are spaced evenly round p, and each is turned by its own angle so that it points
// outwards. Its centre is at 0.55 r and its half length is 0.45 r, so the tips reach r exactly.
void Daisy(Canvas& c, Vec2 p, float r, uint32_t petal, uint32_t centre, int petals) {
  std::vector<Sdf> ps;
  for (int i = 0; i < petals; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(petals);
    ps.push_back(Ellipse(p + Vec2{std::cos(a), std::sin(a)} * (r * 0.55f), r * 0.45f, r * 0.16f, a));
  }
  Styled(c, Union(ps), petal, p.y - r, p.y + r, 0.2f);
  // Comes after the petals: their inner ends start at 0.1 r, and this disc of 0.3 r covers them.
  Styled(c, Circle(p, r * 0.3f), centre, p.y - r * 0.3f, p.y + r * 0.3f, 0.4f);
}

void Lily(Canvas& c, Vec2 p, float r, uint32_t colour) {
  Styled(c, Star(p, 6, r, r * 0.42f, 0.2f), colour, p.y - r, p.y + r, 0.25f);
  for (int i = 0; i < 6; ++i) {
    // The 0.2 repeats the turn given to Star above, so change both together. Subtracting a quarter
    // turn starts the dots near the top, as y points down.
    const float a = 0.2f + 2.0f * kPi * static_cast<float>(i) / 6.0f - kPi / 2.0f;
    c.Fill(Circle(p + Vec2{std::cos(a), std::sin(a)} * (r * 0.4f), 2.0f), Darker(Hex(colour), 0.45f));
  }
  c.Fill(Circle(p, r * 0.14f), Hex(0xF7E27A));
}

// Stacks nine florets from base upwards, swaying 4 px to either side. The radius shrinks from 7 to
// 4, and the lower four are the darker purple. Later florets overlap the ones below.
void Lavender(Canvas& c, Vec2 base, float height) {
  for (int i = 0; i < 9; ++i) {
    const float t = static_cast<float>(i) / 8.0f;
    const Vec2 at = base + Vec2{(i % 2 == 0 ? -1.0f : 1.0f) * 4.0f, -height * t};
    const float r = 7.0f - 3.0f * t;
    Styled(c, Ellipse(at, r, r * 1.3f), t < 0.5f ? 0x8E6BC8 : 0xA98BDB, at.y - r, at.y + r, 0.3f);
  }
}

// One list of points feeds both Bunch and the heads, which keeps stems and flowers together. Bunch
// has to come first or its leaves and wrap would cover the heads. Within a list, later heads
// overlap earlier ones.
void DrawFlower(Canvas& c, int kind) {
  switch (kind) {
    case 0: {  // roses
      const std::vector<Vec2> h{{96, 92}, {160, 90}, {128, 66}, {112, 124}, {148, 122}};
      Bunch(c, h, 0xF3E9D2, 0xC8283C);
      for (const Vec2& p : h) Rose(c, p, 22, 0xC8283C);
      break;
    }
    case 1: {  // tulips
      const std::vector<Vec2> h{{92, 96}, {128, 70}, {164, 96}, {110, 120}, {148, 120}};
      Bunch(c, h, 0xBFE3F2, 0x2F7FD8);
      // Runs parallel to h, so a head added there needs a colour here, or the loop would read past
      // the end.
      const uint32_t colours[] = {0xF6C531, 0xF28C28, 0xF6C531, 0xE8433B, 0xF6C531};
      for (size_t i = 0; i < h.size(); ++i) Tulip(c, h[i], 20, colours[i]);
      break;
    }
    case 2: {  // daisies
      const std::vector<Vec2> h{{90, 100}, {128, 68}, {166, 98}, {112, 128}, {150, 130}};
      Bunch(c, h, 0xF7D6E0, 0xE06C9F);
      for (const Vec2& p : h) Daisy(c, p, 26, 0xFFFFFF, 0xF2B824, 12);
      break;
    }
    case 3: {  // lilies
      const std::vector<Vec2> h{{96, 94}, {160, 92}, {128, 62}, {128, 122}};
      Bunch(c, h, 0xE9F2D8, 0xA7C957);
      for (const Vec2& p : h) Lily(c, p, 30, 0xF29BB5);
      break;
    }
    case 4: {  // sunflowers
      const std::vector<Vec2> h{{98, 96}, {158, 84}, {130, 128}};
      Bunch(c, h, 0xD9B98C, 0x8A5A2B);
      // Sunflowers reuse the daisy with a larger radius, more petals and a brown centre.
      for (const Vec2& p : h) Daisy(c, p, 38, 0xF7C325, 0x6B3E1E, 18);
      break;
    }
    default: {  // lavender
      std::vector<Vec2> h;
      // Seven points form an arch: x runs from 88 to about 168, while y goes 102, 88, 74, 60 and
      // back down to 102.
      for (int i = 0; i < 7; ++i) h.push_back({88.0f + 13.3f * static_cast<float>(i), 60.0f + 14.0f * std::abs(3 - i)});
      Bunch(c, h, 0xFFFFFF, 0x8E6BC8);
      // The spike starts 44 px below the stem's end and is 48 px tall, so it covers the last part
      // of the stem and rises 4 px above it.
      for (const Vec2& p : h) Lavender(c, p + Vec2{0, 44}, 48);
      break;
    }
  }
}

// ---- candles --------------------------------------------------------------------------------

void Pillar(Canvas& c, Vec2 base, float halfWidth, float height, uint32_t wax) {
  // base is the middle of the foot, and y points down, so the top lies at a smaller y.
  const float top = base.y - height;
  Styled(c, RoundBox({base.x, base.y - height / 2}, {halfWidth, height / 2}, 6), wax, top, base.y, 0.25f);
  // Two lighter runs of wax of unequal length start just below the top edge.
  c.Fill(Union(Capsule({base.x - halfWidth * 0.5f, top + 2}, {base.x - halfWidth * 0.5f, top + 18}, 4),
               Capsule({base.x + halfWidth * 0.3f, top + 2}, {base.x + halfWidth * 0.3f, top + 12}, 3.5f)),
         Lighter(Hex(wax), 0.3f));
  c.Fill(Capsule({base.x, top}, {base.x, top - 8}, 1.6f), Hex(0x2B2B2B));
  // The flame is placed 5 px above the wax, on the 8 px wick. The tall candles get the larger
  // flame, while the 50 px one inside the lantern gets 26.
  DrawFlame(c, {base.x, top - 5}, height > 80 ? 34.0f : 26.0f);
}

// Draws from back to front: foot, glow, glass, flame, tint, optional cross and lid. The order
// makes the flame appear inside the glass.
void GlassLight(Canvas& c, uint32_t glass, uint32_t lid, bool cross) {
  Styled(c, RoundBox({128, 240}, {46, 8}, 4), lid, 230, 248, 0.4f);
  const Sdf body = Polygon({{88, 232}, {168, 232}, {158, 110}, {98, 110}});
  DrawGlow(c, {128, 150}, 100, {1.0f, 0.75f, 0.35f, 0.45f});
  Styled(c, body, glass, 110, 232, 0.45f);
  DrawFlame(c, {128, 176}, 40);
  // A second, 35% coat of the glass colour goes over the flame, leaving 65% of what was there, so
  // the flame looks as if seen through the glass.
  c.Fill(body, Rgba{Hex(glass).r, Hex(glass).g, Hex(glass).b, 0.35f});
  // Comes after the tint so that the gold keeps its full colour on the outside.
  if (cross) c.Fill(Union(RoundBox({128, 196}, {5, 22}, 2), RoundBox({128, 188}, {15, 5}, 2)), Hex(0xF5D58A, 0.9f));
  // Its lower edge at y 112 overlaps the glass top at y 110, so no gap shows between them.
  Styled(c, Polygon({{92, 112}, {164, 112}, {150, 76}, {106, 76}}), lid, 76, 112, 0.4f);
  for (int i = 0; i < 3; ++i) c.Fill(Circle({114.0f + 14.0f * static_cast<float>(i), 96}, 4), Hex(0x3A2A10, 0.8f));
  Styled(c, Ring({128, 70}, 10, 3), lid, 58, 82, 0.4f);
}

void DrawCandle(Canvas& c, int kind) {
  switch (kind) {
    case 0:
      Pillar(c, {128, 236}, 40, 120, 0xF3EBD8);
      break;
    case 1:
      GlassLight(c, 0xD2232A, 0xD4A93A, false);
      break;
    case 2:
      // The tray goes first, and the tapers' feet at y 232 overlap its top at y 230. Heights of
      // 150 and 130 put their tops at y 82 and 102.
      Styled(c, RoundBox({128, 238}, {60, 8}, 4), 0xB9C2CB, 230, 246, 0.5f);
      Pillar(c, {104, 232}, 12, 150, 0xF7F1E1);
      Pillar(c, {152, 232}, 12, 130, 0xF7F1E1);
      break;
    case 3:
      for (int i = 0; i < 3; ++i) {
        // The middle light stands 36 px higher than its neighbours. Cups are 48 px wide and 52 px
        // apart, which leaves 4 px between them.
        const Vec2 b{76.0f + 52.0f * static_cast<float>(i), i == 1 ? 200.0f : 236.0f};
        Styled(c, RoundBox(b - Vec2{0, 14}, {24, 14}, 4), 0xC7CDD4, b.y - 28, b.y, 0.5f);
        // The flat ellipse sits on the cup's upper edge at b.y - 28 and reads as the wax surface;
        // wick and flame are placed from the same point.
        c.Fill(Ellipse(b - Vec2{0, 28}, 21, 5), Hex(0xFBF6EA));
        c.Fill(Capsule(b - Vec2{0, 28}, b - Vec2{0, 36}, 1.5f), Hex(0x2B2B2B));
        DrawFlame(c, b - Vec2{0, 33}, 24);
      }
      break;
    case 4:
      GlassLight(c, 0x2F6FD0, 0xC7CDD4, false);
      break;
    default:
      GlassLight(c, 0xF4F0E6, 0xE0A526, true);
      break;
  }
}

// ---- special items: each has a plain look (karma) and a golden one (video) ------------------

void Vip(Canvas& c) {
  // Positions are fixed for the whole picture, not fitted to the item. The item functions call
  // this last so that nothing drawn later covers the sparkles.
  DrawSparkle(c, {58, 60}, 16, Hex(0xFFF3C4));
  DrawSparkle(c, {204, 92}, 12, Hex(0xFFF3C4));
  DrawSparkle(c, {190, 200}, 10, Hex(0xFFF3C4));
}

// Built from back to front: glow, base, wings, robe, head, arms and halo. The wings must come
// before the robe, which covers their inner ends.
void Angel(Canvas& c, bool vip) {
  const uint32_t stone = vip ? 0xF2C14E : 0xC9CCD1;
  if (vip) DrawGlow(c, {128, 120}, 125, {1.0f, 0.85f, 0.4f, 0.4f});
  Styled(c, RoundBox({128, 236}, {54, 10}, 3), vip ? 0xD49B22 : 0x9EA3AA, 226, 246);
  Styled(c, Union(Ellipse({88, 112}, 34, 62, -0.35f), Ellipse({168, 112}, 34, 62, 0.35f)), vip ? 0xFFE9A8 : 0xE3E5E8,
         50, 170, 0.2f);
  Styled(c, Polygon({{128, 84}, {166, 228}, {90, 228}}), stone, 84, 228);
  Styled(c, Circle({128, 70}, 22), stone, 48, 92);
  // Both arms end at (128, 148), so they meet as folded hands. They are filled without an outline
  // and only slightly darker, to stay part of the robe.
  c.Fill(Union(Capsule({114, 130}, {128, 148}, 7), Capsule({142, 130}, {128, 148}, 7)), Darker(Hex(stone), 0.1f));
  // A smaller ellipse is cut out of a larger one with the same centre, leaving a flat halo. It is
  // gold in both looks.
  Styled(c, Subtract(Ellipse({128, 40}, 26, 8), Ellipse({128, 40}, 17, 3.5f)), 0xF2C14E, 32, 48, 0.5f);
  if (vip) Vip(c);
}

void Lantern(Canvas& c, bool vip) {
  const uint32_t metal = vip ? 0xE0A526 : 0x3A3F45;
  // Unlike the statues, the lantern glows in its plain look too, only more weakly.
  DrawGlow(c, {128, 160}, 95, {1.0f, 0.78f, 0.35f, vip ? 0.6f : 0.45f});
  Styled(c, RoundBox({128, 236}, {44, 8}, 3), metal, 228, 244, 0.4f);
  // Used twice: as the pane, and as the hole cut from the frame below. The frame is therefore 6 px
  // wide at the sides and 4 px at top and bottom.
  const Sdf glass = RoundBox({128, 168}, {34, 58}, 4);
  c.Fill(glass, Hex(0xFFE8B0, 0.55f));
  Pillar(c, {128, 220}, 12, 50, 0xF3EBD8);
  // Drawn after the candle, so the 6 px centre bar passes in front of it.
  Styled(c, Union(Subtract(RoundBox({128, 168}, {40, 62}, 6), glass), RoundBox({128, 168}, {3, 58}, 1)), metal, 106,
         230, 0.3f);
  Styled(c, Polygon({{78, 108}, {178, 108}, {128, 66}}), metal, 66, 108, 0.35f);
  Styled(c, Ring({128, 52}, 14, 4), metal, 36, 68, 0.35f);
  if (vip) Vip(c);
}

void Wreath(Canvas& c, bool vip) {
  const Vec2 centre{128, 124};
  if (vip) DrawGlow(c, centre, 125, {1.0f, 0.85f, 0.4f, 0.35f});
  Styled(c, Ring(centre, 74, 22), vip ? 0x8FA63A : 0x2F7A3A, 30, 220, 0.1f);
  std::vector<Sdf> leaves;
  for (int i = 0; i < 18; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / 18.0f;
    // Leaves alternate between radius 84 and 64, 10 px to either side of the ring's radius of 74,
    // which breaks up its smooth edge.
    const Vec2 at = centre + Vec2{std::cos(a), std::sin(a)} * (i % 2 == 0 ? 84.0f : 64.0f);
    // The quarter turn lays the leaf along the ring, and the extra 0.5 tilts it so the foliage
    // seems to run one way round.
    leaves.push_back(Ellipse(at, 18, 8, a + kPi / 2.0f + 0.5f));
  }
  Styled(c, Union(leaves), vip ? 0xB5C94F : 0x4FA546, 30, 220, 0.2f);
  for (int i = 0; i < 9; ++i) {
    // Nine berries stand 40 degrees apart, and the half step starts them at 20. That lines them up
    // with the odd, inner leaves, which are at 20, 60, 100 degrees and so on.
    const float a = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / 9.0f;
    const Vec2 at = centre + Vec2{std::cos(a), std::sin(a)} * 74.0f;
    Styled(c, Circle(at, 7), vip ? 0xF2C14E : 0xD2232A, at.y - 7, at.y + 7, 0.6f);
  }
  const uint32_t bow = vip ? 0xE0A526 : 0xC8283C;
  // The tails go first, then the loops, then the knot, each covering the joins of the one before.
  Styled(c, Union(Polygon({{128, 206}, {104, 240}, {116, 244}, {128, 214}}), Polygon({{128, 206}, {152, 240}, {140, 244}, {128, 214}})),
         bow, 206, 244);
  Styled(c, Union(Ellipse({106, 200}, 22, 12, 0.3f), Ellipse({150, 200}, 22, 12, -0.3f)), bow, 188, 212);
  Styled(c, Circle({128, 201}, 8), bow, 193, 209, 0.5f);
  if (vip) Vip(c);
}

void StoneCross(Canvas& c, bool vip) {
  const uint32_t stone = vip ? 0xF2C14E : 0xB6BAC0;
  if (vip) DrawGlow(c, {128, 120}, 125, {1.0f, 0.85f, 0.4f, 0.4f});
  Styled(c, RoundBox({128, 230}, {50, 16}, 4), vip ? 0xD49B22 : 0x8E949B, 214, 246);
  // The upright reaches from y 28 to 224, 10 px below the top of the base, so the two join without
  // a gap.
  Styled(c, Union(RoundBox({128, 126}, {17, 98}, 4), RoundBox({128, 82}, {58, 16}, 4)), stone, 28, 214, 0.3f);
  // The task hint is made from the plain look, so these leaves are part of its shadow as well.
  if (!vip) {  // a little ivy on the plain stone
    const std::vector<Vec2> vine = Curve({112, 212}, {150, 170}, {120, 120}, 14);
    c.Fill(Stroke(vine, 2.0f), Hex(0x2F6B2F));
    // Starts at the third point and takes one in three, which leaves bare vine between leaves. The
    // 6 px shift puts them on the right of the stem.
    for (size_t i = 2; i < vine.size(); i += 3) {
      Styled(c, Ellipse(vine[i] + Vec2{6, 0}, 9, 6, 0.6f), 0x4FA546, vine[i].y - 6, vine[i].y + 6, 0.1f);
    }
  }
  if (vip) Vip(c);
}


void HeartStone(Canvas& c, bool vip) {
  const uint32_t stone = vip ? 0xF2C14E : 0xB9A9A6;
  if (vip) DrawGlow(c, {128, 118}, 125, {1.0f, 0.85f, 0.4f, 0.4f});
  Styled(c, RoundBox({128, 226}, {58, 18}, 4), vip ? 0xD49B22 : 0x8E949B, 208, 244);
  Styled(c, Heart({128, 118}, 92), stone, 40, 200, 0.3f);
  // A shallow curve in a darker tone of the same stone, so it reads as carved and follows the gold
  // look without a colour of its own.
  c.Fill(Stroke(Curve({98, 110}, {128, 150}, {158, 110}, 10), 2.5f), Darker(Hex(stone), 0.3f));
  if (vip) Vip(c);
}

// The order matters for overlaps: the pedestal is behind the body, the wing and tail lie over it,
// and the eye comes after the head. The beak keeps its orange in both looks.
void Dove(Canvas& c, bool vip) {
  const uint32_t body = vip ? 0xF6D36B : 0xF4F4F2;
  if (vip) DrawGlow(c, {128, 110}, 120, {1.0f, 0.85f, 0.4f, 0.4f});
  Styled(c, Union(RoundBox({128, 214}, {30, 26}, 4), RoundBox({128, 240}, {50, 8}, 3)), vip ? 0xD49B22 : 0xA7ADB4, 186, 248);
  Styled(c, Ellipse({124, 150}, 56, 30, -0.2f), body, 120, 182, 0.3f);
  Styled(c, Circle({178, 126}, 18), body, 108, 144, 0.3f);
  Styled(c, Polygon({{194, 122}, {214, 128}, {194, 134}}), 0xE8A33A, 122, 134, 0.3f);
  Styled(c, Polygon({{110, 140}, {60, 60}, {150, 118}}), body, 60, 140, 0.2f);
  Styled(c, Polygon({{74, 160}, {34, 176}, {44, 148}}), body, 148, 176, 0.2f);
  c.Fill(Circle({182, 122}, 3), Hex(0x2B2B2B));
  if (vip) Vip(c);
}

void Urn(Canvas& c, bool vip) {
  const uint32_t stone = vip ? 0xF2C14E : 0xA9AEB5;
  if (vip) DrawGlow(c, {128, 130}, 120, {1.0f, 0.85f, 0.4f, 0.4f});
  Styled(c, RoundBox({128, 232}, {44, 12}, 3), vip ? 0xD49B22 : 0x8E949B, 220, 244);
  // Belly, foot and neck overlap, so joining them gives one silhouette: the belly spans y 98 to
  // 214, the foot starts at 200 and the neck ends at 106.
  Styled(c, Union({Ellipse({128, 156}, 58, 58), RoundBox({128, 212}, {22, 12}, 3), RoundBox({128, 96}, {40, 10}, 4)}), stone,
         86, 224, 0.3f);
  Styled(c, Union(Ellipse({128, 80}, 34, 10), Circle({128, 64}, 10)), stone, 54, 90, 0.4f);
  // The band is 50 px to each side, inside the belly's half width of nearly 58 at this height, so
  // it does not stick out.
  c.Fill(RoundBox({128, 150}, {50, 4}, 2), Darker(Hex(stone), 0.25f));
  if (vip) Vip(c);
}

void StoneBook(Canvas& c, bool vip) {
  const uint32_t stone = vip ? 0xF2C14E : 0xC3C6CB;
  if (vip) DrawGlow(c, {128, 140}, 120, {1.0f, 0.85f, 0.4f, 0.4f});
  Styled(c, RoundBox({128, 226}, {70, 16}, 4), vip ? 0xD49B22 : 0x8E949B, 210, 242);
  // The left page; the next call mirrors it about the spine at x 128. Both use the same inner
  // corners, so they meet without a gap.
  Styled(c, Polygon({{128, 110}, {38, 92}, {30, 196}, {128, 214}}), stone, 92, 214, 0.25f);
  Styled(c, Polygon({{128, 110}, {218, 92}, {226, 196}, {128, 214}}), stone, 92,
         214, 0.25f);
  c.Fill(Capsule({128, 112}, {128, 212}, 2.0f), Darker(Hex(stone), 0.35f));
  for (int i = 0; i < 4; ++i) {
    // Four lines sit 18 px apart, from y 128 to 182. Each drops 4 px towards the spine, following
    // the slope of the pages' upper edges.
    const float y = 128.0f + 18.0f * static_cast<float>(i);
    c.Fill(Capsule({52, y - 2}, {112, y + 2}, 2.0f), Darker(Hex(stone), 0.25f));
    c.Fill(Capsule({144, y + 2}, {204, y - 2}, 2.0f), Darker(Hex(stone), 0.25f));
  }
  if (vip) Vip(c);
}

}  // namespace

void GenerateDecorations(AssetSink& sink) {
  // In the order of DrawFlower's cases, as the same index picks both the drawing and its
  // description.
  const char* flowers[] = {"roses", "tulips", "daisies", "lilies", "sunflowers", "lavender"};
  // One picture serves both lists; it is saved again below as the candles' entry 0.
  Canvas none(256, 256);
  DrawNoneSign(none);
  sink.SavePicture("art/flowers/flower_none.png", none, true, "flower list entry 0: go on without flowers");
  // File numbers are one above the drawing index because number 0 is the empty choice.
  for (int i = 0; i < 6; ++i) {
    Canvas c(256, 256);
    DrawFlower(c, i);
    sink.SavePicture("art/flowers/flower_" + std::to_string(i + 1) + ".png", c, true,
                     std::string("flower ") + std::to_string(i + 1) + ": a wrapped bunch of " + flowers[i]);
  }
  // Flowers 7 to 10: colour variants of the bunches above (the flowers turned, wraps and stems kept).
  const struct {
    // An index into DrawFlower, counted from 0, unlike the file numbers. The other values are hue
    // degrees passed to ShiftHue.
    int kind;
    float lo, hi, by;
    const char* what;
  } moreFlowers[] = {{0, 340, 10, 50, "yellow roses"},
                     {1, 0, 60, 270, "purple and pink tulips"},
                     {3, 320, 359, -60, "lilac lilies"},
                     {5, 240, 300, -80, "blue spikes of larkspur"}};
  for (int i = 0; i < 4; ++i) {
    Canvas c(256, 256);
    DrawFlower(c, moreFlowers[i].kind);
    // Works on the finished picture, so the hue range decides what changes. Tulip yellow is near
    // hue 45, and 270 more gives 315, a pink; the stems near 117 and the pale blue wrap near 198
    // lie outside 0 to 60.
    ShiftHue(c, moreFlowers[i].lo, moreFlowers[i].hi, moreFlowers[i].by);
    sink.SavePicture("art/flowers/flower_" + std::to_string(i + 7) + ".png", c, true,
                     std::string("flower ") + std::to_string(i + 7) + ": a wrapped bunch of " + moreFlowers[i].what);
  }
  // In the order of DrawCandle's cases, like the flower names above.
  const char* candles[] = {"white pillar candle",       "red glass grave light", "two tall tapers on a tray",
                           "three tea lights",          "blue glass grave light", "white glass light with a gold cross"};
  sink.SavePicture("art/candles/candle_none.png", none, true, "candle list entry 0: go on without candles");
  for (int i = 0; i < 6; ++i) {
    Canvas c(256, 256);
    DrawCandle(c, i);
    sink.SavePicture("art/candles/candle_" + std::to_string(i + 1) + ".png", c, true,
                     std::string("candle ") + std::to_string(i + 1) + ": " + candles[i]);
  }
  // Candles 7 to 10: the glass lights in other glass (flames and lids kept).
  const struct {
    // The ranges fit the glass colours of kinds 1 and 4. The red glass is near hue 358, and 120
    // more gives about 118, a green; the blue is near 216, and 50 less gives about 166, a teal.
    // The gold lid near 43 is outside the red range.
    int kind;
    float lo, hi, by;
    const char* what;
  } moreCandles[] = {{1, 340, 10, 120, "green glass grave light"},
                     {1, 340, 10, 270, "violet glass grave light"},
                     {4, 200, 235, -50, "teal glass grave light"},
                     {4, 200, 235, 110, "rose glass grave light"}};
  for (int i = 0; i < 4; ++i) {
    Canvas c(256, 256);
    DrawCandle(c, moreCandles[i].kind);
    ShiftHue(c, moreCandles[i].lo, moreCandles[i].hi, moreCandles[i].by);
    sink.SavePicture("art/candles/candle_" + std::to_string(i + 7) + ".png", c, true,
                     std::string("candle ") + std::to_string(i + 7) + ": " + moreCandles[i].what);
  }
  const struct {
    // Becomes part of the file name for all three pictures of the item, while the text below goes
    // into their descriptions.
    const char* name;
    const char* what;
    void (*draw)(Canvas&, bool);
  } items[] = {{"angel", "angel statue", Angel},
               {"lantern", "grave lantern", Lantern},
               {"wreath", "evergreen wreath with a bow", Wreath},
               {"cross", "standing stone cross", StoneCross},
               {"heart", "heart-shaped stone on a plinth", HeartStone},
               {"dove", "dove on a pedestal", Dove},
               {"urn", "stone urn with a lid", Urn},
               {"book", "open stone book", StoneBook}};
  for (const auto& item : items) {
    for (bool vip : {false, true}) {
      // Each look gets a new clear canvas, so the glow and sparkles of one picture cannot carry
      // over into another.
      Canvas c(256, 256);
      item.draw(c, vip);
      sink.SavePicture(std::string("art/special/") + item.name + (vip ? "_vip.png" : ".png"), c, true,
                       std::string(item.what) + (vip ? ", golden look given for a video" : ", look paid with karma"));
    }
    // The task hint: where the item goes, as its shadow on a light badge ringed with dashes.
    Canvas task(256, 256);
    task.Fill(Circle({128, 128}, 118), Hex(0xFFF6E4), 1.5f);
    std::vector<Sdf> dashes;
    for (int d = 0; d < 24; ++d) {
      // Dashes start every 15 degrees, about 0.26 radians, and span 0.14, so a little over half of
      // each step is filled. They lie at radius 110, inside the badge's 118.
      const float a = 2.0f * kPi * static_cast<float>(d) / 24.0f;
      dashes.push_back(Capsule(Vec2{128, 128} + Vec2{std::cos(a), std::sin(a)} * 110.0f,
                               Vec2{128, 128} + Vec2{std::cos(a + 0.14f), std::sin(a + 0.14f)} * 110.0f, 3.0f));
    }
    task.Fill(Union(dashes), Hex(0xA07850), 1.2f);
    Canvas shadow(256, 256);
    // The plain look gives the shape, without the golden glow and sparkles, which Silhouette would
    // also turn into shadow.
    item.draw(shadow, false);
    shadow.Silhouette(Hex(0x7A6A5A, 0.75f));
    // Shrinking to 176 leaves 80 px over, so an offset of 40 centres the shadow within the ring.
    // It is drawn last, on top of the badge.
    task.Draw(shadow.Resized(176, 176), 40, 40);
    sink.SavePicture(std::string("art/special/") + item.name + "_task.png", task, true,
                     std::string("task hint for the ") + item.what + ": its shadow on a dashed badge");
  }
}

}  // namespace assetgen
