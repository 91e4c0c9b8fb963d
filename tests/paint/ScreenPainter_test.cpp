// The screen painter: the camera's ray through a screen point finds the painted object's mesh
// (moved and scaled in the world), the brush paints there in world units, and doPaint switches it.
#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/paint/AtlasBox.h"
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/ScreenPainter.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"

using namespace engine;

namespace {

struct PainterRig : ::testing::Test {
    Engine engine;
    MeshPtr box = MakeAtlasBox({2.0f, 3.0f, 0.5f}, 3);
    Texture stone{192, 128, {120, 120, 120, 255}};
    Texture dirt{192, 128, {40, 60, 30, 255}};
    Camera* cam = nullptr;
    ScreenPainter* painter = nullptr;
    SphereBrush* brush = nullptr;
    GameObject* grave = nullptr;
    ChangeCounter* counter = nullptr;

    void SetUp() override {
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        cam = camGo->AddComponent<Camera>();
        camGo->transform()->SetPosition({0.0f, 0.0f, -10.0f});
        grave = GameObject::Create("grave");
        grave->transform()->SetPosition({1.0f, 0.5f, 0.0f});
        grave->transform()->localScale = glm::vec3(2.0f);
        grave->AddComponent<MeshFilter>()->SetMesh(box);
        painter = grave->AddComponent<ScreenPainter>();
        brush = grave->AddComponent<SphereBrush>();
        brush->radius = 0.5f;
        painter->brush = brush;
        painter->target = grave;
        painter->surface = std::make_shared<PaintSurface>(box, stone);
        painter->surface->AddLayer("crust", dirt);
        counter = grave->AddComponent<ChangeCounter>();
        counter->Watch(*painter->surface, 0, 0, 0);
    }
};

}  // namespace

TEST_F(PainterRig, PaintsWhereTheRayMeetsTheMovedAndScaledMesh) {
    const int before = counter->count;
    glm::vec3 onFront = cam->WorldToScreenPoint({1.4f, 0.9f, -0.5f});  // world point on the front face
    ASSERT_TRUE(painter->PaintAt(glm::vec2(onFront)));
    ASSERT_TRUE(painter->lastHit);
    EXPECT_NEAR(painter->lastHitPoint.x, 0.2f, 1e-3f);  // object space: (world - position) / 2
    EXPECT_NEAR(painter->lastHitPoint.y, 0.2f, 1e-3f);
    EXPECT_NEAR(painter->lastHitPoint.z, -0.25f, 1e-3f);
    EXPECT_EQ(before - counter->count, painter->lastStroke.texelsChanged);
    // Radius 0.5 world units is 0.25 object units at scale 2: nothing painted further out.
    const auto& entries = painter->surface->map().entries();
    for (uint32_t i = 0; i < entries.size(); ++i)
        if (painter->surface->layer(0)->amountOfEntry(i) == 0) {
            ASSERT_LE(glm::length(entries[i].position - painter->lastHitPoint), 0.25f + 1e-4f);
        }

    // Switched off, or aimed past the grave: no stroke.
    painter->doPaint = false;
    EXPECT_FALSE(painter->PaintAt(glm::vec2(cam->WorldToScreenPoint({0.0f, 0.0f, -0.5f}))));
    painter->doPaint = true;
    EXPECT_FALSE(painter->PaintAt(glm::vec2(cam->WorldToScreenPoint({6.0f, 0.0f, -0.5f}))));
    EXPECT_FALSE(painter->lastHit);
    // A preview finds the hit and changes nothing.
    const int now = counter->count;
    EXPECT_TRUE(painter->PaintAt(glm::vec2(cam->WorldToScreenPoint({0.0f, 0.0f, -0.5f})), true, 1.0f));
    EXPECT_EQ(counter->count, now);
}

namespace {

// A sphere brush that counts its strokes: how many points a finger's way was painted at.
struct CountingBrush : SphereBrush {
    mutable int strokes = 0;
    StrokeResult StrokeAll(PaintSurface& surface, int layer, const Hit* hits, int hitCount, float objectPerWorld,
                           float pressure) const override {
        strokes += hitCount;
        return SphereBrush::StrokeAll(surface, layer, hits, hitCount, objectPerWorld, pressure);
    }
};

// Distance from p to the segment a-b.
float ToSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    const float t = glm::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
    return glm::length(p - (a + (b - a) * t));
}

}  // namespace

// One move across the front face, as a flick arrives: the whole way is washed, not just its end,
// and the counter follows every texel once.
TEST_F(PainterRig, OneLongMoveWashesTheWholeWayAndTheCounterStaysExact) {
    auto screen = [&](glm::vec3 world) { return glm::vec2(cam->WorldToScreenPoint(world)); };
    ASSERT_TRUE(painter->StrokeTo(screen({-0.6f, 0.5f, -0.5f})));
    const int before = counter->count;
    ASSERT_TRUE(painter->StrokeTo(screen({2.6f, 0.5f, -0.5f})));
    EXPECT_NEAR(painter->lastHitPoint.x, 0.8f, 1e-3f) << "the hit is the one under the finger";
    EXPECT_EQ(before - counter->count, painter->lastStroke.texelsChanged) << "the way's strokes add up, none twice";
    EXPECT_EQ(counter->count, counter->Recount());
    // Object space: the way runs from x -0.8 to 0.8 at y 0 on the front (z -0.25); the brush
    // reaches 0.25 either side, the trail's edge a little less.
    const glm::vec3 a(-0.8f, 0.0f, -0.25f), b(0.8f, 0.0f, -0.25f);
    const auto& entries = painter->surface->map().entries();
    int dirtyOnTheWay = 0, onTheWay = 0;
    for (uint32_t i = 0; i < entries.size(); ++i) {
        if (entries[i].position.z > -0.2499f || ToSegment(entries[i].position, a, b) > 0.2f) continue;
        ++onTheWay;
        dirtyOnTheWay += painter->surface->layer(0)->amountOfEntry(i) != 0;
    }
    EXPECT_GT(onTheWay, 100);
    EXPECT_EQ(dirtyOnTheWay, 0);
}

// How many points a move is painted at, by its length in brush radii on screen: a short one just
// where the finger is (as a single touch paints), a longer one every half radius, and a flick
// across the whole grave at no more than the frame's cap.
TEST_F(PainterRig, AMoveIsPaintedEveryHalfRadiusUpToTheCap) {
    auto* counting = grave->AddComponent<CountingBrush>();
    painter->brush = counting;
    struct Case {
        float radius;  // world units
        float move;    // in radii
        int strokes;
    };
    for (const Case c : {Case{0.5f, 0.3f, 1}, Case{0.5f, 0.9f, 2}, Case{0.5f, 3.2f, 7}, Case{0.02f, 150.0f, ScreenPainter::kMaxPointsPerStroke}}) {
        counting->radius = c.radius;
        const glm::vec3 from(-0.6f, 0.0f, -0.5f);
        const glm::vec2 start = glm::vec2(cam->WorldToScreenPoint(from));
        const float radiusPx = glm::length(glm::vec2(cam->WorldToScreenPoint(from + glm::vec3(c.radius, 0, 0))) - start);
        painter->EndStroke();
        ASSERT_TRUE(painter->StrokeTo(start));
        counting->strokes = 0;
        ASSERT_TRUE(painter->StrokeTo(start + glm::vec2(c.move * radiusPx, 0.0f)));
        EXPECT_EQ(counting->strokes, c.strokes) << c.move << " radii of " << c.radius;
    }
}

// A lifted finger ends the trail: the next touch paints where it lands, not the way there. A way
// that runs off the grave washes up to its edge and nothing beyond.
TEST_F(PainterRig, ATrailBreaksOnLiftingAndStopsAtTheGravesEdge) {
    auto screen = [&](glm::vec3 world) { return glm::vec2(cam->WorldToScreenPoint(world)); };
    const auto& entries = painter->surface->map().entries();
    auto dirtyNear = [&](glm::vec3 object) {
        int dirty = 0;
        for (uint32_t i = 0; i < entries.size(); ++i)
            if (entries[i].position.z < -0.2499f && glm::length(entries[i].position - object) < 0.1f)
                dirty += painter->surface->layer(0)->amountOfEntry(i) != 0;
        return dirty;
    };
    ASSERT_TRUE(painter->StrokeTo(screen({-0.6f, 0.5f, -0.5f})));
    painter->EndStroke();
    ASSERT_TRUE(painter->StrokeTo(screen({2.6f, 0.5f, -0.5f})));
    EXPECT_GT(dirtyNear({0.0f, 0.0f, -0.25f}), 0) << "the way between two touches stays dirty";
    EXPECT_EQ(dirtyNear({0.8f, 0.0f, -0.25f}), 0);

    EXPECT_FALSE(painter->StrokeTo(screen({6.0f, 0.5f, -0.5f}))) << "the finger is off the grave";
    EXPECT_FALSE(painter->lastHit);
    EXPECT_GT(painter->lastStroke.texelsChanged, 0);
    EXPECT_EQ(dirtyNear({0.95f, 0.0f, -0.25f}), 0) << "washed up to the edge";
    EXPECT_EQ(counter->count, counter->Recount());
}
