/*
 * Loads pictures, sprites and meshes by path and keeps one shared copy of each in a map. A
 * preloaded picture moves from a future in pending to the textures map when something first needs
 * it, so only the code that calls in touches the maps, while workers just decode. Freshly decoded
 * pictures may also go to a write queue that a single worker empties into the cache folder.
 * Reference counts decide what Release and Trim may drop.
 */
#include "engine/render/AssetCache.h"
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include "engine/app/Log.h"
#include "engine/render/ObjLoader.h"
#include "engine/render/PictureCache.h"
#include "engine/render/TextRenderer.h"

namespace engine {

namespace {

// The decodes' turns. A mutex and a condition rather than std::counting_semaphore: the one of
// this compiler's library can miss a wake-up and leave a decode asleep for good, which stalls
// the level load that waits for its picture.
class DecodeTurns {
public:
    explicit DecodeTurns(int count) : free(count) {}
    // Sleeps until a turn is free. The predicate is checked under the lock, so a Give that comes
    // before the wait is not lost.
    void Take() {
        std::unique_lock lock(mutex);
        freed.wait(lock, [this] { return free > 0; });
        --free;
    }
    void Give() {
        {
            std::lock_guard lock(mutex);
            ++free;
        }
        freed.notify_one();
    }

private:
    std::mutex mutex;
    std::condition_variable freed;
    int free;
};

}  // namespace

AssetCache& AssetCache::Get() {
    Engine& engine = Engine::Current();
    if (auto* cache = engine.Service<AssetCache>()) return *cache;
    return *engine.AddService(std::make_unique<AssetCache>());
}

// A decode still running for this path is waited for first, so the picture is not decoded twice.
TexturePtr AssetCache::LoadTexture(const std::string& path) {
    Settle(path);
    auto& cached = textures[path];
    if (!cached) {
        if (auto* loader = Engine::Current().Service<ImageLoader>()) {
            if (pictureCacheDir.empty()) {
                cached = loader->Load(path);
            } else {
                std::string error;
                cached = DecodeCached(*loader, pictureCacheDir, path, error, *writes);
                if (!error.empty()) Debug::LogError(error);
            }
        }
    }
    if (!cached) textures.erase(path);  // tried again next time, and reported again
    // Looked up afresh because the erase above leaves the reference into the map dangling.
    auto it = textures.find(path);
    return it == textures.end() ? nullptr : it->second;
}

// A failed load leaves a null entry, which the next call tries again and Trim drops.
SpritePtr AssetCache::LoadSprite(const std::string& path) {
    auto& cached = sprites[path];
    if (!cached) {
        if (TexturePtr texture = LoadTexture(path)) {
            cached = Sprite::Create(texture);
            cached->name = path;
        }
    }
    return cached;
}

MeshPtr AssetCache::LoadMesh(const std::string& path) {
    auto& cached = meshes[path];
    if (!cached) {
        std::string error;
        cached = LoadObj(path, error);
        if (!cached) Debug::LogError(error);
    }
    return cached;
}

void AssetCache::Preload(const std::vector<std::string>& paths) {
    auto* loader = Engine::Current().Service<ImageLoader>();
    if (!loader || !loader->DecodesOnAnyThread()) return;
    // At most a few decodes at once: each holds a picture-sized buffer besides its texture, and
    // the game's memory peak is the load's.
    auto slots = std::make_shared<DecodeTurns>(kDecodesAtOnce);
    for (const std::string& p : paths) {
        if (p.empty() || textures.count(p) || pending.count(p)) continue;
        // The job holds its own copy of the folder name and shares the turns and the write queue,
        // so none of them depends on this call still running. With 20 new paths, at most 8 of the
        // batch decode while the rest wait in Take.
        pending[p] = std::async(std::launch::async, [loader, p, slots, dir = pictureCacheDir, writes = writes] {
                         slots->Take();
                         std::string error;
                         TexturePtr texture = DecodeCached(*loader, dir, p, error, *writes);
                         slots->Give();
                         return texture;
                     }).share();
    }
}

TexturePtr AssetCache::DecodeCached(ImageLoader& loader, const std::string& dir, const std::string& path,
                                    std::string& error, Writes& writes) {
    error.clear();
    std::string file;
    uint64_t key = 0;
    const bool cacheable = !dir.empty() && PictureCache::FileOf(dir, path, file, key);
    if (cacheable) {
        if (TexturePtr cached = PictureCache::Read(file, key)) {
            cached->name = path;
            return cached;
        }
    }
    TexturePtr texture = loader.Decode(path, error);
    if (texture && cacheable) writes.Add(texture, std::move(file), key);
    return texture;
}

// Starts a worker only when none is draining; otherwise the running one finds the new job in the
// queue.
void AssetCache::Writes::Add(TexturePtr picture, std::string file, uint64_t key) {
    std::lock_guard lock(mutex);
    queue.push_back({std::move(picture), std::move(file), key});
    if (draining) return;
    draining = true;
    if (worker.valid()) worker.get();  // the one before ended
    worker = std::async(std::launch::async, [this] { Drain(); });
}

void AssetCache::Writes::Drain() {
    for (;;) {
        Job job;
        {
            std::lock_guard lock(mutex);
            if (queue.empty()) {
                // Cleared under the same lock that saw the queue empty, so an Add either reaches
                // this worker or starts another.
                draining = false;
                return;
            }
            job = std::move(queue.front());
            queue.pop_front();
        }
        // A shared picture is never painted into, so it is read here while others show it.
        PictureCache::Write(*job.picture, job.file, job.key);
    }
}

void AssetCache::Writes::Finish() {
    std::future<void> last;
    {
        std::lock_guard lock(mutex);
        // Taken out under the lock but waited for outside it, since Drain needs the mutex to
        // finish.
        last = std::move(worker);
    }
    if (last.valid()) last.get();
}

void AssetCache::FinishWrites() { writes->Finish(); }

void AssetCache::Settle(const std::string& path) {
    auto it = pending.find(path);
    if (it == pending.end()) return;
    if (TexturePtr decoded = it->second.get()) textures[path] = std::move(decoded);
    // Erased last: Trim passes the entry's own key as the path, which is gone after this. A failed
    // decode leaves no texture, so LoadTexture reads the file again.
    pending.erase(it);
}

AssetCache::~AssetCache() {
    // Decodes end before the writes are finished, because a decode may still queue a write.
    for (auto& [path, job] : pending) job.wait();
    writes->Finish();
}

void AssetCache::Release(const std::string& path) {
    Settle(path);
    auto it = textures.find(path);
    // A sprite or a queued write also holds the picture, and then it stays.
    if (it != textures.end() && it->second.use_count() <= 1) textures.erase(it);
}

size_t AssetCache::Trim() {
    while (!pending.empty()) Settle(pending.begin()->first);
    size_t dropped = 0;
    const auto trim = [&dropped](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            if (it->second.use_count() <= 1) {
                it = map.erase(it);
                ++dropped;
            } else {
                ++it;
            }
        }
    };
    // For an unused sprite and its otherwise unused picture, the counts are 1 and 2; erasing the
    // sprite brings the picture to 1, so both go.
    trim(sprites);  // first: a sprite holds its picture
    trim(textures);
    trim(meshes);
    return dropped;
}

}  // namespace engine
