// Authored files as scenes use them: pictures, sprites and meshes from the content folder,
// read once per run and shared. Game layer (scene assembly). A missing or broken file is logged
// with its path and gives null, so a scene still builds around the gap.
#pragma once
#include <string>
#include "engine/render/AssetCache.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace gamescenes {

// The run's asset cache, its decoded pictures kept beside the generated assets.
engine::AssetCache& SceneCache();
// Points the run's asset cache at its folder of decoded pictures. A run calls it before its first
// scene loads, so the catalogues' pictures read at start come from there too.
void UseDecodedPictureFolder();

// Shared copies: do not paint into these.
engine::TexturePtr SharedTexture(const std::string& relativePath);
engine::SpritePtr SharedSprite(const std::string& relativePath);
engine::MeshPtr SharedMesh(const std::string& relativePath);
// A fresh copy of a picture, for a texture the game paints into.
engine::TexturePtr OwnTexture(const std::string& relativePath);

}  // namespace gamescenes
