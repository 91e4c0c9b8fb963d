// The 3D pass and frame order of the RenderSystem: what reaches the draw list, in which order,
// with which colour, and what is left out (back faces, inactive or disabled renderers).
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// A 2x2 quad in the x-y plane facing -z (towards a camera at the origin looking +z).
MeshPtr FacingQuad() {
    auto m = std::make_shared<Mesh>();
    m->positions = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    m->uvs = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    m->indices = {0, 1, 2, 0, 2, 3};
    return m;
}

struct RenderTest : ::testing::Test {
    Engine engine;
    Camera* camera = nullptr;
    DrawList list;
    void SetUp() override {
        engine.screen.SetResolution(100, 200, true, 0);
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        camera->baseAspect = 0.0f;  // the plain vertical angle, so the numbers work out by hand
    }
    MeshRenderer* AddQuad(const std::string& name, glm::vec3 at, MeshPtr mesh = FacingQuad()) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
        auto* r = go->AddComponent<MeshRenderer>();
        r->texture = std::make_shared<Texture>(2, 2);
        r->texture->name = name;
        r->lit = false;
        return r;
    }
    std::vector<std::string> CommandTextures() const {
        std::vector<std::string> names;
        for (auto& c : list.commands) names.push_back(c.texture ? c.texture->name : "-");
        return names;
    }
};

}  // namespace

TEST_F(RenderTest, BackgroundThenMeshProjectedToPixels) {
    camera->backgroundColor = {0, 0, 1, 1};
    AddQuad("grave", {0, 0, 5})->color = {1, 0.5f, 0, 1};
    RenderSystem::Get().Build(list);
    EXPECT_EQ(CommandTextures(), (std::vector<std::string>{"-", "grave"}));
    EXPECT_EQ(list.vertices[0].color, glm::vec4(0, 0, 1, 1));
    ASSERT_EQ(list.triangleCount(), 4u);
    // Corner (1, 1, 5): x = 50 + 1/5 / (0.57735 * 0.5) * 50 = 84.64, y = 100 - 1/5 / 0.57735 * 100 = 65.36.
    bool found = false;
    for (auto& v : list.vertices)
        if (std::abs(v.position.x - 84.64f) < 0.05f && std::abs(v.position.y - 65.36f) < 0.05f) {
            found = true;
            EXPECT_EQ(v.uv, glm::vec2(1, 0));
            EXPECT_EQ(v.color, glm::vec4(1, 0.5f, 0, 1));
        }
    EXPECT_TRUE(found);
}

TEST_F(RenderTest, BackFacesAreCulledUnlessAsked) {
    MeshPtr away = FacingQuad();
    away->indices = {0, 2, 1, 0, 3, 2};
    MeshRenderer* r = AddQuad("back", {0, 0, 5}, away);
    RenderSystem::Get().Build(list);
    EXPECT_EQ(RenderSystem::Get().stats().meshTriangles, 0u);
    EXPECT_EQ(RenderSystem::Get().stats().culledTriangles, 2u);
    r->cullBackFaces = false;
    RenderSystem::Get().Build(list);
    EXPECT_EQ(RenderSystem::Get().stats().meshTriangles, 2u);
}

TEST_F(RenderTest, FarTrianglesFirstAndOverlaysAfterTheirRun) {
    AddQuad("near", {0, 0, 5});
    MeshRenderer* far = AddQuad("far", {0.5f, 0, 9});
    far->overlays.push_back(std::make_shared<Texture>(1, 1));
    far->overlays.back()->name = "farMask";
    RenderSystem::Get().Build(list);
    EXPECT_EQ(CommandTextures(), (std::vector<std::string>{"-", "far", "farMask", "near"}));
}

TEST_F(RenderTest, HiddenRenderersDrawNothing) {
    MeshRenderer* a = AddQuad("a", {0, 0, 5});
    MeshRenderer* b = AddQuad("b", {0, 0, 6});
    MeshRenderer* c = AddQuad("c", {0, 0, 7});
    AddQuad("behind", {0, 0, -5});
    a->enabled = false;
    b->gameObject()->SetActive(false);
    c->GetComponent<MeshFilter>()->SetMesh(nullptr);
    RenderSystem::Get().Build(list);
    EXPECT_EQ(CommandTextures(), (std::vector<std::string>{"-"}));
}

TEST_F(RenderTest, TrianglesAcrossNearPlaneAreClipped) {
    // Floor triangles below the camera reaching from behind it to ahead of it.
    auto oneAhead = std::make_shared<Mesh>();
    oneAhead->positions = {{-1, -1, -2}, {0, -1, 4}, {1, -1, -2}};
    oneAhead->indices = {0, 1, 2};
    auto twoAhead = std::make_shared<Mesh>();
    twoAhead->positions = {{-1, -1, 4}, {1, -1, 4}, {0, -1, -2}};
    twoAhead->indices = {0, 1, 2};
    struct Case {
        MeshPtr mesh;
        size_t triangles;  // what is left in front of the near plane: a triangle, or a quad as two
    };
    for (const Case& c : {Case{oneAhead, 1}, Case{twoAhead, 2}}) {
        AddQuad("floor", {0, 0, 0}, c.mesh)->cullBackFaces = false;
        RenderSystem::Get().Build(list);
        EXPECT_EQ(RenderSystem::Get().stats().meshTriangles, c.triangles);
        for (size_t i = 4; i < list.vertices.size(); ++i) {
            EXPECT_TRUE(std::isfinite(list.vertices[i].position.x));
            EXPECT_GT(list.vertices[i].position.y, 100.0f);  // below the horizon
        }
        GameObject::Find("floor")->SetActive(false);
    }
}

TEST_F(RenderTest, LightingDarkensSurfacesTurnedAway) {
    RenderSystem& rs = RenderSystem::Get();
    rs.lightDirection = {0, 0, 1};  // shining away from the camera, onto the quad's front
    rs.ambientColor = glm::vec3(0.25f);
    rs.lightColor = glm::vec3(0.5f);
    MeshRenderer* r = AddQuad("lit", {0, 0, 5});
    r->lit = true;
    rs.Build(list);
    EXPECT_NEAR(list.vertices.back().color.r, 0.75f, 1e-4f);  // flat normal (0,0,-1) faces the light
    rs.lightDirection = {0, 0, -1};
    rs.Build(list);
    EXPECT_NEAR(list.vertices.back().color.r, 0.25f, 1e-4f);  // ambient only
}

TEST_F(RenderTest, SpritesAfterMeshesByOrderThenDepthAndLayersAroundThem) {
    std::vector<std::string> calls;
    RenderSystem& rs = RenderSystem::Get();
    rs.AddLayer(100, [&](DrawList&) { calls.push_back("ui"); });
    int removed = rs.AddLayer(5, [&](DrawList&) { calls.push_back("removed"); });
    rs.AddLayer(-1, [&](DrawList& out) {
        calls.push_back("backdrop");
        EXPECT_EQ(out.commands.size(), 1u);  // after the background, before the meshes
    });
    rs.AddLayer(5, [&](DrawList&) { calls.push_back("fx"); });
    rs.RemoveLayer(removed);

    auto sprite = [&](const std::string& name, float z, int order) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({0, 0, z});
        auto* s = go->AddComponent<SpriteRenderer>();
        auto tex = std::make_shared<Texture>(100, 50);
        tex->name = name;
        s->sprite = Sprite::Create(tex);
        s->sortingOrder = order;
        return s;
    };
    sprite("frontLow", 3, 0);
    sprite("backLow", 8, 0);
    SpriteRenderer* top = sprite("top", 2, 1);
    top->flipX = true;
    AddQuad("grave", {0, 0, 10});
    rs.Build(list);
    EXPECT_EQ(calls, (std::vector<std::string>{"backdrop", "fx", "ui"}));
    EXPECT_EQ(CommandTextures(), (std::vector<std::string>{"-", "grave", "backLow", "frontLow", "top"}));
    // A 100x50 texel sprite at 100 px/unit is 1 x 0.5 units; flipped, its left edge shows u = 1.
    const DrawVertex& topLeft = list.vertices[list.vertices.size() - 4];
    EXPECT_EQ(topLeft.uv, glm::vec2(1, 0));
    EXPECT_LT(topLeft.position.x, 50.0f);
    EXPECT_LT(topLeft.position.y, 100.0f);
}

namespace {

// A scene of two quads, a camera and a light, as one step of the test below leaves it.
struct SceneState {
    glm::vec3 graveAt{0, 0, 5};
    glm::vec4 graveColour{1.0f};
    bool swapped = false;  // the holder shows its second mesh
    bool vaseShown = true;
    bool graveLit = true;
    glm::vec3 cameraAt{0.0f};
    glm::vec3 light{0.3f, -1.0f, 0.6f};
};

// Lays a scene's objects as state says; the same objects each time.
struct StateScene {
    MeshPtr quad = FacingQuad();
    MeshPtr tilted = FacingQuad();
    Camera* camera = nullptr;
    MeshRenderer* grave = nullptr;
    MeshRenderer* vase = nullptr;
    StateScene() {
        for (glm::vec3& p : tilted->positions) p.z += p.x * 0.5f;
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        GameObject* g = GameObject::Create("grave");
        g->AddComponent<MeshFilter>()->SetMesh(quad);
        grave = g->AddComponent<MeshRenderer>();
        grave->texture = std::make_shared<Texture>(2, 2);
        grave->texture->name = "grave";
        GameObject* v = GameObject::Create("vase");
        v->transform()->SetPosition({0.5f, 0.2f, 4.0f});
        v->transform()->localScale = glm::vec3(0.4f);
        v->AddComponent<MeshFilter>()->SetMesh(quad);
        vase = v->AddComponent<MeshRenderer>();
        vase->texture = std::make_shared<Texture>(2, 2);
        vase->texture->name = "vase";
    }
    void Set(const SceneState& s) {
        grave->transform()->SetPosition(s.graveAt);
        grave->color = s.graveColour;
        grave->lit = s.graveLit;
        grave->GetComponent<MeshFilter>()->SetMesh(s.swapped ? tilted : quad);
        vase->gameObject()->SetActive(s.vaseShown);
        camera->transform()->SetPosition(s.cameraAt);
        RenderSystem::Get().lightDirection = s.light;
    }
};

// The frame as a backend sees it: vertices, indices, and each command's texture by name.
struct Drawn {
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<std::string> commands;
    bool operator==(const Drawn& o) const {
        if (vertices.size() != o.vertices.size()) return false;
        for (size_t i = 0; i < vertices.size(); ++i)
            if (vertices[i].position != o.vertices[i].position || vertices[i].color != o.vertices[i].color ||
                vertices[i].uv != o.vertices[i].uv)
                return false;
        return indices == o.indices && commands == o.commands;
    }
};
Drawn Take(const DrawList& list) {
    Drawn d{list.vertices, list.indices, {}};
    for (const DrawCommand& c : list.commands)
        d.commands.push_back((c.texture ? c.texture->name : "-") + "@" + std::to_string(c.firstIndex) + "+" +
                             std::to_string(c.indexCount));
    return d;
}

}  // namespace

// Frame after frame the 3D pass is drawn again from what it kept while nothing moved; whatever
// moves or changes (the grave, its colour, light or mesh, the camera, the light, an object shown
// or hidden) draws exactly what a first frame of that scene draws.
TEST(RenderReuse, EveryFrameDrawsWhatAFreshBuildOfItsSceneDraws) {
    std::vector<SceneState> steps(12);
    steps[2].graveAt = steps[3].graveAt = {0.3f, 0, 5};
    for (size_t i = 4; i < steps.size(); ++i) steps[i].graveAt = steps[2].graveAt;
    steps[4].graveColour = {1, 0.5f, 0.5f, 1};
    steps[5].cameraAt = {0, 0.2f, 0};
    steps[6].light = {0, -1, 0};
    steps[7].swapped = true;
    steps[8].vaseShown = false;
    steps[9].graveLit = false;
    // steps 10 and 11: back to the start's look, twice
    steps[10].graveAt = steps[11].graveAt = steps[0].graveAt;

    Engine live;
    live.screen.SetResolution(100, 200, true, 0);
    StateScene scene;
    for (size_t i = 0; i < steps.size(); ++i) {
        live.MakeCurrent();
        scene.Set(steps[i]);
        const Drawn drawn = Take(RenderSystem::Get().BuildFrame());
        Drawn fresh;
        {
            Engine first;
            first.MakeCurrent();
            first.screen.SetResolution(100, 200, true, 0);
            StateScene same;
            same.Set(steps[i]);
            fresh = Take(RenderSystem::Get().BuildFrame());
        }
        EXPECT_TRUE(drawn == fresh) << "step " << i;
        EXPECT_GT(drawn.indices.size(), 6u) << "step " << i << " drew its meshes";
    }
}
