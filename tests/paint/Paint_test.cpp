// The painting package: the position map of a box atlas, strokes that paint exactly their shape,
// counters that stay equal to a full recount and to counts worked out by hand, and dirty
// rectangles that cover exactly the stroke, also where whole cells change or a stroke crosses a
// face edge; a layer fading by itself a band of rows at a time.
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include "engine/paint/AtlasBox.h"
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/PaintBrush.h"
#include "engine/paint/PaintSurface.h"

using namespace engine;

namespace {

// Dirt of `look` colour with a stripe pattern of amounts, so strokes meet every value.
Texture Dirt(int w, int h, Rgba look, uint32_t seed) {
    Texture t(w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.At(x, y) = {look.r, look.g, look.b, static_cast<uint8_t>(rng() % 4 == 0 ? 0 : rng() % 256)};
    return t;
}

struct Surface {
    MeshPtr mesh = MakeAtlasBox({2.0f, 3.0f, 0.5f}, 3);
    Texture stone;
    PaintSurface surface;
    // even: the crust lies at the full amount everywhere, so a stroke changes whole grid cells.
    Surface(int w, int h, bool even = false) : stone(w, h, {120, 120, 125, 255}), surface(mesh, stone) {
        surface.AddLayer("crust", even ? Texture(w, h, {60, 70, 40, 255}) : Dirt(w, h, {60, 70, 40, 255}, 1));
        surface.AddLayer("film", Dirt(w, h, {90, 80, 70, 255}, 2));
    }
};

// A flat quad whose uv layout is the whole texture, so every texel is covered once.
MeshPtr FullQuad(float width, float height) {
    auto m = std::make_shared<Mesh>();
    m->name = "quad";
    m->positions = {{0, 0, 0}, {width, 0, 0}, {width, height, 0}, {0, height, 0}};
    m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m->indices = {0, 1, 2, 0, 2, 3};
    m->RecalculateBounds();
    return m;
}

// Checks that the stroke's dirty rectangle is exactly the box of the texels it changed, and that
// the composed texture there shows what lies below the crust.
void ExpectDirtyRectIsTheStroke(Surface& s, int w, int h, glm::vec3 hit, float radius) {
    Texture& out = *s.surface.texture();
    std::vector<uint8_t> before(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) before[static_cast<size_t>(y) * out.width + x] = s.surface.AmountAt(0, x, y);
    out.TakeDirty();
    SphereBrush brush;
    brush.radius = radius;
    StrokeResult r = brush.Stroke(s.surface, 0, hit, {0, 0, -1}, 1.0f, 1.0f);
    ASSERT_GT(r.texelsChanged, 0);
    TexelRect exact{out.width, out.height, 0, 0};
    int changed = 0;
    std::vector<uint8_t> after(before.size());
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            size_t t = static_cast<size_t>(y) * out.width + x;
            after[t] = s.surface.AmountAt(0, x, y);
            if (after[t] == before[t]) continue;
            ++changed;
            exact = {std::min(exact.x0, x), std::min(exact.y0, y), std::max(exact.x1, x + 1), std::max(exact.y1, y + 1)};
        }
    EXPECT_EQ(changed, r.texelsChanged);
    const TexelRect& d = out.dirtyRect();
    EXPECT_EQ(std::tie(d.x0, d.y0, d.x1, d.y1), std::tie(exact.x0, exact.y0, exact.x1, exact.y1));
    // The composed texels show the stone where the crust went (the film still lies over it).
    PaintSurface stoneOnly(s.mesh, s.stone);
    stoneOnly.AddLayer("film", Dirt(w, h, {90, 80, 70, 255}, 2));
    for (int y = exact.y0; y < exact.y1; ++y)
        for (int x = exact.x0; x < exact.x1; ++x) {
            size_t t = static_cast<size_t>(y) * out.width + x;
            if (after[t] != before[t]) {
                ASSERT_EQ(out.At(x, y), stoneOnly.texture()->At(x, y)) << x << "," << y;
            }
        }
}

glm::vec3 RandomSurfacePoint(const PositionMap& map, std::mt19937& rng) {
    return map.entries()[rng() % map.entries().size()].position;
}

}  // namespace

TEST(PositionMap, CoversTheBoxFacesAndPlacesTexelsOnTheSurface) {
    MeshPtr box = MakeAtlasBox({2.0f, 3.0f, 0.5f}, 2, 0.05f);
    PositionMap map(*box, 96, 64, 0);
    ASSERT_TRUE(map.error().empty()) << map.error();
    // Six faces, each (1 - 2 * margin)^2 of its atlas cell of 32 x 32 texels.
    EXPECT_NEAR(static_cast<double>(map.coveredCount()), 6 * 32 * 32 * 0.81, 6 * 32 * 2.0);
    for (const auto& e : map.entries()) {
        glm::vec3 q = glm::abs(e.position) / glm::vec3(1.0f, 1.5f, 0.25f);
        float onFace = std::max({q.x, q.y, q.z});
        ASSERT_NEAR(onFace, 1.0f, 1e-4f) << "texel " << e.x << "," << e.y << " lies off the box";
        ASSERT_EQ(map.EntryOf(e.x, e.y), &e - map.entries().data());
    }
    // The margins between islands stay uncovered without a gutter, and a gutter grows the islands.
    EXPECT_FALSE(map.Covered(0, 0));
    PositionMap grown(*box, 96, 64, 2);
    EXPECT_GT(grown.coveredCount(), map.coveredCount());
    EXPECT_TRUE(grown.error().empty());
}

TEST(PositionMap, RefusesAMeshWithoutTextureCoordinates) {
    Mesh bare;
    bare.name = "bare";
    bare.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    bare.indices = {0, 1, 2};
    PositionMap map(bare, 16, 16);
    EXPECT_EQ(map.coveredCount(), 0u);
    EXPECT_NE(map.error().find("bare"), std::string::npos);
    Mesh broken = *MakeAtlasBox({1, 1, 1}, 1);
    broken.indices.push_back(999);
    broken.indices.push_back(0);
    broken.indices.push_back(1);
    EXPECT_NE(PositionMap(broken, 16, 16).error().find("index"), std::string::npos);
}

// Coordinates that reach the map without passing the model reader (a mesh built in code) still
// end in an error, never in a grid loop that does not end or an int made from NaN.
TEST(PositionMap, GivesUpOnANonFiniteOrOverflowingExtent) {
    const struct Case {
        const char* name;
        glm::vec3 corner;
        glm::vec2 uv;
    } cases[] = {
        {"nan position", {std::nanf(""), 0, 0}, {1, 0}},
        {"infinite position", {INFINITY, 0, 0}, {1, 0}},
        {"extent beyond float", {3e38f, 3e38f, 3e38f}, {1, 0}},
        {"nan uv", {1, 0, 0}, {std::nanf(""), 0}},
    };
    for (const Case& c : cases) {
        Mesh mesh;
        mesh.name = c.name;
        mesh.positions = {{-3e38f, -3e38f, -3e38f}, c.corner, {0, 1, 0}};
        if (c.corner.x == 1) mesh.positions[0] = {0, 0, 0};
        mesh.uvs = {{0, 0}, c.uv, {0, 1}};
        mesh.indices = {0, 1, 2};
        PositionMap map(mesh, 32, 32);
        EXPECT_FALSE(map.error().empty()) << c.name;
        EXPECT_EQ(map.coveredCount(), 0u) << c.name;
    }
}

TEST(SphereBrush, PaintsExactlyTheTexelsWithinTheRadius) {
    Surface s(192, 128);
    const PositionMap& map = s.surface.map();
    std::vector<uint8_t> before = s.surface.layer(0)->allAmounts();
    SphereBrush brush;
    brush.radius = 0.6f;
    const glm::vec3 hit(0.3f, 0.2f, -0.25f);  // on the front face
    // Object scale 2: 0.6 world units are 0.3 object units.
    StrokeResult r = brush.Stroke(s.surface, 0, hit, {0, 0, -1}, 0.5f, 1.0f);
    EXPECT_GT(r.texelsChanged, 0);
    const auto& after = s.surface.layer(0)->allAmounts();
    for (size_t i = 0; i < map.entries().size(); ++i) {
        bool inside = glm::length(map.entries()[i].position - hit) <= 0.3f;
        if (inside) {
            ASSERT_EQ(after[i], 0) << "entry " << i << " within the radius kept its dirt";
        } else {
            ASSERT_EQ(after[i], before[i]) << "entry " << i << " outside the radius changed";
        }
    }
    // The other layer is untouched.
    PaintSurface fresh(s.mesh, s.stone);
    fresh.AddLayer("crust", Dirt(192, 128, {60, 70, 40, 255}, 1));
    fresh.AddLayer("film", Dirt(192, 128, {90, 80, 70, 255}, 2));
    EXPECT_EQ(s.surface.layer(1)->allAmounts(), fresh.layer(1)->allAmounts());
}

TEST(DecalBrush, PaintsTheFacingDiscAndNotTheBackThroughTheStone) {
    Surface s(192, 128);
    DecalBrush brush;
    brush.radius = 0.4f;
    brush.depth = 1.0f;  // deep enough to reach the back face: facing must keep it out
    const glm::vec3 hit(0.0f, 0.0f, -0.25f), n(0, 0, -1);
    brush.Stroke(s.surface, 0, hit, n, 1.0f, 1.0f);
    Surface untouched(192, 128);
    const auto& entries = s.surface.map().entries();
    for (uint32_t i = 0; i < entries.size(); ++i) {
        glm::vec3 off = entries[i].position - hit;
        bool front = std::abs(entries[i].position.z + 0.25f) < 1e-4f;
        bool inDisc = off.x * off.x + off.y * off.y <= 0.16f;
        if (front && inDisc) {
            ASSERT_EQ(s.surface.layer(0)->amountOfEntry(i), 0);
        }
        if (entries[i].position.z > 0.2f) {  // the back face, behind the disc
            ASSERT_EQ(s.surface.layer(0)->amountOfEntry(i), untouched.surface.layer(0)->amountOfEntry(i));
        }
    }
}

// Random strokes of both brushes, with partial pressure and painted values, on masks of several
// sizes (a square, a wide one, odd sizes, a tiny one): the counters always equal a full rescan.
TEST(ChangeCounter, EqualsAFullRecountAfterRandomStrokes) {
    const std::pair<int, int> sizes[] = {{64, 64}, {256, 128}, {301, 197}, {12, 8}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Surface s(w, h);
        ChangeCounter remaining, cleaned, film, brushed;
        remaining.Watch(s.surface, 0, 0, 32);
        cleaned.Watch(s.surface, 0, 255, 100);
        film.Watch(s.surface, 1, 0, 0);
        brushed.Watch(s.surface, 1, 255, 128, ChangeCounter::Area::StartedDirty);
        std::mt19937 rng(static_cast<uint32_t>(w * 31 + h));
        SphereBrush sphere;
        DecalBrush decal;
        for (int i = 0; i < 60; ++i) {
            PaintBrush& brush = (i % 2) ? static_cast<PaintBrush&>(sphere) : decal;
            brush.radius = 0.05f + (rng() % 100) / 200.0f;
            brush.value = (i % 5 == 0) ? static_cast<uint8_t>(rng() % 256) : 0;
            float pressure = (i % 3 == 0) ? 0.5f : 1.0f;
            glm::vec3 p = RandomSurfacePoint(s.surface.map(), rng);
            brush.Stroke(s.surface, static_cast<int>(rng() % 2), p, glm::normalize(p), 1.0f, pressure);
            int r = remaining.count, c = cleaned.count, f = film.count, b = brushed.count;
            ASSERT_EQ(b, brushed.Recount()) << "stroke " << i;
            ASSERT_EQ(r, remaining.Recount()) << "stroke " << i;
            ASSERT_EQ(c, cleaned.Recount()) << "stroke " << i;
            ASSERT_EQ(f, film.Recount()) << "stroke " << i;
        }
    }
}

TEST(ChangeCounter, DetachesWhenItsSurfaceGoesAndRefusesAMissingLayer) {
    ChangeCounter counter;
    {
        Surface s(32, 32);
        counter.Watch(s.surface, 0, 0, 0);
        EXPECT_TRUE(counter.attached());
        EXPECT_GT(counter.count, 0);
        ChangeCounter bad;
        bad.Watch(s.surface, 5, 0, 0);
        EXPECT_FALSE(bad.attached());
        EXPECT_EQ(bad.count, 0);
    }
    EXPECT_FALSE(counter.attached());
    EXPECT_EQ(counter.Recount(), 0);
}

TEST(PaintSurface, DirtyRectangleCoversExactlyTheStroke) {
    Surface s(256, 160);
    ExpectDirtyRectIsTheStroke(s, 256, 160, {0.5f, 1.0f, -0.25f}, 0.35f);
    Texture& out = *s.surface.texture();
    SphereBrush brush;
    brush.radius = 0.35f;
    // A stroke that changes nothing marks nothing.
    out.TakeDirty();
    StrokeResult r = brush.Stroke(s.surface, 0, {0.5f, 1.0f, -0.25f}, {0, 0, -1}, 1.0f, 1.0f);
    EXPECT_EQ(r.texelsChanged, 0);
    EXPECT_TRUE(out.dirtyRect().empty());
}

// Strokes recompose only the texels they change; after many of them, on every layer of a surface
// of three and with partial pressure, the texture equals composing everything afresh.
TEST(PaintSurface, StrokesLeaveTheTextureAFullRecomposeGives) {
    Surface s(301, 197);
    s.surface.AddLayer("stains", Dirt(301, 197, {150, 146, 136, 255}, 3));
    std::mt19937 rng(7);
    SphereBrush sphere;
    DecalBrush decal;
    for (int i = 0; i < 40; ++i) {
        PaintBrush& brush = (i % 2) ? static_cast<PaintBrush&>(sphere) : decal;
        brush.radius = 0.05f + (rng() % 100) / 150.0f;
        brush.value = static_cast<uint8_t>(i % 3 == 0 ? rng() % 256 : 0);
        glm::vec3 p = RandomSurfacePoint(s.surface.map(), rng);
        brush.Stroke(s.surface, static_cast<int>(rng() % 3), p, glm::normalize(p), 1.0f, (i % 4 == 0) ? 0.4f : 1.0f);
    }
    const Texture& out = *s.surface.texture();
    const std::vector<Rgba> painted(out.data(), out.data() + static_cast<size_t>(out.width) * out.height);
    s.surface.RecomposeAll();
    for (size_t t = 0; t < painted.size(); ++t) ASSERT_EQ(painted[t], out.data()[t]) << "texel " << t;
}

// Strokes whose grid cells change all their texels at once (even dirt; under the widest brush no
// cell changes only in part, so the rectangle comes from whole cells alone), and a stroke across the
// edge between the front face and a side face, whose texels lie in two islands of the atlas.
TEST(PaintSurface, DirtyRectangleCoversWholeCellsAndStrokesAcrossAFaceEdge) {
    const struct Case {
        const char* name;
        bool even;
        glm::vec3 hit;
        float radius;
    } cases[] = {
        {"even dirt inside one face", true, {0.2f, 0.3f, -0.25f}, 0.5f},
        {"even dirt under a brush wider than the grave: every cell changes whole", true, {0.0f, 0.0f, -0.25f}, 2.5f},
        {"across the front face's right edge", false, {1.0f, 0.0f, -0.25f}, 0.4f},
        {"even dirt across the top edge", true, {0.0f, 1.5f, -0.25f}, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(256, 160, c.even);
        ExpectDirtyRectIsTheStroke(s, 256, 160, c.hit, c.radius);
    }
}

// Counts worked out by hand on a 8 x 2 quad whose columns start at the amounts below, for three
// counters: remaining dirt (target 0, threshold 16), cleaned to full (target 255, threshold 16),
// and the same over the texels that started dirty only. Each step paints some columns to a value.
TEST(ChangeCounter, MatchesCountsWorkedOutByHand) {
    const uint8_t start[8] = {0, 0, 15, 16, 17, 200, 239, 255};
    Texture stone(8, 2, {120, 120, 125, 255});
    Texture dirt(8, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) dirt.At(x, y) = {60, 70, 40, start[x]};
    PaintSurface surface(FullQuad(8.0f, 2.0f), stone);
    surface.AddLayer("crust", dirt);
    ASSERT_EQ(surface.map().coveredCount(), 16u);
    ChangeCounter remaining, cleaned, startedDirty;
    remaining.Watch(surface, 0, 0, 16);
    cleaned.Watch(surface, 0, 255, 16);
    startedDirty.Watch(surface, 0, 255, 16, ChangeCounter::Area::StartedDirty);

    const struct Step {
        const char* what;
        int firstColumn, endColumn;  // painted columns [first, end); none for the start
        int value;                   // -1: the layer's dirt laid back
        int remaining, cleaned, startedDirty;
    } steps[] = {
        {"at the start: 17 and up remain, below 239 are not clean", 0, 0, 0, 8, 12, 8},
        {"all at 16: on the threshold edge, nothing remains", 0, 8, 16, 0, 16, 12},
        {"all at 17: one past the edge, all remain", 0, 8, 17, 16, 16, 12},
        {"columns 0-3 at 239: clean on the edge", 0, 4, 239, 16, 8, 8},
        {"columns 0-1 at 238: started clean, so the last counter does not see them", 0, 2, 238, 16, 12, 8},
        {"the dirt laid back", 0, 0, -1, 8, 12, 8},
    };
    const auto& entries = surface.map().entries();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.value < 0) {
            surface.ResetLayer(0);
        } else if (step.endColumn > step.firstColumn) {
            surface.Paint(0, glm::vec3(-1.0f), glm::vec3(9.0f), static_cast<uint8_t>(step.value), 1.0f,
                          [](const PositionMap::CellShape&) { return PaintSurface::CellCover::Partly; },
                          [&](uint32_t e) { return entries[e].x >= step.firstColumn && entries[e].x < step.endColumn; });
        }
        EXPECT_EQ(remaining.count, step.remaining);
        EXPECT_EQ(cleaned.count, step.cleaned);
        EXPECT_EQ(startedDirty.count, step.startedDirty);
    }
}

// A thin plate: the front and the back lie within one grid cell, so the cell's normals point both
// ways and only the per-texel facing check keeps the decal off the back.
TEST(DecalBrush, KeepsOffTexelsThatFaceAwayInACellOfMixedNormals) {
    auto plate = std::make_shared<Mesh>();
    plate->name = "plate";
    plate->positions = {{-1, -1, -0.01f}, {1, -1, -0.01f}, {1, 1, -0.01f}, {-1, 1, -0.01f},
                        {1, -1, 0.01f},   {-1, -1, 0.01f}, {-1, 1, 0.01f}, {1, 1, 0.01f}};
    plate->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    plate->uvs = {{0, 1}, {0.5f, 1}, {0.5f, 0}, {0, 0}, {0.5f, 1}, {1, 1}, {1, 0}, {0.5f, 0}};
    plate->indices = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6};
    plate->RecalculateBounds();
    Texture stone(128, 64, {120, 120, 125, 255});
    PaintSurface surface(plate, stone);
    surface.AddLayer("crust", Texture(128, 64, {60, 70, 40, 255}));
    const PositionMap& map = surface.map();
    ASSERT_TRUE(map.error().empty()) << map.error();
    bool mixed = false;
    for (uint32_t c = 0; c < map.cellCount(); ++c)
        mixed |= map.cellStarts()[c] != map.cellStarts()[c + 1] && map.cellShape(c).cosSpread < 0.0f;
    ASSERT_TRUE(mixed) << "the fixture must put both faces in one cell";

    DecalBrush brush;
    brush.radius = 0.5f;
    brush.depth = 1.0f;
    const StrokeResult r = brush.Stroke(surface, 0, {0, 0, -0.01f}, {0, 0, -1}, 1.0f, 1.0f);
    EXPECT_GT(r.texelsChanged, 0);
    int backPainted = 0, frontPainted = 0;
    for (uint32_t e = 0; e < map.entries().size(); ++e) {
        const bool painted = surface.layer(0)->amountOfEntry(e) == 0;
        (map.normals()[e].z > 0 ? backPainted : frontPainted) += painted;
    }
    EXPECT_EQ(backPainted, 0);
    EXPECT_EQ(frontPainted, r.texelsChanged);
}

// A fade lowers only its band of rows, never below nothing, keeps the counters equal to a full
// recount, composes what it changed back to the stone and marks only its band for upload.
TEST(PaintSurface, FadeLowersItsBandOfRowsAndKeepsCountersTrue) {
    Texture stone(8, 4, {120, 120, 125, 255});
    Texture wet(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) wet.At(x, y) = {40, 40, 45, static_cast<uint8_t>(x * 30)};
    PaintSurface surface(FullQuad(8.0f, 4.0f), stone);
    surface.AddLayer("wet", wet);
    ChangeCounter held;
    held.Watch(surface, 0, 0, 0);
    const int before = surface.TexelsHeld(0);
    surface.texture()->TakeDirty();
    EXPECT_EQ(surface.Fade(0, 100, 1, 3), 2 * 7) << "every wet texel of rows 1 and 2";
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const int expected = y == 1 || y == 2 ? std::max(0, x * 30 - 100) : x * 30;
            EXPECT_EQ(surface.AmountAt(0, x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(surface.texture()->At(3, 1), stone.At(3, 1)) << "faded away: the stone again";
    const int tallied = held.count;
    EXPECT_EQ(tallied, held.Recount());
    EXPECT_EQ(surface.TexelsHeld(0), before - 2 * 3);
    const TexelRect dirty = surface.texture()->dirtyRect();
    EXPECT_EQ(dirty.y0, 1);
    EXPECT_EQ(dirty.y1, 3);
    EXPECT_EQ(surface.Fade(0, 255, 0, 4), 4 * 7 - 2 * 3);
    EXPECT_EQ(surface.TexelsHeld(0), 0);
    EXPECT_EQ(held.count, 0);
}

// The mesh holder shows another mesh of the same layout (the grave's wet or clean variant): what
// was painted, the looks below it and the counters carry over texel by texel.
TEST(PaintSurface, AnotherMeshOfTheSameLayoutKeepsWhatWasPainted) {
    constexpr int kSize = 64;
    Surface s(kSize, kSize);
    ChangeCounter cleaned;
    cleaned.Watch(s.surface, 0, 0, 0);
    SphereBrush brush;
    brush.radius = 0.6f;
    ASSERT_GT(brush.Stroke(s.surface, 0, {0.0f, 0.0f, 0.25f}, {0, 0, -1}, 1.0f, 1.0f).texelsChanged, 0);
    const int countBefore = cleaned.count;
    const std::vector<Rgba> composed(s.surface.texture()->data(), s.surface.texture()->data() + kSize * kSize);
    std::vector<uint8_t> amounts;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) amounts.push_back(s.surface.AmountAt(0, x, y));

    // The same box a little larger: other positions, the same uvs.
    auto larger = std::make_shared<Mesh>(*s.mesh);
    for (glm::vec3& p : larger->positions) p *= 1.1f;
    larger->RecalculateBounds();
    s.surface.SetMesh(larger);

    EXPECT_EQ(cleaned.count, countBefore);
    int differing = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const size_t t = static_cast<size_t>(y) * kSize + x;
            differing += s.surface.AmountAt(0, x, y) != amounts[t] || !(s.surface.texture()->data()[t] == composed[t]);
        }
    EXPECT_EQ(differing, 0);
    // The surface still paints on the new mesh, where the larger box now lies.
    EXPECT_GT(brush.Stroke(s.surface, 1, {0.0f, 0.0f, 0.275f}, {0, 0, -1}, 1.0f, 1.0f).texelsChanged, 0);
}
