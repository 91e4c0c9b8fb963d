/*
 * Collects the particle effects of the current engine and draws them as one render layer. Get
 * creates the service on first use and hooks it into the render system at that moment, so the
 * layer is added once per service.
 */
#include "engine/fx/ParticleLayer.h"
#include "engine/core/GameObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ParticleLayer& ParticleLayer::Get() {
    Engine& engine = Engine::Current();
    if (auto* s = engine.Service<ParticleLayer>()) return *s;
    auto* s = engine.AddService(std::make_unique<ParticleLayer>());
    RenderSystem::Get().AddLayer(kLayerOrder, [s](DrawList& out) { s->Draw(out); });
    return *s;
}

void ParticleLayer::Register(const std::shared_ptr<ParticleSystem>& system) { systems.push_back(system); }

void ParticleLayer::Draw(DrawList& out) {
    // Handles are weak, so the list keeps no effect alive. This sweep must come before the loop
    // below, which uses each locked handle without a null check.
    std::erase_if(systems, [](const std::weak_ptr<ParticleSystem>& w) {
        auto s = w.lock();
        return !s || s->IsDestroyed();
    });
    Camera* camera = Camera::main();
    if (!camera) return;
    for (auto& w : systems) {
        auto s = w.lock();
        if (s->particleCount() > 0 && s->gameObject()->activeInHierarchy()) s->Draw(out, *camera);
    }
}

}  // namespace engine
