/*
 * Hands out position maps by content key, looking first among those in use, then in the cache
 * folder, and rasterising only when neither has one. The table of maps in use holds weak pointers,
 * so it shares a map without keeping it alive. Write and Read are a pair: the fields go out and
 * come back raw in one fixed order, and Read compares sizes and indices before it returns a map.
 * The per-texel lookups are not stored, since they follow from the entries.
 */
#include "engine/paint/PositionMapCache.h"
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include "engine/render/CacheFile.h"

namespace engine {

namespace {

constexpr uint32_t kMagic = 0x50474d43;  // "CMGP"
constexpr uint32_t kFormat = 1;

template <class T>
void Put(std::ofstream& out, const std::vector<T>& v) {
    const uint64_t n = v.size();
    out.write(reinterpret_cast<const char*>(&n), sizeof n);
    if (n) out.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(n * sizeof(T)));
}

// Reads back what Put wrote. The count is held against limit before the resize, so a damaged count
// cannot ask for a huge allocation: a 1024 x 1024 map takes at most 1,048,576 entries.
template <class T>
bool Take(std::ifstream& in, std::vector<T>& v, uint64_t limit) {
    uint64_t n = 0;
    if (!in.read(reinterpret_cast<char*>(&n), sizeof n) || n > limit) return false;
    v.resize(n);
    return n == 0 || static_cast<bool>(in.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(n * sizeof(T))));
}

}  // namespace

std::map<uint64_t, std::weak_ptr<const PositionMap>>& PositionMapCache::Live() {
    static std::map<uint64_t, std::weak_ptr<const PositionMap>> live;
    return live;
}

uint64_t PositionMapCache::KeyOf(const Mesh& mesh, int width, int height) {
    Fnv1a h;
    // The struct sizes are hashed too, so a build that gives them another size looks for another
    // file. Raise kFormat when the file's order or the rasterising changes, or old files would
    // still match.
    const uint32_t layout[] = {kFormat, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                               static_cast<uint32_t>(sizeof(PositionMap::Entry)),
                               static_cast<uint32_t>(sizeof(PositionMap::CellShape))};
    h.Add(layout, sizeof layout);
    h.AddVector(mesh.positions);
    h.AddVector(mesh.normals);
    h.AddVector(mesh.uvs);
    h.AddVector(mesh.indices);
    return h.h;
}

std::string PositionMapCache::FileOf(const std::string& dir, uint64_t key) {
    char name[40];
    std::snprintf(name, sizeof name, "positions-%016llx.bin", static_cast<unsigned long long>(key));
    return dir + "/" + name;
}

std::shared_ptr<const PositionMap> PositionMapCache::Get(const Mesh& mesh, int width, int height, const std::string& dir) {
    const uint64_t key = KeyOf(mesh, width, height);
    auto& live = Live();
    // live[key] adds an empty slot for a new key; the sweep below spares that key and the slot is
    // filled at the end.
    if (auto held = live[key].lock()) return held;
    std::shared_ptr<const PositionMap> map;
    const std::string file = dir.empty() ? std::string() : FileOf(dir, key);
    if (!file.empty()) map = Read(file, key);
    if (!map) {
        auto built = std::make_shared<PositionMap>(mesh, width, height);
        // A map that failed to build is still returned and shared, so callers look at error(), but
        // it is not written to disk.
        if (!file.empty() && built->error().empty()) {
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
            Write(*built, file, key);
        }
        map = std::move(built);
    }
    // Forget maps no surface holds any more, so the table stays as small as the models in use.
    for (auto it = live.begin(); it != live.end();) it = it->second.expired() && it->first != key ? live.erase(it) : ++it;
    live[key] = map;
    return map;
}

bool PositionMapCache::Write(const PositionMap& map, const std::string& file, uint64_t key) {
    // Read takes the fields in this same order; a change here needs the same change there and a
    // new kFormat.
    return WriteCacheFile(file, [&](std::ofstream& out) {
        const uint32_t head[] = {kMagic, kFormat, static_cast<uint32_t>(map.mapWidth), static_cast<uint32_t>(map.mapHeight)};
        out.write(reinterpret_cast<const char*>(head), sizeof head);
        out.write(reinterpret_cast<const char*>(&key), sizeof key);
        out.write(reinterpret_cast<const char*>(&map.origin), sizeof map.origin);
        out.write(reinterpret_cast<const char*>(&map.cellSize), sizeof map.cellSize);
        out.write(reinterpret_cast<const char*>(&map.dims), sizeof map.dims);
        Put(out, map.sorted);
        Put(out, map.sortedNormals);
        Put(out, map.entryCell);
        Put(out, map.cellStart);
        Put(out, map.shapes);
        Put(out, map.texelBoxes);
        return true;
    });
}

std::unique_ptr<PositionMap> PositionMapCache::Read(const std::string& file, uint64_t key) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    uint32_t head[4] = {};
    uint64_t stored = 0;
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || !in.read(reinterpret_cast<char*>(&stored), sizeof stored))
        return nullptr;
    if (head[0] != kMagic || head[1] != kFormat || stored != key || head[2] == 0 || head[3] == 0 || head[2] > 65536 ||
        head[3] > 65536)
        return nullptr;
    // An empty mesh gives a map of the right size and nothing in it, which the file then fills.
    auto map = std::make_unique<PositionMap>(Mesh{}, static_cast<int>(head[2]), static_cast<int>(head[3]));
    // Widened before multiplying: 65536 x 65536 is 2^32, one more than the largest 32-bit value.
    const uint64_t texels = static_cast<uint64_t>(head[2]) * head[3];
    in.read(reinterpret_cast<char*>(&map->origin), sizeof map->origin);
    in.read(reinterpret_cast<char*>(&map->cellSize), sizeof map->cellSize);
    in.read(reinterpret_cast<char*>(&map->dims), sizeof map->dims);
    if (!in || map->dims.x <= 0 || map->dims.y <= 0 || map->dims.z <= 0) return nullptr;
    const uint64_t cells = static_cast<uint64_t>(map->dims.x) * map->dims.y * map->dims.z;
    if (!Take(in, map->sorted, texels) || !Take(in, map->sortedNormals, texels) || !Take(in, map->entryCell, texels) ||
        !Take(in, map->cellStart, cells + 1) || !Take(in, map->shapes, cells) || !Take(in, map->texelBoxes, cells))
        return nullptr;
    const size_t count = map->sorted.size();
    // cellStart has one element more than there are cells, and its last one closes the last cell,
    // so it must equal the entry count.
    if (map->sortedNormals.size() != count || map->entryCell.size() != count || map->cellStart.size() != cells + 1 ||
        map->shapes.size() != cells || map->texelBoxes.size() != cells || map->cellStart.back() != count)
        return nullptr;
    map->entryTexel.resize(count);
    for (uint32_t e = 0; e < count; ++e) {
        const PositionMap::Entry& entry = map->sorted[e];
        // Tested before use as an index: with x and y inside the size, t stays below width *
        // height.
        if (entry.x >= head[2] || entry.y >= head[3] || map->entryCell[e] >= cells) return nullptr;
        const uint32_t t = map->TexelOf(entry);
        map->entryTexel[e] = t;
        map->entryOfTexel[t] = e;
    }
    // The empty mesh left its own error message, which does not apply to the filled map.
    map->buildError.clear();
    return map;
}

}  // namespace engine
