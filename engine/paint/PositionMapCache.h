// Position maps built once per model and texture size: shared in memory while any surface
// paints on them, and written to a cache folder keyed by the model's content, so a later load
// (or run) reads the map back instead of rasterising the atlas again. Engine paint layer.
// A cache file from another model, size or build of the map is never read: its key differs and
// it is built and written afresh. A file that cannot be written only costs the next load time.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include "engine/paint/PositionMap.h"

namespace engine {

class PositionMapCache {
public:
    // The map of mesh at width x height; dir empty keeps it in memory only.
    static std::shared_ptr<const PositionMap> Get(const Mesh& mesh, int width, int height, const std::string& dir);
    // What names a map: the mesh's positions, normals, uvs and indices, the size, and the layout
    // of the file.
    static uint64_t KeyOf(const Mesh& mesh, int width, int height);
    static std::string FileOf(const std::string& dir, uint64_t key);

    // The map read back from its file; null when there is none or it does not hold this key.
    static std::unique_ptr<PositionMap> Read(const std::string& file, uint64_t key);
    static bool Write(const PositionMap& map, const std::string& file, uint64_t key);

private:
    static std::map<uint64_t, std::weak_ptr<const PositionMap>>& Live();
};

}  // namespace engine
