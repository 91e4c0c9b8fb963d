#include "engine/paint/PositionMapCache.h"
#include "engine/render/CacheFile.h"

namespace engine {

std::map<uint64_t, std::weak_ptr<const PositionMap>>& PositionMapCache::Live() {
    static std::map<uint64_t, std::weak_ptr<const PositionMap>> live;
    return live;
}

std::map<uint64_t, std::shared_future<PositionMapCache::Built>>& PositionMapCache::Building() {
    static std::map<uint64_t, std::shared_future<Built>> building;
    return building;
}

uint64_t PositionMapCache::KeyOf(const Mesh& mesh, int width, int height) {
    Fnv1a h;
    const uint32_t size[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    h.Add(size, sizeof size);
    h.AddVector(mesh.positions);
    h.AddVector(mesh.normals);
    h.AddVector(mesh.uvs);
    h.AddVector(mesh.indices);
    return h.h;
}

void PositionMapCache::Start(const MeshPtr& mesh, int width, int height) {
    if (!mesh) return;
    const uint64_t key = KeyOf(*mesh, width, height);
    if (Building().count(key)) return;
    if (auto it = Live().find(key); it != Live().end() && !it->second.expired()) return;
    // The worker holds the mesh, so it outlives a holder that lets go of it meanwhile.
    Building()[key] = std::async(std::launch::async, [mesh, width, height]() -> Built {
                          return std::make_shared<PositionMap>(*mesh, width, height);
                      }).share();
}

std::shared_ptr<const PositionMap> PositionMapCache::Get(const Mesh& mesh, int width, int height) {
    const uint64_t key = KeyOf(mesh, width, height);
    auto& live = Live();
    if (auto held = live[key].lock()) return held;
    std::shared_ptr<const PositionMap> map;
    if (auto it = Building().find(key); it != Building().end()) {
        map = it->second.get();
        Building().erase(it);
    } else {
        map = std::make_shared<PositionMap>(mesh, width, height);
    }
    // A map begun for a model the load did not use after all is not kept waiting for a Get.
    Building().clear();
    // Forget maps no surface holds any more, so the table stays as small as the models in use.
    for (auto it = live.begin(); it != live.end();) it = it->second.expired() && it->first != key ? live.erase(it) : ++it;
    live[key] = map;
    return map;
}

}  // namespace engine
