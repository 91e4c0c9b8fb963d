// The engine service that draws every particle effect into the frame, between the scene's
// sprites and the interface (RenderSystem layer order 10), seen by the main camera. Engine fx
// layer. Effects register themselves when attached; destroyed ones drop out.
#pragma once
#include <memory>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"

namespace engine {

class ParticleSystem;

class ParticleLayer : public Engine::ServiceBase {
public:
    static constexpr int kLayerOrder = 10;
    static ParticleLayer& Get();
    void Register(const std::shared_ptr<ParticleSystem>& system);
    void Draw(DrawList& out);
    // A different, repeatable seed for each effect, in the order effects are made.
    uint32_t NextSeed() { return 0x9E3779B9u ^ (++seeds * 2654435761u); }

private:
    uint32_t seeds = 0;
    std::vector<std::weak_ptr<ParticleSystem>> systems;
};

}  // namespace engine
