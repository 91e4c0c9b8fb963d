#include "game/scenes/SceneAssets.h"
#include <map>
#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/ObjLoader.h"
#include "engine/render/TextRenderer.h"
#include "game/scenes/GameScenes.h"

namespace gamescenes {

namespace {

struct AssetCache : engine::Engine::ServiceBase {
    std::map<std::string, engine::TexturePtr> textures;
    std::map<std::string, engine::SpritePtr> sprites;
    std::map<std::string, engine::MeshPtr> meshes;
};

AssetCache& Cache() {
    auto& engine = engine::Engine::Current();
    if (auto* c = engine.Service<AssetCache>()) return *c;
    return *engine.AddService(std::make_unique<AssetCache>());
}

}  // namespace

engine::TexturePtr OwnTexture(const std::string& relativePath) {
    // Without an image loader (a run that draws nothing) pictures are simply absent.
    auto* loader = engine::Engine::Current().Service<engine::ImageLoader>();
    if (!loader) return nullptr;
    auto texture = loader->Load(ContentPath(relativePath));
    if (texture) texture->name = relativePath;
    return texture;
}

engine::TexturePtr SharedTexture(const std::string& relativePath) {
    auto& cached = Cache().textures[relativePath];
    if (!cached) cached = OwnTexture(relativePath);
    return cached;
}

engine::SpritePtr SharedSprite(const std::string& relativePath) {
    auto& cached = Cache().sprites[relativePath];
    if (!cached) {
        if (auto texture = SharedTexture(relativePath)) {
            cached = engine::Sprite::Create(texture);
            cached->name = relativePath;
        }
    }
    return cached;
}

engine::MeshPtr SharedMesh(const std::string& relativePath) {
    auto& cached = Cache().meshes[relativePath];
    if (!cached) {
        std::string error;
        cached = engine::LoadObj(ContentPath(relativePath), error);
        if (!cached) engine::Debug::LogError(error);
    }
    return cached;
}

}  // namespace gamescenes
