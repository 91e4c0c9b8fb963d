/*
 * Hands out position maps from three places in turn: a table of maps still in use, a file in the
 * cache folder, and a fresh build. Start puts a read or build on a worker and leaves a future
 * under the map's key; a Get with the same key takes the result from it, and without one does the
 * work itself. The tables have no lock and the workers don't touch them, so Start, Get and
 * FinishWrites must not run at the same time.
 */
#include "engine/paint/PositionMapCache.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include "engine/render/CacheFile.h"

namespace engine {

namespace {

constexpr uint32_t kMagic = 0x50474d43;  // "CMGP"
// Goes into the key as well as the file's head, so raising it gives every map a new file name, and
// Read refuses a head with the old number. Raise it when the stored fields or their order change.
constexpr uint32_t kFormat = 2;          // 1 kept the map unpacked (21 MB a grave)

// Writes a 64-bit count, then the elements as raw bytes: three uint32_t make 8 + 12 = 20 bytes
// before packing. An empty vector is its count alone, since its data() may be null. T must be
// trivially copyable.
template <class T>
bool Put(PackedWriter& out, const std::vector<T>& v) {
    const uint64_t n = v.size();
    return out.Put(&n, sizeof n) && (n == 0 || out.Put(v.data(), n * sizeof(T)));
}

// Reads what Put wrote. The count is checked against limit before the resize, so a damaged file
// cannot ask for an enormous allocation.
template <class T>
bool Take(PackedReader& in, std::vector<T>& v, uint64_t limit) {
    uint64_t n = 0;
    if (!in.Take(&n, sizeof n) || n > limit) return false;
    v.resize(n);
    return n == 0 || in.Take(v.data(), n * sizeof(T));
}

}  // namespace

// Weak pointers, so the table itself keeps no map alive: a map goes when its last holder lets go,
// and its entry stays behind, expired, until a Get sweeps it out.
std::map<uint64_t, std::weak_ptr<const PositionMap>>& PositionMapCache::Live() {
    static std::map<uint64_t, std::weak_ptr<const PositionMap>> live;
    return live;
}

std::map<uint64_t, std::shared_future<PositionMapCache::Made>>& PositionMapCache::Making() {
    static std::map<uint64_t, std::shared_future<Made>> making;
    return making;
}

std::vector<std::future<void>>& PositionMapCache::Workers() {
    // At the program's end this waits for the last writes.
    static std::vector<std::future<void>> workers;
    return workers;
}

uint64_t PositionMapCache::KeyOf(const Mesh& mesh, int width, int height) {
    Fnv1a h;
    // The struct sizes stand in the key because entries and shapes are stored as raw memory: if
    // either struct changes size, the old files are no longer looked for.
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
    char name[48];
    std::snprintf(name, sizeof name, "positions-%016llx.bin.zst", static_cast<unsigned long long>(key));
    return dir + "/" + name;
}

// An empty file name skips the read. built tells the caller whether the map is new and so still
// has to be written; one read back is on disk already.
PositionMapCache::Made PositionMapCache::Make(const Mesh& mesh, int width, int height, const std::string& file,
                                              uint64_t key, bool& built) {
    built = false;
    if (!file.empty())
        if (Made read = Read(file, key)) return read;
    built = true;
    return std::make_shared<PositionMap>(mesh, width, height);
}

void PositionMapCache::Start(const MeshPtr& mesh, int width, int height, const std::string& dir) {
    if (!mesh) return;
    // Hashes the whole mesh on the calling thread, before any worker starts.
    const uint64_t key = KeyOf(*mesh, width, height);
    if (Making().count(key)) return;
    if (auto it = Live().find(key); it != Live().end() && !it->second.expired()) return;
    auto& workers = Workers();
    // Drops the workers that have finished. One still running must stay in the list, because
    // destroying a future from std::async waits for its task.
    workers.erase(std::remove_if(workers.begin(), workers.end(),
                                 [](const std::future<void>& w) {
                                     return w.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                                 }),
                  workers.end());
    // A promise of its own, rather than the worker's future, lets Get have the map as soon as it
    // is set; the worker's future is ready only once the file is written too. The worker shares
    // ownership of the promise, so it can still set it after Get has cleared the table.
    auto made = std::make_shared<std::promise<Made>>();
    Making()[key] = made->get_future().share();
    const std::string file = dir.empty() ? std::string() : FileOf(dir, key);
    // The worker holds the mesh, so it outlives a holder that lets go of it meanwhile. A map it
    // built is handed out first and written after.
    workers.push_back(std::async(std::launch::async, [mesh, width, height, dir, file, key, made] {
        Made map;
        bool built = false;
        try {
            map = Make(*mesh, width, height, file, key, built);
            made->set_value(map);
        } catch (...) {
            // The exception travels through the future and is thrown again in the Get that asks
            // for this map.
            made->set_exception(std::current_exception());
            return;
        }
        // A map with an error is not written, so a file never stands for a mesh that could not be
        // mapped.
        if (built && !file.empty() && map->error().empty()) {
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
            Write(*map, file, key);
        }
    }));
}

// Also waits for workers that are still reading or building, as they are in the same list.
void PositionMapCache::FinishWrites() {
    for (auto& w : Workers()) w.wait();
    Workers().clear();
}

std::shared_ptr<const PositionMap> PositionMapCache::Get(const Mesh& mesh, int width, int height, const std::string& dir) {
    const uint64_t key = KeyOf(mesh, width, height);
    auto& live = Live();
    // On a miss, live[key] leaves an empty entry behind, which the end of this function fills.
    if (auto held = live[key].lock()) return held;
    Made map;
    if (auto it = Making().find(key); it != Making().end()) {
        // Blocks until the worker has set the map, or throws what it threw.
        map = it->second.get();
    } else {
        const std::string file = dir.empty() ? std::string() : FileOf(dir, key);
        bool built = false;
        map = Make(mesh, width, height, file, key, built);
        if (built && !file.empty() && map->error().empty()) {
            // The lambda holds the map by shared_ptr, so it stays alive until it is written even
            // if the caller drops it at once.
            Workers().push_back(std::async(std::launch::async, [map, dir, file, key] {
                std::error_code ec;
                std::filesystem::create_directories(dir, ec);
                Write(*map, file, key);
            }));
        }
    }
    // A map begun for a model the load did not use after all is not kept waiting for a Get.
    Making().clear();
    // Forget maps no surface holds any more, so the table stays as small as the models in use.
    for (auto it = live.begin(); it != live.end();) it = it->second.expired() && it->first != key ? live.erase(it) : ++it;
    live[key] = map;
    return map;
}

// The head and the key go out unpacked, so Read can turn a wrong file away before unpacking
// anything. The packed fields must keep the order in which Read takes them. entryTexel and
// entryOfTexel are left out, since Read works them out from the entries.
bool PositionMapCache::Write(const PositionMap& map, const std::string& file, uint64_t key) {
    return WriteCacheFile(file, [&](std::ofstream& out) {
        const uint32_t head[] = {kMagic, kFormat, static_cast<uint32_t>(map.mapWidth), static_cast<uint32_t>(map.mapHeight)};
        out.write(reinterpret_cast<const char*>(head), sizeof head);
        out.write(reinterpret_cast<const char*>(&key), sizeof key);
        PackedWriter packed(out);
        return packed.Put(&map.origin, sizeof map.origin) && packed.Put(&map.cellSize, sizeof map.cellSize) &&
               packed.Put(&map.dims, sizeof map.dims) && Put(packed, map.sorted) && Put(packed, map.sortedNormals) &&
               Put(packed, map.entryCell) && Put(packed, map.cellStart) && Put(packed, map.shapes) &&
               Put(packed, map.texelBoxes) && packed.Finish();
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
    // No vector with one item per entry can be longer than this, as a texel has at most one entry.
    // Widened to 64 bits first: 65536 x 65536 does not fit in 32.
    const uint64_t texels = static_cast<uint64_t>(head[2]) * head[3];
    PackedReader packed(in);
    if (!packed.Take(&map->origin, sizeof map->origin) || !packed.Take(&map->cellSize, sizeof map->cellSize) ||
        !packed.Take(&map->dims, sizeof map->dims) || map->dims.x <= 0 || map->dims.y <= 0 || map->dims.z <= 0)
        return nullptr;
    const uint64_t cells = static_cast<uint64_t>(map->dims.x) * map->dims.y * map->dims.z;
    if (!Take(packed, map->sorted, texels) || !Take(packed, map->sortedNormals, texels) ||
        !Take(packed, map->entryCell, texels) || !Take(packed, map->cellStart, cells + 1) ||
        !Take(packed, map->shapes, cells) || !Take(packed, map->texelBoxes, cells) || !packed.Finish())
        return nullptr;
    const size_t count = map->sorted.size();
    // The vectors must agree in length before any is indexed by another's count. With the loop
    // below, a first start of 0 and a last of count keep every run inside the entries: for three
    // cells and five entries, starts 0, 2, 2, 5 are good, and the middle cell is empty.
    if (map->sortedNormals.size() != count || map->entryCell.size() != count || map->cellStart.size() != cells + 1 ||
        map->shapes.size() != cells || map->texelBoxes.size() != cells || map->cellStart.front() != 0 ||
        map->cellStart.back() != count)
        return nullptr;
    // The cells' runs follow one another: a brush walks them without looking past the entries.
    for (size_t c = 0; c < cells; ++c)
        if (map->cellStart[c] > map->cellStart[c + 1]) return nullptr;
    map->entryTexel.resize(count);
    for (uint32_t e = 0; e < count; ++e) {
        const PositionMap::Entry& entry = map->sorted[e];
        // Must come before the writes below: the texel indexes entryOfTexel, so a coordinate
        // outside the texture would write past its end.
        if (entry.x >= head[2] || entry.y >= head[3] || map->entryCell[e] >= cells) return nullptr;
        const uint32_t t = map->TexelOf(entry);
        map->entryTexel[e] = t;
        map->entryOfTexel[t] = e;
    }
    // The constructor set an error because the empty mesh has no uvs; the map is filled now, and
    // callers take a non-empty error for a failed map.
    map->buildError.clear();
    return map;
}

}  // namespace engine
