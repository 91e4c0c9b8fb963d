// Frame costs of the render path at the game's lowered resolution (1080x1920 / 1.8 = 600x1067):
// the software backend rasterising a grave and an interface of ~200 quads, the RenderSystem
// turning a ~5k-triangle grave into a draw list, and one tool ray cast onto that grave; and
// reading the headstone models from their OBJ files, as every level load does once.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/paint/PositionMap.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Backend.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ObjLoader.h"
#include "engine/render/RenderSystem.h"
#include "game/cleaning/CleaningRig.h"
#include "game/state/ContentFiles.h"

using namespace engine;

namespace {

// A headstone-sized box with every face cut into an n x n grid: 12 n^2 triangles (n = 20: 4800).
MeshPtr GraveMesh(int n) {
    auto m = std::make_shared<Mesh>();
    const glm::vec3 half(1.0f, 1.5f, 0.25f);
    const glm::vec3 axes[6][3] = {  // normal, u axis, v axis
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    for (int f = 0; f < 6; ++f) {
        const glm::vec3 nrm = axes[f][0], u = axes[f][1], v = axes[f][2];
        const auto base = static_cast<uint32_t>(m->positions.size());
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                float s = i / float(n) * 2 - 1, t = j / float(n) * 2 - 1;
                m->positions.push_back((nrm + u * s + v * t) * half);
                m->normals.push_back(nrm);
                m->uvs.push_back({(f % 3 + (s + 1) / 2) / 3.0f, (f / 3 + (1 - t) / 2) / 2.0f});
            }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                uint32_t a = base + j * (n + 1) + i;
                // Wound so cross(b - a, c - a) points along the face normal (outwards).
                m->indices.insert(m->indices.end(), {a, a + n + 1, a + n + 2, a, a + n + 2, a + 1});
            }
    }
    m->RecalculateBounds();
    return m;
}

struct Scene {
    Engine engine;
    Camera* camera = nullptr;
    GameObject* grave = nullptr;
    std::vector<TexturePtr> icons;

    Scene() {
        engine.screen.SetResolution(600, 1067, true, 30);
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        camGo->transform()->SetPosition({0, 4, -4});
        camGo->transform()->SetEulerAngles({40, 0, 0});
        camera = camGo->AddComponent<Camera>();
        grave = GameObject::Create("Grave");
        grave->transform()->SetPosition({0, 1.5f, 2});
        grave->transform()->SetEulerAngles({0, 20, 0});
        grave->AddComponent<MeshFilter>()->SetMesh(GraveMesh(20));
        auto* r = grave->AddComponent<MeshRenderer>();
        r->texture = std::make_shared<Texture>(1024, 1024, Rgba{150, 140, 130, 255});
        grave->AddComponent<MeshCollider>();
        for (int i = 0; i < 8; ++i) icons.push_back(std::make_shared<Texture>(64, 64, Rgba{200, 180, uint8_t(i * 30), 255}));
    }

    // ~200 interface quads: buttons, icons and panels, in a handful of textures.
    void AddInterface(DrawList& out) const {
        for (int i = 0; i < 200; ++i) {
            float x = static_cast<float>((i * 37) % 540), y = static_cast<float>((i * 53) % 1000);
            const Texture* t = (i % 3 == 0) ? nullptr : icons[i % icons.size()].get();
            out.AddQuad(t, {x, y}, {x + 60, y + 40}, {1, 1, 1, i % 3 == 0 ? 0.6f : 1.0f});
        }
    }
};

void BM_HeadlessRasterGraveAndInterface(benchmark::State& state) {
    Scene scene;
    auto backend = MakeHeadlessBackend();
    std::string error;
    if (!backend->Init(scene.engine, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    RenderSystem::Get().AddLayer(100, [&](DrawList& out) { scene.AddInterface(out); });
    const DrawList& frame = RenderSystem::Get().BuildFrame();
    for (auto _ : state) backend->Present(frame);
    state.counters["triangles"] = static_cast<double>(frame.triangleCount());
    state.counters["drawCalls/frame"] = static_cast<double>(backend->stats().drawCalls) / backend->stats().frames;
}
BENCHMARK(BM_HeadlessRasterGraveAndInterface)->Unit(benchmark::kMillisecond);

// The grave's draw list: at rest (Arg 0: the sorted triangles of the frame before are drawn
// again, as while a finger washes) and turning a little every frame (Arg 1: projected, lit,
// culled and sorted afresh each time).
void BM_RenderSystemBuildGrave(benchmark::State& state) {
    Scene scene;
    DrawList list;
    const bool turning = state.range(0) != 0;
    float angle = 20.0f;
    for (auto _ : state) {
        if (turning) scene.grave->transform()->SetEulerAngles({0, angle += 0.01f, 0});
        RenderSystem::Get().Build(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["drawnTriangles"] = static_cast<double>(RenderSystem::Get().stats().meshTriangles);
}
BENCHMARK(BM_RenderSystemBuildGrave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ToolRayOntoGrave(benchmark::State& state) {
    Scene scene;
    RaycastHit hit;
    // A drag over the grave's front face, one ray per frame: screen points of a loop on the face
    // (it faces the camera, turned 20 degrees), so the rays go where the finger does.
    std::vector<glm::vec2> path;
    for (int k = 0; k < 256; ++k) {
        const float a = static_cast<float>(k) / 256.0f * 6.2831853f;
        const glm::vec3 local(0.8f * std::cos(a), 1.2f * std::sin(a), -0.25f);
        const glm::vec3 world = scene.grave->transform()->TransformPoint(local);
        path.push_back(glm::vec2(scene.camera->WorldToScreenPoint(world)));
    }
    Physics::Raycast(scene.camera->ScreenPointToRay(path[0]), hit);  // builds the tree once
    size_t i = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        const bool onGrave = Physics::Raycast(scene.camera->ScreenPointToRay(path[i++ % path.size()]), hit);
        hits += onGrave;
        benchmark::DoNotOptimize(onGrave);
    }
    state.counters["hitShare%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_ToolRayOntoGrave)->Unit(benchmark::kMicrosecond);

// Every headstone shape's model read once (a level load reads one of them).
void BM_ReadGraveModels(benchmark::State& state) {
    std::vector<std::string> paths;
    for (const std::string& shape : GraveShapes()) paths.push_back(ContentFile(GC_CONTENT_DIR, "models/graves/" + shape + ".obj"));
    size_t triangles = 0;
    for (auto _ : state) {
        triangles = 0;
        for (const std::string& path : paths) {
            std::string error;
            MeshPtr mesh = LoadObj(path, error);
            if (!mesh) {
                state.SkipWithError(error.c_str());
                return;
            }
            triangles += mesh->triangleCount();
        }
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["models"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_ReadGraveModels)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Mapping a grave model's 1024 x 1024 atlas (rasterising where each texel lies, the gutter and the
// grid), which every level load does for its grave.
void BM_BuildGravePositionMap(benchmark::State& state) {
    std::string error;
    MeshPtr mesh = LoadObj(ContentFile(GC_CONTENT_DIR, "models/graves/rounded.obj"), error);
    if (!mesh) {
        state.SkipWithError(error.c_str());
        return;
    }
    size_t covered = 0;
    for (auto _ : state) {
        PositionMap map(*mesh, 1024, 1024);
        covered = map.coveredCount();
        benchmark::DoNotOptimize(map.entries().data());
    }
    state.counters["coveredTexels"] = static_cast<double>(covered);
}
BENCHMARK(BM_BuildGravePositionMap)->Unit(benchmark::kMillisecond);

}  // namespace
