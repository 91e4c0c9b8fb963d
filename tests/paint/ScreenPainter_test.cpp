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
