// The engine service that knows every collider, so ray casts need not walk the scene graph.
// Engine physics layer. Colliders register themselves when attached; destroyed ones drop out.
#pragma once
#include <memory>
#include <vector>
#include "engine/core/Engine.h"

namespace engine {

class Collider;

class PhysicsWorld : public Engine::ServiceBase {
public:
    // The current engine's world, created on first use.
    static PhysicsWorld& Get();

    void Register(const std::shared_ptr<Collider>& collider);
    // Calls visit for every live collider in attach order.
    template <class F>
    void ForEach(F&& visit) {
        bool sawDead = false;
        for (auto& weak : colliders) {
            auto c = weak.lock();
            if (!c) {
                sawDead = true;
                continue;
            }
            visit(*c);
        }
        if (sawDead) Compact();
    }
    size_t size() const { return colliders.size(); }

private:
    void Compact();
    std::vector<std::weak_ptr<Collider>> colliders;
};

}  // namespace engine
