// The last spots' glow: it finds exactly the texels a step still has to clean, whichever way the
// step's counter reads them, lights only those within their rectangle, shows a spot cleaned since
// as clean, gives every texel its own colour back, and forgets a surface that is gone.
#include <gtest/gtest.h>
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/PaintBrush.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/SpotGlow.h"

using namespace engine;

namespace {

MeshPtr Quad() {
    auto m = std::make_shared<Mesh>();
    m->name = "quad";
    m->positions = {{0, 0, 0}, {16, 0, 0}, {16, 16, 0}, {0, 16, 0}};
    m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m->indices = {0, 1, 2, 0, 2, 3};
    m->RecalculateBounds();
    return m;
}

struct CounterCase {
    const char* name;
    uint8_t target, threshold;
    ChangeCounter::Area area;
};
void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.name; }

class SpotGlowTest : public ::testing::TestWithParam<CounterCase> {
protected:
    const Rgba stoneColour{120, 120, 125, 255};
    std::shared_ptr<PaintSurface> surface;
    ChangeCounter counter;
    std::vector<Rgba> plain;  // the composed texture before any glow
    // A 16 x 16 stone under one layer of dirt, watched by the case's counter.
    void Lay(const Texture& dirt) {
        surface = std::make_shared<PaintSurface>(Quad(), Texture(16, 16, stoneColour));
        surface->AddLayer("moss", dirt);
        counter.Watch(*surface, 0, GetParam().target, GetParam().threshold, GetParam().area);
        plain.assign(surface->texture()->data(), surface->texture()->data() + 256);
    }
};

TEST_P(SpotGlowTest, LightsOnlyWhatIsLeftAndGivesItBack) {
    // Dirt at two texels only, one of them half gone (still dirty to both counters).
    Texture dirt(16, 16, {60, 70, 40, 0});
    dirt.At(3, 4).a = 255;
    dirt.At(10, 12).a = 200;
    Lay(dirt);

    SpotGlow glow;
    ASSERT_TRUE(glow.Find(surface, counter));
    EXPECT_EQ(glow.spotCount(), 2u);
    EXPECT_EQ(glow.rect().x0, 3);
    EXPECT_EQ(glow.rect().y0, 4);
    EXPECT_EQ(glow.rect().x1, 11);
    EXPECT_EQ(glow.rect().y1, 13);

    surface->texture()->TakeDirty();
    glow.Light(255);
    const Texture& out = *surface->texture();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool spot = (x == 3 && y == 4) || (x == 10 && y == 12);
            const Rgba want = spot ? Rgba{glow.colour.r, glow.colour.g, glow.colour.b, out.At(x, y).a} : plain[y * 16 + x];
            EXPECT_EQ(out.At(x, y), want) << x << "," << y;
        }
    EXPECT_EQ(out.dirtyRect().x0, 3);
    EXPECT_EQ(out.dirtyRect().x1, 11);

    // Cleaned since they were found: they show the stone, glow or not.
    SphereBrush brush;
    brush.radius = 30.0f;
    brush.Stroke(*surface, 0, {8, 8, 0}, {0, 0, -1}, 1.0f, 1.0f);
    glow.Light(255);
    EXPECT_EQ(out.At(3, 4), stoneColour);
    EXPECT_FALSE(glow.Find(surface, counter)) << "nothing is left to find";
}

TEST_P(SpotGlowTest, ClearGivesTheColoursBackAndAGoneSurfaceIsForgotten) {
    Lay(Texture(16, 16, {60, 70, 40, 255}));
    SpotGlow glow;
    ASSERT_TRUE(glow.Find(surface, counter));
    EXPECT_EQ(glow.spotCount(), 256u);
    glow.Light(120);
    EXPECT_NE(surface->texture()->At(5, 5), plain[5 * 16 + 5]);
    glow.Clear();
    EXPECT_FALSE(glow.active());
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), surface->texture()->data()));

    ASSERT_TRUE(glow.Find(surface, counter));
    counter.Detach();
    surface.reset();  // the scene ended
    EXPECT_FALSE(glow.active());
    glow.Light(200);
    glow.Clear();
}

// The dirt left, as the scraping and washing counters read it; the dirt taken away, as brushing's.
INSTANTIATE_TEST_SUITE_P(Counters, SpotGlowTest,
                         ::testing::Values(CounterCase{"DirtLeft", 0, 24, ChangeCounter::Area::Covered},
                                           CounterCase{"DirtTakenAway", 255, 128, ChangeCounter::Area::StartedDirty}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpotGlow, ACounterOfAnotherSurfaceFindsNothing) {
    Texture stone(16, 16);
    auto a = std::make_shared<PaintSurface>(Quad(), stone);
    auto b = std::make_shared<PaintSurface>(Quad(), stone);
    a->AddLayer("moss", Texture(16, 16, {60, 70, 40, 255}));
    ChangeCounter counter;
    counter.Watch(*a, 0, 0, 24);
    SpotGlow glow;
    EXPECT_FALSE(glow.Find(b, counter));
    EXPECT_FALSE(glow.Find(nullptr, counter));
    EXPECT_FALSE(glow.active());
}

}  // namespace
