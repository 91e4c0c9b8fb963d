#include "game/scenes/SceneAssets.h"
#include "engine/core/Engine.h"
#include "engine/render/AssetCache.h"
#include "engine/render/PictureCache.h"
#include "engine/render/TextRenderer.h"
#include "game/scenes/GameScenes.h"
#include "game/state/ContentFiles.h"

namespace gamescenes {

void UseDecodedPictureFolder() {
#if !defined(__EMSCRIPTEN__)
    // The browser's files live in memory: a raw copy of each picture there would cost more than
    // decoding it again, so only the desktop keeps decoded pictures on disk.
    engine::AssetCache& cache = engine::AssetCache::Get();
    if (cache.pictureCacheDir.empty()) {
        cache.pictureCacheDir = GeneratedDir() + "/cache";
        // What an earlier build kept there and this one never reads (hundreds of MB) goes.
        engine::PictureCache::DropOldFiles(cache.pictureCacheDir);
    }
#endif
}

engine::AssetCache& SceneCache() {
    UseDecodedPictureFolder();
    return engine::AssetCache::Get();
}

engine::TexturePtr OwnTexture(const std::string& relativePath) {
    // Without an image loader (a run that draws nothing) pictures are simply absent.
    auto* loader = engine::Engine::Current().Service<engine::ImageLoader>();
    if (!loader) return nullptr;
    auto texture = loader->Load(ContentPath(relativePath));
    if (texture) texture->name = relativePath;
    return texture;
}

engine::TexturePtr SharedTexture(const std::string& relativePath) {
    return SceneCache().LoadTexture(ContentPath(relativePath));
}

engine::SpritePtr SharedSprite(const std::string& relativePath) {
    return SceneCache().LoadSprite(ContentPath(relativePath));
}

engine::MeshPtr SharedMesh(const std::string& relativePath) {
    return SceneCache().LoadMesh(ContentPath(relativePath));
}

}  // namespace gamescenes
