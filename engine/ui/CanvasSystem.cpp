/*
 * Keeps weak references to the registered canvases and turns them, at each query, into a sorted
 * list of live root canvases. Layout, drawing and hit tests all start from that list. The two
 * render layers split it by behindScene, and Raycast searches just the canvases that are not
 * behind the scene. Drawing lays each canvas out first, while Raycast relies on an earlier layout.
 */
#include "engine/ui/CanvasSystem.h"
#include <algorithm>
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"

namespace engine {

CanvasSystem& CanvasSystem::Get() {
    Engine& engine = Engine::Current();
    if (auto* s = engine.Service<CanvasSystem>()) return *s;
    auto* s = engine.AddService(std::make_unique<CanvasSystem>());
    // Both callbacks hold the raw pointer, so the service must live as long as the layers can be
    // drawn.
    s->layerId = RenderSystem::Get().AddLayer(kLayerOrder, [s](DrawList& out) { s->Draw(out); });
    s->backdropLayerId = RenderSystem::Get().AddLayer(kBackdropLayerOrder, [s](DrawList& out) { s->DrawBackdrops(out); });
    return *s;
}

void CanvasSystem::Register(const std::shared_ptr<Canvas>& canvas) { canvases.push_back(canvas); }

std::vector<Canvas*> CanvasSystem::RootCanvases() {
    std::vector<Canvas*> roots;
    // Dropping dead entries first means every lock() in the loop below gives an object.
    std::erase_if(canvases, [](const std::weak_ptr<Canvas>& w) {
        auto c = w.lock();
        return !c || c->IsDestroyed();
    });
    for (auto& w : canvases) {
        auto c = w.lock();
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c.get());
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

std::vector<Canvas*> CanvasSystem::RootCanvases(bool behindScene) {
    auto roots = RootCanvases();
    std::erase_if(roots, [behindScene](const Canvas* c) { return c->behindScene != behindScene; });
    return roots;
}

void CanvasSystem::LayoutAll() {
    for (Canvas* c : RootCanvases()) c->Layout();
}

void CanvasSystem::Draw(DrawList& out) {
    for (Canvas* c : RootCanvases(false)) {
        c->Layout();
        c->Draw(out);
    }
}

void CanvasSystem::DrawBackdrops(DrawList& out) {
    for (Canvas* c : RootCanvases(true)) {
        c->Layout();
        c->Draw(out);
    }
}

Graphic* CanvasSystem::Raycast(glm::vec2 screenPx) {
    auto roots = RootCanvases(false);
    // Backwards, because the canvas drawn last lies on top.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (Graphic* g = (*it)->Raycast(screenPx)) return g;
    return nullptr;
}

}  // namespace engine
