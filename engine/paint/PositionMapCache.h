// Position maps built once per model and texture size and shared in memory while any surface
// paints on them. Engine paint layer. A map is built afresh for each load that finds none held
// (a grave's map takes a few tens of milliseconds on the build's worker threads, less than
// reading back the 20 MB it fills), and Start begins that build on a worker so that the load
// decodes its pictures meanwhile; nothing is written to disk.
#pragma once
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include "engine/paint/PositionMap.h"

namespace engine {

class PositionMapCache {
public:
    // The map of mesh at width x height: the one held or being built, else built now.
    static std::shared_ptr<const PositionMap> Get(const Mesh& mesh, int width, int height);
    // Begins building the map of mesh at width x height on a worker, for a Get soon after; nothing
    // when that map is held or being built already. Call Get for it before the mesh changes.
    static void Start(const MeshPtr& mesh, int width, int height);
    // What names a map: the mesh's positions, normals, uvs and indices, and the size.
    static uint64_t KeyOf(const Mesh& mesh, int width, int height);

private:
    using Built = std::shared_ptr<const PositionMap>;
    static std::map<uint64_t, std::weak_ptr<const PositionMap>>& Live();
    static std::map<uint64_t, std::shared_future<Built>>& Building();
};

}  // namespace engine
