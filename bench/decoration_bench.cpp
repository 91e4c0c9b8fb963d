// A frame of a decoration step at the game's lowered resolution: twelve flowers and candles stand
// in front of the grave while the finger drags one of them (the collider ray, the point under the
// finger in the drag plane, the sprite pass and the whole draw list with the grave).
#include <benchmark/benchmark.h>
#include <memory>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/paint/AtlasBox.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/cleaning/CandleFlicker.h"
#include "game/cleaning/DeleteItem.h"
#include "game/cleaning/DragDropCandle.h"
#include "game/cleaning/DragDropFlower.h"

using namespace engine;

namespace {

template <class Drag>
GameObject* Decoration(const SpritePtr& picture, const SpritePtr& close, glm::vec3 at, bool flame) {
    GameObject* go = GameObject::Create("decoration");
    go->transform()->localScale = glm::vec3(0.42f / 2.56f);
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = picture;
    go->AddComponent<BoxCollider>()->size = {2.0f, 2.56f, 0.1f};
    auto* drag = go->AddComponent<Drag>();
    drag->dragArea = {{-0.62f, 1.78f}, {0.62f, 2.95f}};
    GameObject* closeGo = GameObject::Create("closeGo", go->transform());
    closeGo->transform()->localPosition = {0.9f, 1.0f, -0.3f};
    closeGo->AddComponent<SpriteRenderer>()->sprite = close;
    closeGo->AddComponent<BoxCollider>();
    closeGo->AddComponent<DeleteItem>()->itemGo = go;
    drag->closeGo = closeGo;
    if (flame) {
        GameObject* f = GameObject::Create("flame", go->transform());
        auto* glow = f->AddComponent<SpriteRenderer>();
        glow->sprite = close;
        auto* flicker = f->AddComponent<CandleFlicker>();
        flicker->glow = glow;
        flicker->candle = sprite;
    }
    go->transform()->SetPosition(at);
    return go;
}

void BM_DecorationStepFrameWhileDragging(benchmark::State& state) {
    Engine engine;
    engine.screen.SetResolution(600, 1067, true, 30);
    EventSystem::Get();
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform()->SetPosition({0.0f, 2.95f, -0.9f});
    camGo->transform()->SetEulerAngles({8.5f, 0.0f, 0.0f});
    Camera* camera = camGo->AddComponent<Camera>();
    GameObject* grave = GameObject::Create("graveClean");
    grave->transform()->SetPosition({0.0f, 1.6f, 3.0f});
    grave->AddComponent<MeshFilter>()->SetMesh(MakeAtlasBox({1.5f, 1.6f, 0.5f}, 6));
    grave->AddComponent<MeshRenderer>()->texture = std::make_shared<Texture>(1024, 1024, Rgba{150, 140, 130, 255});
    grave->AddComponent<MeshCollider>();

    auto picture = Sprite::Create(std::make_shared<Texture>(256, 256, Rgba{200, 60, 60, 255}));
    auto close = Sprite::Create(std::make_shared<Texture>(128, 128, Rgba{220, 40, 40, 255}));
    GameObject* dragged = nullptr;
    for (int i = 0; i < 12; ++i) {
        // Two rows along the foot of the stone; the one to drag stands nearest the player.
        const glm::vec3 at{-0.55f + 0.2f * static_cast<float>(i % 6), i < 6 ? 1.85f : 2.3f, i == 6 ? 2.5f : 2.62f};
        GameObject* go = i % 2 ? Decoration<DragDropCandle>(picture, close, at, true)
                               : Decoration<DragDropFlower>(picture, close, at, false);
        if (i == 6) dragged = go;
    }
    engine.Step(1.0 / 60.0);
    const glm::vec2 start(camera->WorldToScreenPoint(dragged->transform()->position()));
    engine.input.PushDown(0, start);
    engine.Step(1.0 / 60.0);

    DrawList list;
    int i = 0;
    for (auto _ : state) {
        // The finger wanders over the stone's front, a little further each frame.
        const float t = static_cast<float>(i++ % 120) / 120.0f;
        engine.input.PushMove(0, start + glm::vec2(120.0f * t - 60.0f, -80.0f * t));
        engine.Step(1.0 / 60.0);
        RenderSystem::Get().Build(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["sprites"] = static_cast<double>(RenderSystem::Get().stats().sprites);
    // Where the dragged one ended, against its start at x = -0.55: proof that the finger moved it.
    state.counters["draggedX"] = dragged->transform()->position().x;
}
BENCHMARK(BM_DecorationStepFrameWhileDragging)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
