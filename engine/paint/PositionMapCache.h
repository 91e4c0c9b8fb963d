// Position maps built once per model and texture size: shared in memory while any surface paints
// on them, and kept in a cache folder keyed by the model's content, packed with zstd (a grave's
// map in about 5 MB rather than 21), so a later load or run reads the map back instead of
// mapping the atlas again. Engine paint layer. Start begins the read, or the build, on a worker so
// that a load decodes its pictures meanwhile; a built map is written after it was handed out. A
// file from another model, size or build of the map, or damaged, is never read: the map is built
// and written afresh. A file that cannot be written only costs the next load time.
#pragma once
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "engine/paint/PositionMap.h"

namespace engine {

class PositionMapCache {
public:
    // The map of mesh at width x height: the one held or being made, else read from dir or built
    // now. dir empty keeps maps in memory only.
    static std::shared_ptr<const PositionMap> Get(const Mesh& mesh, int width, int height, const std::string& dir);
    // Begins making the map of mesh at width x height on a worker (read from dir, else built and
    // then written there), for a Get soon after; nothing when that map is held or being made.
    static void Start(const MeshPtr& mesh, int width, int height, const std::string& dir);
    // Waits until every map built is written.
    static void FinishWrites();
    // What names a map: the mesh's positions, normals, uvs and indices, the size, and the layout
    // of the file.
    static uint64_t KeyOf(const Mesh& mesh, int width, int height);
    static std::string FileOf(const std::string& dir, uint64_t key);

    // The map read back from its file; null when there is none or it does not hold this key.
    static std::unique_ptr<PositionMap> Read(const std::string& file, uint64_t key);
    static bool Write(const PositionMap& map, const std::string& file, uint64_t key);

private:
    using Made = std::shared_ptr<const PositionMap>;
    static Made Make(const Mesh& mesh, int width, int height, const std::string& file, uint64_t key, bool& built);
    static std::map<uint64_t, std::weak_ptr<const PositionMap>>& Live();
    static std::map<uint64_t, std::shared_future<Made>>& Making();
    static std::vector<std::future<void>>& Workers();
};

}  // namespace engine
