// Ray casts: nearest hit over boxes, spheres and meshes, layer masks, and the switches that take
// a collider out (disabled, inactive object); mesh hits report uv and triangle; the tree agrees
// with a plain search over every triangle.
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TriangleTree.h"
#include "engine/render/MeshFilter.h"

using namespace engine;

namespace {

MeshPtr Quad(float z) {
    auto m = std::make_shared<Mesh>();
    m->positions = {{-1, -1, z}, {-1, 1, z}, {1, 1, z}, {1, -1, z}};
    m->uvs = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    m->indices = {0, 1, 2, 0, 2, 3};
    return m;
}

// A wavy n x n grid in x-y at about z = 0: 2 n^2 triangles.
MeshPtr Grid(int n) {
    auto m = std::make_shared<Mesh>();
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            float fx = x / float(n) * 2 - 1, fy = y / float(n) * 2 - 1;
            m->positions.push_back({fx, fy, 0.2f * std::sin(fx * 7) * std::cos(fy * 5)});
            m->uvs.push_back({x / float(n), 1 - y / float(n)});
        }
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint32_t i = y * (n + 1) + x;
            m->indices.insert(m->indices.end(), {i, i + n + 1, i + n + 2, i, i + n + 2, i + 1});
        }
    return m;
}

struct RaycastTest : ::testing::Test {
    Engine engine;
    SphereCollider* sphere = nullptr;
    BoxCollider* box = nullptr;
    MeshCollider* mesh = nullptr;
    const Ray forward{{0, 0, 0}, {0, 0, 1}};

    void SetUp() override {
        sphere = GameObject::Create("Sphere")->AddComponent<SphereCollider>();
        sphere->transform()->SetPosition({0, 0, 5});
        sphere->gameObject()->layer = 3;
        box = GameObject::Create("Box")->AddComponent<BoxCollider>();
        box->transform()->SetPosition({0, 0, 10});
        box->gameObject()->layer = 1;
        GameObject* grave = GameObject::Create("Grave");
        grave->AddComponent<MeshFilter>()->SetMesh(Quad(20));
        mesh = grave->AddComponent<MeshCollider>();
    }
};

}  // namespace

TEST_F(RaycastTest, NearestHitHonoursMaskAndSwitches) {
    struct Case {
        const char* what;
        int mask;
        bool sphereOn, boxActive;
        float maxDistance;
        const char* expected;  // name of the object hit, or "" for none
        float distance;
    };
    const Case cases[] = {
        {"all layers: the sphere is nearest", ~0, true, true, INFINITY, "Sphere", 4.5f},
        {"sphere's layer masked out", ~(1 << 3), true, true, INFINITY, "Box", 9.5f},
        {"sphere disabled", ~0, false, true, INFINITY, "Box", 9.5f},
        {"box's object inactive too", ~0, false, false, INFINITY, "Grave", 20.0f},
        {"only the box's layer, box inactive", 1 << 1, false, false, INFINITY, "", 0},
        {"too short to reach", ~0, true, true, 4.0f, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sphere->enabled = c.sphereOn;
        box->gameObject()->SetActive(c.boxActive);
        RaycastHit hit;
        bool any = Physics::Raycast(forward, hit, c.maxDistance, c.mask);
        EXPECT_EQ(any, std::string(c.expected) != "");
        if (!any) continue;
        EXPECT_EQ(hit.transform()->gameObject()->name, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    }
}

TEST_F(RaycastTest, MeshHitGivesUvTriangleAndFollowsMeshSwap) {
    sphere->enabled = false;
    box->enabled = false;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0.5f, 0.8f, 0}, {0, 0, 1}}, hit));
    // uv runs (0,0) at the top-left corner (-1, 1) to (1,1) at (1, -1).
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-5f);
    EXPECT_NEAR(hit.textureCoord.y, 0.1f, 1e-5f);
    EXPECT_EQ(hit.triangleIndex, 0);
    ASSERT_TRUE(Physics::Raycast({{0.5f, -0.5f, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.triangleIndex, 1);

    // Swapping the holder's mesh moves what the ray hits; an object move is seen as well.
    mesh->GetComponent<MeshFilter>()->SetMesh(Quad(30));
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_NEAR(hit.distance, 30.0f, 1e-4f);
    mesh->transform()->SetPosition({0, 0, -5});
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_NEAR(hit.distance, 25.0f, 1e-4f);
    // The back of the quad counts too, with the normal turned to the ray.
    ASSERT_TRUE(Physics::Raycast({{0, 0, 40}, {0, 0, -1}}, hit));
    EXPECT_NEAR(hit.normal.z, 1.0f, 1e-5f);
}

TEST_F(RaycastTest, TurnedScaledShapesAndRaysFromInside) {
    mesh->enabled = false;
    sphere->enabled = false;
    box->transform()->SetEulerAngles({0, 45, 0});
    box->transform()->localScale = {2, 2, 2};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0.1f, 0, 0}, {0, 0, 1}}, hit));
    // A 2-unit cube turned 45 deg about y shows an edge sqrt(2) in front of its centre; 0.1 to the
    // side of it the face has fallen back by 0.1.
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(2.0f) + 0.1f, 1e-4f);
    EXPECT_NEAR(std::abs(hit.normal.x), std::sqrt(0.5f), 1e-3f);
    EXPECT_FALSE(Physics::Raycast({{0, 0, 10}, {0, 0, 1}}, hit));  // from inside the box

    box->enabled = false;
    sphere->enabled = true;
    sphere->transform()->localScale = {1, 3, 1};  // the largest axis sets the radius
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({{0, 0, 5}, {0, 1, 0}}, hit));  // from inside the sphere
}

TEST_F(RaycastTest, DestroyedCollidersDropOut) {
    GameObject::Destroy(sphere->gameObject());
    engine.Step(1.0 / 60.0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_EQ(hit.transform()->gameObject()->name, "Box");
}

TEST(TriangleTreeTest, AgreesWithSearchOverEveryTriangle) {
    MeshPtr grid = Grid(50);  // 5000 triangles
    TriangleTree tree(*grid);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-0.9f, 0.9f), tilt(-0.25f, 0.25f);
    int hits = 0;
    for (int i = 0; i < 200; ++i) {
        glm::vec3 origin(across(rng), across(rng), -3.0f);
        glm::vec3 dir = glm::normalize(glm::vec3(tilt(rng), tilt(rng), 1.0f));
        if (i % 10 == 0) {
            // Straight down the axis through a grid line: node faces lie exactly on the ray.
            origin = {0.0f, (i / 10) * 0.04f - 0.4f, -3.0f};
            dir = {0, 0, 1};
        }
        // The plain answer: every triangle, nearest positive hit.
        float best = INFINITY;
        int bestTri = -1;
        for (size_t t = 0; t < grid->triangleCount(); ++t) {
            glm::vec3 a = grid->positions[grid->indices[t * 3]], b = grid->positions[grid->indices[t * 3 + 1]],
                      c = grid->positions[grid->indices[t * 3 + 2]];
            glm::vec3 e1 = b - a, e2 = c - a, p = glm::cross(dir, e2);
            float det = glm::dot(e1, p);
            if (std::abs(det) < 1e-12f) continue;
            glm::vec3 s = origin - a, q = glm::cross(s, e1);
            float u = glm::dot(s, p) / det, v = glm::dot(dir, q) / det, tt = glm::dot(e2, q) / det;
            if (u < 0 || v < 0 || u + v > 1 || tt <= 0 || tt >= best) continue;
            best = tt;
            bestTri = static_cast<int>(t);
        }
        TriangleTree::Hit h;
        bool found = tree.Raycast(*grid, origin, dir, INFINITY, h);
        ASSERT_EQ(found, bestTri >= 0) << "ray " << i;
        if (!found) continue;
        ++hits;
        EXPECT_NEAR(h.t, best, 1e-4f) << "ray " << i;
    }
    EXPECT_GT(hits, 120);  // most rays cross the grid, so the comparison means something
}

TEST(RigidbodyTest, GravityOnlyWhenSwitchedOnAndNotKinematic) {
    Engine engine;
    auto make = [](const char* name, bool gravity, bool kinematic) {
        auto* body = GameObject::Create(name)->AddComponent<Rigidbody>();
        body->useGravity = gravity;
        body->isKinematic = kinematic;
        return body;
    };
    Rigidbody* falling = make("falling", true, false);
    Rigidbody* resting = make("resting", false, false);
    Rigidbody* held = make("held", true, true);
    for (int i = 0; i < 60; ++i) engine.Step(1.0 / 60.0);
    EXPECT_NEAR(falling->velocity.y, -9.81f, 1e-3f);
    // Semi-implicit steps: sum of k/60 * 9.81/60 for k = 1..60 = 4.987.
    EXPECT_NEAR(falling->transform()->position().y, -4.987f, 1e-2f);
    EXPECT_EQ(resting->transform()->position(), glm::vec3(0));
    EXPECT_EQ(held->transform()->position(), glm::vec3(0));
    resting->useGravity = true;  // the tool knocks it loose
    engine.Step(1.0 / 60.0);
    EXPECT_LT(resting->transform()->position().y, 0.0f);
}
