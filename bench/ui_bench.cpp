// The cost of one interface frame: a full screen of about 200 elements (a list of level
// buttons with labels, icons and progress bars inside a scroll view, a header, a popup) through
// the engine's frame (behaviour updates, scroll view, button tints), layout and the draw list.
// Text textures come from a stand-in renderer, so glyph drawing is not measured (labels keep
// their textures between frames anyway). Budget: 1 ms a frame.
#include <benchmark/benchmark.h>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ObjLoader.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

struct FixedTextRenderer : TextRenderer {
    TexturePtr Render(const std::string&, int pixelSize, const std::string& utf8, int) override {
        return std::make_shared<Texture>(std::max(1, static_cast<int>(utf8.size()) * pixelSize / 2), pixelSize);
    }
};

RectTransform* Place(GameObject* go, glm::vec2 pos, glm::vec2 size) {
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) rt = go->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

Image* AddImage(const std::string& name, Transform* parent, glm::vec2 pos, glm::vec2 size, const SpritePtr& sprite) {
    GameObject* go = GameObject::Create(name, parent);
    auto* img = go->AddComponent<Image>();
    img->sprite = sprite;
    Place(go, pos, size);
    return img;
}

Text* AddText(const std::string& name, Transform* parent, glm::vec2 pos, const std::string& s) {
    GameObject* go = GameObject::Create(name, parent);
    auto* t = go->AddComponent<Text>();
    t->text = s;
    t->alignment = TextAnchor::MiddleCenter;
    Place(go, pos, {300, 80});
    return t;
}

// Returns the element count.
int BuildScreen(Canvas* canvas, const SpritePtr& sprite) {
    int elements = 0;
    Transform* root = canvas->transform();
    auto* bg = AddImage("bg", root, {0, 0}, {0, 0}, sprite);
    bg->rectTransform()->StretchToParent();
    ++elements;
    AddText("title", root, {0, 850}, "Select Level");
    AddImage("karmaIcon", root, {-400, 850}, {80, 80}, sprite);
    AddText("karmaPtsText", root, {-250, 850}, "12345");
    elements += 3;

    auto* view = AddImage("view", root, {0, -100}, {1000, 1500}, sprite);
    view->gameObject()->AddComponent<RectMask2D>();
    auto* sr = view->gameObject()->AddComponent<ScrollRect>();
    sr->horizontal = false;
    GameObject* content = GameObject::Create("content", view->transform());
    sr->content = Place(content, {0, 0}, {1000, 3000});
    elements += 2;
    // 30 rows of: button background, label, lock icon, fill bar and its back, count text.
    for (int i = 0; i < 30; ++i) {
        float y = 1400.0f - static_cast<float>(i) * 100.0f;
        auto* btn = AddImage("levelBtn" + std::to_string(i), content->transform(), {0, y}, {900, 90}, sprite);
        btn->gameObject()->AddComponent<Button>();
        AddText("levelText", btn->transform(), {-300, 0}, "Level " + std::to_string(i + 1));
        AddImage("lockedGo", btn->transform(), {350, 0}, {60, 60}, sprite);
        AddImage("barBack", btn->transform(), {0, 0}, {300, 20}, sprite);
        auto* fill = AddImage("fillImg", btn->transform(), {0, 0}, {300, 20}, sprite);
        fill->type = Image::Type::Filled;
        fill->fillMethod = Image::FillMethod::Horizontal;
        fill->SetFillAmount(static_cast<float>(i % 10) / 10.0f);
        AddText("videoCountText", btn->transform(), {200, 0}, "0/ 2");
        elements += 6;
    }
    // A popup with a radial timer over everything.
    auto* popup = AddImage("msgPopup", root, {0, 0}, {800, 400}, sprite);
    AddText("msgText", popup->transform(), {0, 50}, "Not Enough Karma");
    auto* timer = AddImage("timer", popup->transform(), {0, -100}, {100, 100}, sprite);
    timer->type = Image::Type::Filled;
    timer->SetFillAmount(0.7f);
    elements += 3;
    return elements;
}

void BM_InterfaceFrame(benchmark::State& bench) {
    Engine engine;
    engine.AddService(std::make_unique<FixedTextRenderer>());
    auto tex = std::make_shared<Texture>(64, 64);
    auto sprite = Sprite::Create(tex);
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    const int elements = BuildScreen(canvas, sprite);
    DrawList list;
    engine.Step(1.0 / 60.0);
    CanvasSystem::Get().Draw(list);  // first frame renders the label textures
    for (auto _ : bench) {
        engine.Step(1.0 / 60.0);
        list.Clear();
        CanvasSystem::Get().Draw(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    bench.counters["elements"] = elements;
    bench.counters["triangles"] = static_cast<double>(list.triangleCount());
}
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMicrosecond);

// The same screen over the game's grave model: one whole frame as the window builds it (the
// engine's step, the 3D pass and the interface, into one draw list).
void BM_InterfaceFrameOverGrave(benchmark::State& bench) {
    Engine engine;
    engine.AddService(std::make_unique<FixedTextRenderer>());
    std::string error;
    MeshPtr mesh = LoadObj(GC_CONTENT_DIR "/models/grave.obj", error);
    if (!mesh) {
        bench.SkipWithError(error.c_str());
        return;
    }
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform()->localPosition = {0.0f, 2.95f, -0.9f};
    cam->transform()->SetLocalEulerAngles({8.5f, 0.0f, 0.0f});
    GameObject* grave = GameObject::Create("graveDirty");
    grave->transform()->localPosition = {0.0f, 1.6f, 3.0f};
    grave->AddComponent<MeshFilter>()->SetMesh(mesh);
    grave->AddComponent<MeshRenderer>()->texture = std::make_shared<Texture>(1024, 1024);
    auto tex = std::make_shared<Texture>(64, 64);
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    const int elements = BuildScreen(canvas, Sprite::Create(tex));
    engine.Step(1.0 / 60.0);
    RenderSystem::Get().BuildFrame();
    for (auto _ : bench) {
        engine.Step(1.0 / 60.0);
        benchmark::DoNotOptimize(RenderSystem::Get().BuildFrame().vertices.data());
    }
    bench.counters["elements"] = elements;
    bench.counters["triangles"] = static_cast<double>(RenderSystem::Get().lastFrame().triangleCount());
}
BENCHMARK(BM_InterfaceFrameOverGrave)->Unit(benchmark::kMicrosecond);

}  // namespace
