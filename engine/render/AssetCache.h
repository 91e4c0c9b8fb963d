// Pictures, sprites and meshes read from files once and shared by everything that shows them,
// as an engine service. Engine render layer. Preload starts decoding a batch of pictures on
// worker threads (when the image loader can) and returns at once, so a scene's pictures decode
// side by side while the scene is put together; the first LoadTexture of one waits for it.
// Trim frees what nothing outside the cache holds any more, so a scene change lets go of the
// pictures the old scene showed and the new one does not. Shared copies: never paint into them.
// With pictureCacheDir set, decoded pictures are kept there packed (PictureCache), written on
// workers after they are handed out (FinishWrites waits for them), and
// read back from there on later loads and runs.
#pragma once
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class ImageLoader;

class AssetCache : public Engine::ServiceBase {
public:
    // The current engine's cache, made on first use.
    static AssetCache& Get();

    // Null (with the loader's log line) when the file cannot be read or no loader is attached.
    TexturePtr LoadTexture(const std::string& path);
    SpritePtr LoadSprite(const std::string& path);
    MeshPtr LoadMesh(const std::string& path);
    // Starts decoding the pictures not yet held or asked for; the ones that fail are left for
    // LoadTexture() to read again and report.
    void Preload(const std::vector<std::string>& paths);
    // Drops one picture when nothing outside the cache holds it (a picture read once, such as a
    // dirt mask whose layer is drawn).
    void Release(const std::string& path);
    // Waits for every picture still decoding, then drops every entry that only the cache still
    // holds. Returns how many went.
    size_t Trim();
    size_t textureCount() const { return textures.size(); }
    // Where decoded pictures are cached; empty: every load decodes.
    std::string pictureCacheDir;
    ~AssetCache() override;

    static constexpr int kDecodesAtOnce = 8;

    // Waits until every decoded picture is written into the cache folder.
    void FinishWrites();

private:
    // Pictures being packed into the cache folder one after another on a worker, after they were
    // handed out: the first start's scenes do not wait for the cache they fill, and one packing
    // at a time holds one packing buffer, not one a picture. Any thread.
    class Writes {
    public:
        void Add(TexturePtr picture, std::string file, uint64_t key);
        void Finish();

    private:
        struct Job {
            TexturePtr picture;
            std::string file;
            uint64_t key;
        };
        void Drain();
        std::mutex mutex;
        std::deque<Job> queue;
        bool draining = false;
        std::future<void> worker;
    };
    void Settle(const std::string& path);
    // A picture from the cache folder, else decoded (and then written there by writes). Any thread.
    static TexturePtr DecodeCached(ImageLoader& loader, const std::string& dir, const std::string& path,
                                   std::string& error, Writes& writes);
    std::shared_ptr<Writes> writes = std::make_shared<Writes>();
    std::map<std::string, std::shared_future<TexturePtr>> pending;
    std::map<std::string, TexturePtr> textures;
    std::map<std::string, SpritePtr> sprites;
    std::map<std::string, MeshPtr> meshes;
};

}  // namespace engine
