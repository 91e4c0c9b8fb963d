// Camera projection against hand-worked numbers: a 540x960 target, fov 60, camera at the origin
// looking down +z unless a case moves it. tan(30 deg) = 0.57735, aspect = 0.5625.
#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tol = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

struct CameraTest : ::testing::Test {
    Engine engine;
    Camera* camera = nullptr;
    void SetUp() override {
        engine.screen.SetResolution(540, 960, true, 0);
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    }
};

}  // namespace

TEST_F(CameraTest, RaysThroughCentreAndCorner) {
    Ray centre = camera->ScreenPointToRay({270.0f, 480.0f});
    ExpectNear(centre.direction, {0, 0, 1});
    ExpectNear(centre.origin, {0, 0, 0.3f});

    // Top-left pixel corner: (-tan * aspect, +tan, 1) = (-0.32476, 0.57735, 1), length 1.19950.
    Ray corner = camera->ScreenPointToRay({0.0f, 0.0f});
    ExpectNear(corner.direction, {-0.27075f, 0.48132f, 0.83368f});
    // The origin lies on the near plane, 0.3 along forward.
    EXPECT_NEAR(corner.origin.z, 0.3f, 1e-5f);
}

TEST_F(CameraTest, WorldToScreenOfKnownPoint) {
    // (1, 1, 10): x = (1 + 1 / 3.24760) * 270 = 353.14, y = (1 - 1 / 5.77350) * 480 = 396.86.
    ExpectNear(camera->WorldToScreenPoint({1, 1, 10}), {353.14f, 396.86f, 10.0f}, 0.02f);
    // A point behind the camera reports a negative depth.
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -4}).z, 0.0f);
}

TEST_F(CameraTest, TiltedCameraLooksDownAndRoundTrips) {
    camera->transform()->SetPosition({0, 4, -5});
    camera->transform()->SetEulerAngles({30, 0, 0});
    // Pitching +30 about x turns forward from +z down towards -y.
    ExpectNear(camera->ScreenPointToRay({270, 480}).direction, {0, -0.5f, 0.86603f});

    camera->transform()->SetEulerAngles({25, -40, 10});
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(1.5f, -2, 3), glm::vec3(-7, 1, 12)}) {
        glm::vec3 s = camera->WorldToScreenPoint(p);
        ExpectNear(camera->ScreenToWorldPoint(s), p, 2e-3f);
        // The ray through the point's screen position passes through the point.
        Ray r = camera->ScreenPointToRay({s.x, s.y});
        glm::vec3 along = p - r.origin;
        ExpectNear(glm::normalize(along), r.direction, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenSizeFollowsRenderingResolution) {
    engine.screen.SetResolution(270, 480, true, 0);
    ExpectNear(camera->WorldToScreenPoint({0, 0, 5}), {135, 240, 5});
}

TEST_F(CameraTest, EveryShapeKeepsThePortraitFrameWhole) {
    // A point on the 9:16 frame's left edge (x = -tan * 0.5625 * z) and one on its top edge, at
    // depth 10: where each lands on screens of other shapes, as fractions of the screen.
    const glm::vec3 leftEdge{-0.57735f * 0.5625f * 10.0f, 0, 10}, topEdge{0, 0.57735f * 10.0f, 10};
    struct Case {
        int w, h;
        float leftX, topY;  // fractions of the screen's width and height
    };
    for (const Case& c : {Case{540, 960, 0.0f, 0.0f},     // the frame itself
                          Case{540, 1260, 0.0f, 0.1190f},  // 9:21: the same width, more above and below
                          Case{720, 960, 0.125f, 0.0f},    // 3:4: the same height, more at the sides
                          Case{960, 540, 0.3418f, 0.0f}}) {  // landscape
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        engine.screen.SetResolution(c.w, c.h, true, 0);
        EXPECT_NEAR(camera->WorldToScreenPoint(leftEdge).x / c.w, c.leftX, 1e-3f);
        EXPECT_NEAR(camera->WorldToScreenPoint(topEdge).y / c.h, c.topY, 1e-3f);
        // The ray through the screen point comes back to the same world point.
        glm::vec3 s = camera->WorldToScreenPoint(leftEdge);
        ExpectNear(camera->ScreenToWorldPoint(s), leftEdge, 2e-3f);
        // The projection matrix agrees (what a GPU backend would draw with).
        glm::vec4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix() * glm::vec4(topEdge, 1.0f);
        EXPECT_NEAR((1.0f - clip.y / clip.w) * 0.5f, c.topY, 1e-3f);
    }
}

TEST_F(CameraTest, MainPrefersTaggedActiveCamera) {
    Camera* other = GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);  // none tagged: the first
    other->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), other);
    other->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(EulerReporting, WrapsIntoZeroTo360) {
    Engine engine;
    Transform* t = GameObject::Create("t")->transform();
    struct Case {
        glm::vec3 set, reported;
    };
    const Case cases[] = {
        {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 370, 0}, {0, 10, 0}},
        {{0, 0, -0.00001f}, {0, 0, 0}},
        {{20, 200, -45}, {20, 200, 315}},
    };
    for (const Case& c : cases) {
        t->SetEulerAngles(c.set);
        SCOPED_TRACE(testing::Message() << "set " << c.set.x << "," << c.set.y << "," << c.set.z);
        ExpectNear(t->eulerAngles(), c.reported, 1e-2f);
    }
}
