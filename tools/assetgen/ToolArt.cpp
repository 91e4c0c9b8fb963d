// Icons of the three scrapers, three brushes and three hoses, and the sprites of the tool held
// under the finger while cleaning. Content tool layer. Each tool is drawn once in its own frame
// (working point at the origin, handle downwards) and placed turned for the icon or the cursor.
#include <functional>

#include "tools/assetgen/Frame.h"
#include "tools/assetgen/Generators.h"
#include "tools/assetgen/Shapes.h"
#include "tools/assetgen/Style.h"

namespace assetgen {

namespace {

using namespace shape;
using ToolDrawer = std::function<void(Canvas&, const Frame&)>;

// Paints every tool as a stack of parts in local coordinates, which a Frame turns, scales and
// moves onto the canvas. Look supplies the style, Part hands a placed shape to DrawStyled, and
// Flat adds plain marks on top; parts drawn later hide the joins of earlier ones. GenerateTools
// runs the drawers from three tables, for icons, colour variants and cursors, giving each picture
// a fresh canvas and passing it to the sink. Variants are recoloured with ShiftHue between drawing
// and saving.
Style Look(uint32_t colour, float gloss = 0.35f) {
  Style s;
  s.fill = Hex(colour);
  s.gloss = gloss;
  s.outlineWidth = 4.0f;
  s.rimWidth = 8.0f;
  return s;
}

// Draws a local shape with the shared look; the gradient spans the placed shape's height.
void Part(Canvas& c, const Frame& f, const Sdf& local, const Style& style, float localTop, float localBottom) {
  // Only two points on the local axis are placed, and a turned frame may swap their order, hence
  // the min and max. The scaled 30 on each side leaves room for the part's width, which a turn
  // tips into the vertical. At -45 degrees and scale 0.8 a part from 0 to 78 covers about 44
  // pixels, or 92 with the margins. The style's own widths are passed on unscaled.
  const Vec2 a = f.ToCanvas({0.0f, localTop});
  const Vec2 b = f.ToCanvas({0.0f, localBottom});
  DrawStyled(c, f.Place(local), style, std::min(a.y, b.y) - 30.0f * f.scale, std::max(a.y, b.y) + 30.0f * f.scale);
}

// Has no shadow, outline or gloss, so it suits marks laid over a part that is already drawn.
void Flat(Canvas& c, const Frame& f, const Sdf& local, Rgba colour, float feather = 1.0f) {
  c.Fill(f.Place(local), colour, feather);
}

// ---- scrapers: the blade edge is the working point ------------------------------------------

void ScraperBlade(Canvas& c, const Frame& f, uint32_t steel, float halfEdge, float length) {
  // The edge lies on y = 0 and the blade narrows to 45 percent at its far end: a half edge of 46
  // becomes 20.7.
  const Sdf blade = Polygon({{-halfEdge, 0}, {halfEdge, 0}, {halfEdge * 0.45f, length}, {-halfEdge * 0.45f, length}});
  Part(c, f, blade, Look(steel, 0.5f), 0, length);
  Flat(c, f, Capsule({-halfEdge + 8, 7}, {halfEdge - 8, 7}, 2.0f), Lighter(Hex(steel), 0.6f));  // honed edge
}

void ScraperBasic(Canvas& c, const Frame& f) {
  ScraperBlade(c, f, 0xB9C2CB, 46, 78);
  // Spans 76 to 104, so it overlaps the blade's end at 78 and the handle is then drawn over its
  // lower half.
  Part(c, f, RoundBox({0, 90}, {17, 14}, 4), Look(0x9AA3AD, 0.5f), 76, 104);
  // The hole is cut from the shape itself, so the outline and rim follow its edge too.
  Part(c, f, Subtract(TaperedCapsule({0, 112}, {0, 212}, 17, 21), Circle({0, 206}, 5)), Look(0xB5793F), 100, 230);
  Flat(c, f, Capsule({-6, 130}, {-8, 190}, 2.5f), Rgba{1, 1, 1, 0.25f});
}

void ScraperWide(Canvas& c, const Frame& f) {
  const Sdf blade = RoundBox({0, 30}, {64, 30}, 5);
  Part(c, f, blade, Look(0x8FA9C0, 0.5f), 0, 60);
  Flat(c, f, Capsule({-56, 7}, {56, 7}, 2.0f), Hex(0xE6F0F8));
  // The step of 2 visits just -1 and 1, giving one rivet on each side.
  for (int i = -1; i <= 1; i += 2) Flat(c, f, Circle({i * 40.0f, 40}, 5), Hex(0x50606E));
  Part(c, f, RoundBox({0, 138}, {24, 78}, 16), Look(0xD64541), 60, 216);
  for (int k = 0; k < 5; ++k) {
    // Places the grooves at 110, 126, 142, 158 and 174, inside the grip's span of 60 to 216.
    const float y = 110.0f + k * 16.0f;
    Flat(c, f, Capsule({-14, y}, {14, y}, 3), Darker(Hex(0xD64541), 0.35f));
  }
}

void ScraperGold(Canvas& c, const Frame& f) {
  // Must come first to lie behind the tool. DrawGlow and DrawSparkle know nothing of the frame, so
  // their centres go through ToCanvas and their sizes are multiplied by the scale here.
  DrawGlow(c, f.ToCanvas({0, 100}), 150 * f.scale, {1.0f, 0.86f, 0.4f, 0.35f});
  ScraperBlade(c, f, 0xF2C14E, 50, 82);
  Part(c, f, RoundBox({0, 94}, {19, 14}, 5), Look(0xE0A526, 0.5f), 80, 108);
  Part(c, f, TaperedCapsule({0, 116}, {0, 214}, 18, 22), Look(0x5B2C83), 104, 234);
  Part(c, f, Circle({0, 165}, 10), Look(0xE8417A, 0.6f), 155, 175);
  DrawSparkle(c, f.ToCanvas({-30, 20}), 18 * f.scale, Hex(0xFFF3C4));
  DrawSparkle(c, f.ToCanvas({34, 150}), 12 * f.scale, Hex(0xFFF3C4));
}

// ---- brushes: the bristle tips are the working point ----------------------------------------

void Bristles(Canvas& c, const Frame& f, float halfWidth, float length, uint32_t colour, uint32_t tip) {
  std::vector<Sdf> tufts;
  // The half width must be at least 6, or count becomes 0 and the spacing below divides by it. A
  // half width of 54 gives count 9, so 19 tufts.
  const int count = static_cast<int>(halfWidth / 6.0f);
  for (int i = -count; i <= count; ++i) {
    const float x = static_cast<float>(i) * halfWidth / static_cast<float>(count) * 0.92f;
    // Tips spread wider than roots, so the tufts fan out. Starting at y = 4 with radius 4 puts the
    // tips' ends on y = 0, the working point.
    tufts.push_back(Capsule({x * 1.08f, 4}, {x * 0.9f, length}, 4.0f));
  }
  const Sdf all = Union(tufts);
  // Growing the union gives one dark outline round the whole bunch instead of one round each tuft.
  // It is grown before placing, so this outline scales with the frame, unlike the one from Look.
  c.Fill(f.Place(Grow(all, 3.0f)), Darker(Hex(colour), 0.5f));
  c.Fill(f.Place(all), [=](Vec2 p, float) {
    // The fill passes canvas positions; going back to local ones keeps the tip colour at the tips
    // however the brush is turned. With length 46 the blend runs from y = 4 to about 25.
    const Vec2 q = f.ToLocal(p);
    return Mix(Hex(tip), Hex(colour), SmoothStep(4.0f, length * 0.55f, q.y));
  });
}

void BrushWooden(Canvas& c, const Frame& f) {
  Part(c, f, Capsule({0, 80}, {0, 212}, 13), Look(0xB07A43), 70, 225);
  Bristles(c, f, 54, 46, 0xD9C48A, 0xF6EBCB);
  // Drawn after handle and bristles because its span of 42 to 78 hides the handle's top and the
  // bristle roots.
  Part(c, f, RoundBox({0, 60}, {58, 18}, 9), Look(0xC48D52), 42, 78);
  Flat(c, f, Circle({0, 206}, 4), Darker(Hex(0xB07A43), 0.5f));
}

void BrushRound(Canvas& c, const Frame& f) {
  Part(c, f, Subtract(RoundBox({0, 150}, {14, 72}, 14), Circle({0, 206}, 5)), Look(0x2F7FD8), 78, 222);
  const Sdf head = Ellipse({0, 30}, 40, 30);
  c.Fill(f.Place(Grow(head, 4)), Hex(0x1B4E8C));
  c.Fill(f.Place(head), [=](Vec2 p, float) {
    const Vec2 q = f.ToLocal(p);
    const float t = Clamp01((q.y - 2.0f) / 50.0f);
    // A sine across local x makes light and dark strands about 9 units apart, running along the
    // handle's direction.
    const float strand = 0.5f + 0.5f * std::sin(q.x * 0.7f);
    return Mix(Mix(Hex(0x9FD3FF), Hex(0xF4FAFF), strand * 0.6f), Hex(0x5AA7F0), t);
  });
  // Covers 56 to 84, hiding the seam between the head, which ends at 60, and the handle, which
  // starts at 78.
  Part(c, f, RoundBox({0, 70}, {26, 14}, 7), Look(0x2F7FD8), 56, 84);
}

void BrushGold(Canvas& c, const Frame& f) {
  DrawGlow(c, f.ToCanvas({0, 100}), 150 * f.scale, {0.85f, 0.6f, 1.0f, 0.3f});
  Part(c, f, TaperedCapsule({0, 78}, {0, 210}, 12, 16), Look(0x6A2FA0), 66, 226);
  Bristles(c, f, 50, 36, 0xB07AE8, 0xF1E2FF);
  Part(c, f, RoundBox({0, 52}, {55, 18}, 9), Look(0xF2C14E, 0.5f), 34, 70);
  Part(c, f, Star({0, 52}, 5, 12, 5), Look(0xFFFFFF, 0.2f), 40, 64);
  DrawSparkle(c, f.ToCanvas({44, 0}), 16 * f.scale, Hex(0xFFF3C4));
  DrawSparkle(c, f.ToCanvas({-34, 170}), 11 * f.scale, Hex(0xFFF3C4));
}

// ---- hoses: the nozzle's mouth is the working point -----------------------------------------

void Spray(Canvas& c, const Frame& f, float reach, float spread, int drops) {
  // Negative y points away from the handle, so the water leaves the mouth at the origin and widens
  // with distance.
  const Sdf fan = Polygon({{-4, 0}, {4, 0}, {spread, -reach}, {-spread, -reach}});
  c.FillSoft(f.Place(fan), {0.55f, 0.8f, 1.0f, 0.45f}, 6.0f * f.scale);
  for (int i = 0; i < drops; ++i) {
    // Needs at least two drops, since a single one would divide by zero.
    const float t = static_cast<float>(i) / static_cast<float>(drops - 1);
    // Spreads the drops from side to side, then pulls them in by a repeating 0.6, 0.8 and 1. With
    // spread 26 and five drops the first lands at about -14 and the last at about 18.7.
    const float x = (t - 0.5f) * 1.8f * spread * (0.6f + 0.4f * ((i % 3) / 2.0f));
    // Stepping by 7 modulo 5 visits 0, 2, 4, 1, 3, which scatters the heights between 55 and 90
    // percent of the reach without random numbers, so repeated runs place the drops alike.
    const float y = -reach * (0.55f + 0.35f * static_cast<float>((i * 7) % 5) / 4.0f);
    Flat(c, f, Circle({x, y}, 4.0f + static_cast<float>(i % 2) * 2.0f), Hex(0xCFEFFF));
  }
}

void HoseGarden(Canvas& c, const Frame& f) {
  const std::vector<Vec2> run = Curve({0, 60}, {0, 110}, {40, 130}, 16);
  // The coils and the lead-in form one union, so they share a single outline with no lines where
  // they cross.
  Part(c, f, Union({Ring({34, 165}, 42, 9), Ring({34, 165}, 24, 9), Stroke(run, 9)}), Look(0x3FA34D), 100, 220);
  Part(c, f, TaperedCapsule({0, 6}, {0, 44}, 7, 13), Look(0xD4A93A, 0.5f), 0, 50);
  // Drawn last of the solid parts to cover the gap where the nozzle meets the start of the hose at
  // y = 60.
  Part(c, f, RoundBox({0, 52}, {14, 9}, 3), Look(0x8E969E, 0.5f), 42, 62);
  Spray(c, f, 40, 26, 5);
}

void HoseSpray(Canvas& c, const Frame& f) {
  Part(c, f, Stroke(Curve({10, 150}, {70, 180}, {40, 224}, 12), 9), Look(0x2E9E58), 140, 230);
  Part(c, f, RoundBox({0, 34}, {9, 32}, 6), Look(0x3A3F45), 0, 66);
  Part(c, f, RoundBox({0, 96}, {22, 36}, 12), Look(0xF2C230), 60, 132);
  Part(c, f, RoundBox({14, 150}, {13, 30}, 10, -0.35f), Look(0x3A3F45), 118, 182);
  Flat(c, f, Capsule({-14, 118}, {-20, 146}, 5), Hex(0x222629));
  Spray(c, f, 48, 30, 6);
}

void HosePressure(Canvas& c, const Frame& f) {
  DrawGlow(c, f.ToCanvas({0, 90}), 150 * f.scale, {0.6f, 0.85f, 1.0f, 0.3f});
  Part(c, f, Capsule({0, 8}, {0, 130}, 5), Look(0xD7DEE6, 0.6f), 0, 134);
  Part(c, f, TaperedCapsule({0, 2}, {0, 22}, 6, 9), Look(0xF2C14E, 0.5f), 0, 24);
  // Starts at 124, above the lance's lower end at 135, so the tube appears to enter the body.
  Part(c, f, RoundBox({0, 150}, {16, 26}, 8), Look(0xF2C14E, 0.5f), 122, 178);
  Part(c, f, RoundBox({18, 196}, {12, 28}, 9, -0.4f), Look(0x1F2A44), 166, 226);
  Spray(c, f, 70, 44, 8);
  DrawSparkle(c, f.ToCanvas({40, 80}), 14 * f.scale, Hex(0xFFFFFF));
}

struct ToolEntry {
  const char* file;
  const char* purpose;
  void (*draw)(Canvas&, const Frame&);
};

constexpr ToolEntry kTools[] = {
    {"scraper_1.png", "scraper 1: steel putty knife with a wooden handle (the default scraper)", ScraperBasic},
    {"scraper_2.png", "scraper 2: wide blade with a red grip", ScraperWide},
    {"scraper_3.png", "scraper 3: golden blade, purple handle and a gem (premium look)", ScraperGold},
    {"brush_1.png", "brush 1: wooden scrubbing brush with natural bristles (the default brush)", BrushWooden},
    {"brush_2.png", "brush 2: round blue nylon brush", BrushRound},
    {"brush_3.png", "brush 3: golden brush with purple bristles (premium look)", BrushGold},
    {"hose_1.png", "hose 1: green garden hose with a brass nozzle (the default hose)", HoseGarden},
    {"hose_2.png", "hose 2: yellow spray gun", HoseSpray},
    {"hose_3.png", "hose 3: pressure washer lance with gold fittings (premium look)", HosePressure},
};

}  // namespace

void GenerateTools(AssetSink& sink) {
  // Icons: handle to the lower right, tool centred.
  const Frame icon{{76.0f, 76.0f}, -kPi / 4.0f, 0.8f};
  // The frame puts the origin at (76, 76), and a handle end at y = 233 lands near (208, 208), well
  // inside the 256-pixel canvas.
  for (const ToolEntry& t : kTools) {
    Canvas c(256, 256);
    t.draw(c, icon);
    sink.SavePicture(std::string("art/tools/") + t.file, c, true, t.purpose);
  }
  // The larger catalogues: colour variants of the drawings above, each turning the hue of one
  // part (a grip, the bristles, the fittings). Owned tools 4 to 6; the tools offered for a video
  // (video_1, video_2) are variants of the premium look.
  struct Shift {
    // The arguments of ShiftHue in degrees: range start, range end and turn. A start above the end
    // wraps through red, so 330 to 30 catches the wide scraper's grip at hue 2.
    float lo, hi, by;
  };
  const struct {
    const char* file;
    const char* purpose;
    void (*draw)(Canvas&, const Frame&);
    // An empty second entry has a turn of 0, which the loop takes as no second shift.
    Shift first, second;
  } variants[] = {
      {"scraper_4.png", "scraper 4: wide blade with a green grip", ScraperWide, {330, 30, 120}, {}},
      {"scraper_5.png", "scraper 5: wide blade with a blue grip", ScraperWide, {330, 30, 220}, {}},
      {"scraper_6.png", "scraper 6: putty knife with a blue-painted handle", ScraperBasic, {10, 60, 190}, {}},
      {"scraper_video_1.png", "video scraper 1: golden blade with a green handle", ScraperGold, {250, 310, -160}, {}},
      {"scraper_video_2.png", "video scraper 2: ice-blue blade with a magenta handle", ScraperGold, {250, 310, 60},
       {30, 60, 160}},
      {"brush_4.png", "brush 4: round red nylon brush", BrushRound, {190, 240, 150}, {}},
      {"brush_5.png", "brush 5: round green nylon brush", BrushRound, {190, 240, -90}, {}},
      {"brush_6.png", "brush 6: scrubbing brush painted purple", BrushWooden, {10, 60, 270}, {}},
      {"brush_video_1.png", "video brush 1: golden brush with green bristles", BrushGold, {250, 310, -160}, {}},
      {"brush_video_2.png", "video brush 2: ice-blue brush with magenta bristles", BrushGold, {250, 310, 60}, {30, 60, 160}},
      {"hose_4.png", "hose 4: purple garden hose with a brass nozzle", HoseGarden, {80, 160, 180}, {}},
      {"hose_5.png", "hose 5: orange garden hose with a brass nozzle", HoseGarden, {80, 160, -95}, {}},
      {"hose_6.png", "hose 6: blue spray gun", HoseSpray, {35, 75, 165}, {}},
      {"hose_video_1.png", "video hose 1: pressure washer lance with ice-blue fittings", HosePressure, {30, 60, 160}, {}},
      {"hose_video_2.png", "video hose 2: pressure washer lance with copper fittings", HosePressure, {30, 60, -28}, {}},
  };
  for (const auto& v : variants) {
    Canvas c(256, 256);
    v.draw(c, icon);
    // Pixels are picked by hue, not by part, so a range must miss every other part that is to keep
    // its colour. The wide blade's steel is saturated enough to be turned, but its hue of about
    // 208 lies outside 330 to 30.
    ShiftHue(c, v.first.lo, v.first.hi, v.first.by);
    // Sees the result of the first shift, so that result must stay out of this range. In the
    // second video scraper the handle goes from 272 to 332, clear of 30 to 60, and then the gold
    // at 42 becomes 202.
    if (v.second.by != 0.0f) ShiftHue(c, v.second.lo, v.second.hi, v.second.by);
    sink.SavePicture(std::string("art/tools/") + v.file, c, true, v.purpose);
  }
  // Cursors: the working point exactly at (64, 64).
  const Frame held{{64.0f, 64.0f}, -kPi / 4.0f, 0.78f};
  const struct {
    // A complete path, unlike the names in the two tables above, which get art/tools/ put in
    // front.
    const char* file;
    const char* purpose;
    void (*draw)(Canvas&, const Frame&);
  } cursors[] = {
      {"art/cursors/scraper_cursor.png", "scraper under the finger while scraping; blade edge at (64, 64)", ScraperBasic},
      {"art/cursors/brush_cursor.png", "brush under the finger while brushing; bristle tips at (64, 64)", BrushWooden},
      {"art/cursors/hose_cursor.png", "hose nozzle under the finger while washing; nozzle mouth at (64, 64)", HoseGarden},
  };
  for (const auto& cur : cursors) {
    Canvas c(256, 256);
    // The frame's origin fixes where the working point lands, so it and the (64, 64) in the
    // table's texts must change together.
    cur.draw(c, held);
    sink.SavePicture(cur.file, c, true, cur.purpose);
  }
}

}  // namespace assetgen
