// A fixed swipe over a washed, wetted and drying stone, frame by frame: the texels each frame
// changes on each layer, and the painted texture and the frame's draw list at the end, held to
// the figures this swipe has always given. However the strokes are painted, composed or drawn,
// the player sees the same stone: a faster painter must change exactly these texels.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/paint/AtlasBox.h"
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/LayerFade.h"
#include "engine/paint/PaintMask.h"
#include "engine/paint/ScreenPainter.h"
#include "engine/render/CacheFile.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

// A number from a texel's place, the same on every run.
uint32_t Scatter(int x, int y, uint32_t salt) {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ salt * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

struct SwipeRig : ::testing::Test {
    static constexpr int kSize = 256;
    static constexpr int kWet = 2;
    Engine engine;
    MeshPtr box = MakeAtlasBox({2.0f, 3.0f, 0.5f}, 4);
    Camera* cam = nullptr;
    GameObject* grave = nullptr;
    ScreenPainter* hose = nullptr;
    std::shared_ptr<PaintSurface> surface;

    void SetUp() override {
        engine.MakeCurrent();
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        cam = camGo->AddComponent<Camera>();
        camGo->transform()->SetPosition({0.0f, 0.0f, -6.0f});
        grave = GameObject::Create("grave");
        grave->transform()->SetPosition({0.2f, -0.1f, 0.0f});
        grave->AddComponent<MeshFilter>()->SetMesh(box);
        // A speckled stone under dust of every amount (a fifth of it clean), a film with nothing
        // of it anywhere (as a level leaves a step it skips), and a wet look with nothing of it yet.
        Texture stone(kSize, kSize), dust(kSize, kSize), film(kSize, kSize, {200, 10, 10, 0}), wet(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const uint32_t s = Scatter(x, y, 1), d = Scatter(x, y, 2);
                const auto g = static_cast<uint8_t>(100 + s % 60);
                stone.At(x, y) = {g, static_cast<uint8_t>(g + 3), static_cast<uint8_t>(g + 8), 255};
                dust.At(x, y) = {static_cast<uint8_t>(80 + d % 40), 70, 50, static_cast<uint8_t>(d % 5 == 0 ? 0 : (d >> 8) % 256)};
                wet.At(x, y) = {static_cast<uint8_t>(g / 2), static_cast<uint8_t>(g / 2), static_cast<uint8_t>(g / 2 + 10), 0};
            }
        surface = std::make_shared<PaintSurface>(box, stone);
        surface->AddLayers({{"dust", dust}, {"film", film}, {"wet", wet}});
        grave->AddComponent<MeshRenderer>()->texture = surface->texture();
        hose = grave->AddComponent<ScreenPainter>();
        auto* brush = grave->AddComponent<SphereBrush>();
        brush->radius = 0.3f;
        hose->brush = brush;
        hose->target = grave;
        hose->surface = surface;
        hose->layer = 0;
        hose->alsoLayer = kWet;
        auto* drying = GameObject::Create("drying")->AddComponent<LayerFade>();
        drying->surface = surface;
        drying->layer = kWet;
        drying->seconds = 4.0f;
    }

    glm::vec2 OnScreen(glm::vec3 world) const { return glm::vec2(cam->WorldToScreenPoint(world)); }
};

// What one frame changed: the hose's own count, and the texels of each layer that differ from
// the frame before (the strokes' and the drying's together).
struct FrameChange {
    int stroke, dust, wet;
    bool operator==(const FrameChange&) const = default;
};

int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

}  // namespace

// Flicks side to side across the front a little lower each time, a lift and a fresh touch, a
// way that runs off the stone's edge, then the finger resting while the stone dries.
TEST_F(SwipeRig, EachFrameChangesTheSameTexelsAndLeavesTheSamePicture) {
    struct Move {
        float x, y;     // world, on the front face (z -0.25)
        bool lift;      // the finger lifted before this move
    };
    const Move moves[] = {{-0.7f, 0.9f, false}, {0.9f, 0.85f, false}, {-0.7f, 0.75f, false}, {0.9f, 0.7f, false},
                          {-0.7f, 0.6f, false}, {0.9f, 0.5f, false},  {-0.7f, 0.9f, false},  {0.9f, 0.85f, false},
                          {0.1f, -0.4f, true},  {0.3f, -0.5f, false}, {0.4f, -0.6f, false},  {2.5f, -0.6f, false},
                          {0.4f, -0.9f, true},  {0.4f, -0.9f, false}, {0.4f, -0.9f, false},  {-0.6f, 0.2f, false}};
    // {the hose's count, dust texels changed, wet texels changed} of each frame.
    const std::vector<FrameChange> expected = {
        {377, 377, 464}, {1830, 1830, 2283}, {227, 227, 1076}, {402, 402, 1797}, {234, 234, 1975}, {541, 541, 2352},
        {0, 0, 1236},    {0, 0, 879},        {372, 372, 454},  {171, 171, 504},  {110, 110, 482},  {1050, 1050, 1577},
        {202, 202, 393}, {0, 0, 181},        {0, 0, 19},       {671, 671, 1278}};
    std::vector<FrameChange> seen;
    for (const Move& m : moves) {
        const std::vector<uint8_t> dust = surface->layer(0)->allAmounts(), wet = surface->layer(kWet)->allAmounts();
        if (m.lift) hose->EndStroke();
        hose->StrokeTo(OnScreen({m.x + 0.2f, m.y - 0.1f, -0.25f}));
        const int stroke = hose->lastStroke.texelsChanged;
        engine.Step(1.0 / 60.0);
        seen.push_back({stroke, Differing(dust, surface->layer(0)->allAmounts()), Differing(wet, surface->layer(kWet)->allAmounts())});
    }
    for (int i = 0; i < 20; ++i) engine.Step(1.0 / 60.0);  // part dried

    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_TRUE(seen[i] == expected[i]) << "frame " << i << ": hose " << seen[i].stroke << ", dust " << seen[i].dust
                                            << ", wet " << seen[i].wet;

    // FNV-1a figures, so the whole picture fits in the test.
    Fnv1a picture, amounts, frame;
    const Texture& out = *surface->texture();
    picture.Add(out.data(), sizeof(Rgba) * static_cast<size_t>(out.width) * out.height);
    for (int l : {0, kWet}) amounts.Add(surface->layer(l)->allAmounts().data(), surface->layer(l)->allAmounts().size());
    const DrawList& list = RenderSystem::Get().BuildFrame();
    frame.Add(list.vertices.data(), sizeof(DrawVertex) * list.vertices.size());
    frame.Add(list.indices.data(), sizeof(uint32_t) * list.indices.size());
    for (const DrawCommand& c : list.commands) {
        const uint32_t command[3] = {c.firstIndex, c.indexCount, c.texture == &out ? 1u : 0u};
        frame.Add(command, sizeof command);
    }
    EXPECT_EQ(picture.h, 1158198692307087211ull) << "the painted texture";
    EXPECT_EQ(amounts.h, 16459907521807538170ull) << "the layers' amounts";
    EXPECT_EQ(frame.h, 7081738604935219148ull) << "the frame's draw list";
    // The layers' tallies followed every change: each holds what its amounts hold.
    for (int l : {0, 1, kWet}) {
        const auto& a = surface->layer(l)->allAmounts();
        EXPECT_EQ(surface->TexelsHeld(l), static_cast<int>(a.size()) - static_cast<int>(std::count(a.begin(), a.end(), 0)))
            << "layer " << l;
    }
    // What the strokes and the drying composed texel by texel is the stone composed afresh.
    const Texture painted(out);
    surface->RecomposeAll();
    EXPECT_TRUE(std::equal(painted.data(), painted.data() + kSize * kSize, out.data()));
}

namespace {

// A stone under dust of every amount, for painting the same way twice.
std::shared_ptr<PaintSurface> DustySurface(const MeshPtr& box, int size) {
    Texture stone(size, size), dust(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint32_t d = Scatter(x, y, 5);
            stone.At(x, y) = {static_cast<uint8_t>(100 + d % 50), 110, 120, 255};
            dust.At(x, y) = {70, static_cast<uint8_t>(60 + d % 30), 40, static_cast<uint8_t>(d % 4 == 0 ? 0 : d % 7 == 0 ? 255 : (d >> 9) % 256)};
        }
    auto surface = std::make_shared<PaintSurface>(box, stone);
    surface->AddLayer("dust", dust);
    return surface;
}

}  // namespace

// A way of many sphere strokes painted at once leaves what stroking its points one by one
// leaves: the same amounts, texture, count and changed rectangle, with the counter exact, for a
// cleaning and a wetting stroke, at full pressure and below it, and for a way longer than the
// brush paints in one go.
TEST(SphereWay, PaintedAtOnceAsPointByPoint) {
    Engine engine;
    engine.MakeCurrent();
    const MeshPtr box = MakeAtlasBox({2.0f, 3.0f, 0.5f}, 4);
    SphereBrush brush;
    brush.radius = 0.3f;
    struct Case {
        uint8_t value;
        float pressure;
        int points;
    };
    for (const Case c : {Case{0, 1.0f, 11}, Case{255, 1.0f, 11}, Case{0, 0.5f, 11}, Case{255, 0.6f, 5}, Case{0, 1.0f, 150}}) {
        // A zigzag over the front face that runs round the edge onto the side.
        std::vector<PaintBrush::Hit> way;
        for (int k = 0; k < c.points; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(c.points);
            const float x = -0.8f + 1.8f * t, y = 0.6f * std::sin(t * 9.0f);
            way.push_back(x < 1.0f ? PaintBrush::Hit{{x, y, -0.25f}, {0, 0, -1}} : PaintBrush::Hit{{1.0f, y, -0.25f + (x - 1.0f)}, {1, 0, 0}});
        }
        brush.value = c.value;
        auto byPoint = DustySurface(box, 192), atOnce = DustySurface(box, 192);
        ChangeCounter pointCounter, onceCounter;
        pointCounter.Watch(*byPoint, 0, 0, 20);
        onceCounter.Watch(*atOnce, 0, 0, 20);
        int changed = 0;
        TexelRect rect;
        for (const PaintBrush::Hit& h : way) {
            const StrokeResult one = brush.Stroke(*byPoint, 0, h.point, h.normal, 1.0f, c.pressure);
            if (one.texelsChanged == 0) continue;
            rect = changed == 0 ? one.rect
                                : TexelRect{std::min(rect.x0, one.rect.x0), std::min(rect.y0, one.rect.y0),
                                            std::max(rect.x1, one.rect.x1), std::max(rect.y1, one.rect.y1)};
            changed += one.texelsChanged;
        }
        const StrokeResult all = brush.StrokeAll(*atOnce, 0, way.data(), static_cast<int>(way.size()), 1.0f, c.pressure);
        const std::string what = "value " + std::to_string(c.value) + " pressure " + std::to_string(c.pressure) + ", " +
                                 std::to_string(c.points) + " points";
        EXPECT_GT(changed, 500) << what;
        EXPECT_EQ(all.texelsChanged, changed) << what;
        EXPECT_EQ(all.rect.x0, rect.x0) << what;
        EXPECT_EQ(all.rect.y0, rect.y0) << what;
        EXPECT_EQ(all.rect.x1, rect.x1) << what;
        EXPECT_EQ(all.rect.y1, rect.y1) << what;
        EXPECT_TRUE(atOnce->layer(0)->allAmounts() == byPoint->layer(0)->allAmounts()) << what;
        EXPECT_TRUE(std::equal(atOnce->texture()->data(), atOnce->texture()->data() + 192 * 192, byPoint->texture()->data()))
            << what;
        EXPECT_EQ(onceCounter.count, pointCounter.count) << what;
        EXPECT_EQ(onceCounter.count, onceCounter.Recount()) << what;
        EXPECT_EQ(atOnce->TexelsHeld(0), byPoint->TexelsHeld(0)) << what;
    }
}
