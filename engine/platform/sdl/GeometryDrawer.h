// Draws a DrawList with SDL_RenderGeometry on any SDL_Renderer (the window's accelerated one or
// a software one on a surface). Engine platform layer (SDL backend). Keeps one device texture per
// engine texture, keyed by Texture::id(), and uploads only each texture's changed rectangle.
// Textures unused for a while are released and uploaded whole when they come back.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>
#include "engine/platform/Backend.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Color;

namespace engine {

class GeometryDrawer {
public:
    explicit GeometryDrawer(SDL_Renderer* renderer);
    ~GeometryDrawer();
    GeometryDrawer(const GeometryDrawer&) = delete;
    GeometryDrawer& operator=(const GeometryDrawer&) = delete;

    // Draws every command in order into the renderer's current target; counts into stats.
    void Draw(const DrawList& list, BackendStats& stats);
    // The backends' frame: the scene into sceneTarget (at the rendering resolution), that scaled
    // up over frameTarget (null: the renderer's own output), then the interface over it with its
    // target pixels scaled by interfaceScale to the frame's own. Both targets the same: all at once.
    void DrawFrame(const DrawList& list, BackendStats& stats, SDL_Texture* sceneTarget, SDL_Texture* frameTarget,
                   float interfaceScaleX, float interfaceScaleY);
    size_t cachedTextures() const { return cache.size(); }
    // Destroys the copies of textures that died since the last call.
    void ReleaseRetired();

    static constexpr uint64_t kEvictAfterFrames = 600;

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsedFrame = 0;
        bool linear = true;
    };
    SDL_Texture* Prepare(const Texture& texture, BackendStats& stats);
    // The frame's bookkeeping: textures gone, the vertices' colours as bytes.
    void BeginFrame(const DrawList& list);
    // The commands [first, last) at the renderer's current target and scale.
    void DrawCommands(const DrawList& list, BackendStats& stats, size_t first, size_t last);
    void Evict();

    SDL_Renderer* renderer;
    std::unordered_map<uint64_t, Entry> cache;
    std::vector<uint8_t> colors;  // RGBA8 per vertex, rebuilt each frame in a kept buffer
    std::vector<uint32_t> rebased;  // one command's indices relative to its first vertex
    uint64_t frame = 0;
};

}  // namespace engine
