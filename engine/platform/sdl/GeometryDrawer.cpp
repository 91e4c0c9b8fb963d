/*
 * Turns a draw list into SDL geometry calls and keeps a device copy of each texture it draws.
 * BeginFrame advances the frame number, frees the copies of dead textures and converts the vertex
 * colours; DrawCommands then relies on those colours, so both must be given the same list. Prepare
 * finds or makes a command's texture copy and stamps it with the frame number. Evict runs after
 * the drawing and uses that stamp to drop copies that have gone unused.
 */
#include "engine/platform/sdl/GeometryDrawer.h"
#include <SDL.h>
#include <algorithm>
#include "engine/app/Log.h"

namespace engine {

namespace {
// Clamps, then rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1.2 is held at 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

GeometryDrawer::GeometryDrawer(SDL_Renderer* r) : renderer(r) { RetiredTextures::Listen(true); }

// The cached copies belong to the renderer, so the drawer has to be destroyed before it.
GeometryDrawer::~GeometryDrawer() {
    RetiredTextures::Listen(false);
    for (auto& [id, entry] : cache) SDL_DestroyTexture(entry.texture);
}

// Returns the device copy brought up to date with the texture's texels and filter, or null when
// SDL could not make one; DrawCommands then skips the command.
SDL_Texture* GeometryDrawer::Prepare(const Texture& constTexture, BackendStats& stats) {
    // The draw list holds textures read-only; taking the changed rectangle after the upload is
    // the one write a backend makes, and the texture object itself is never const.
    Texture& texture = const_cast<Texture&>(constTexture);
    auto it = cache.find(texture.id());
    if (it == cache.end()) {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.width,
                                           texture.height);
        if (!t) {
            // Log once per texture: the entry is kept (null) so a too-large picture does not flood the log.
            Debug::LogError("GeometryDrawer:: cannot make a " + std::to_string(texture.width) + "x" +
                            std::to_string(texture.height) + " texture \"" + texture.name + "\": " + SDL_GetError());
            // The null entry is stamped like a real one, so it stays while the picture is still
            // being drawn. Once it has gone unused long enough for Evict to drop it, the next use
            // tries again.
            cache.emplace(texture.id(), Entry{nullptr, frame, texture.linearFilter});
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, texture.linearFilter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        SDL_UpdateTexture(t, nullptr, texture.data(), texture.width * 4);
        // The whole picture has just been uploaded, so its changed rectangle is taken as well;
        // otherwise the next call would send those texels twice.
        texture.TakeDirty();
        ++stats.texturesCreated;
        ++stats.textureUploads;
        stats.texelsUploaded += static_cast<uint64_t>(texture.width) * texture.height;
        it = cache.emplace(texture.id(), Entry{t, frame, texture.linearFilter}).first;
        return t;
    }
    Entry& e = it->second;
    e.lastUsedFrame = frame;
    if (!e.texture) return nullptr;
    if (e.linear != texture.linearFilter) {
        e.linear = texture.linearFilter;
        SDL_SetTextureScaleMode(e.texture, e.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    if (!texture.dirtyRect().empty()) {
        TexelRect r = texture.TakeDirty();
        // x1 and y1 lie one past the last changed texel: x0 = 10 and x1 = 14 make a width of 4.
        SDL_Rect rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        // Points at the rectangle's first texel inside the full picture: with a width of 256, x0 =
        // 10 and y0 = 2 it is texel 522. The pitch stays that of a full row, so SDL steps over the
        // texels beside the rectangle.
        const Rgba* first = texture.data() + static_cast<size_t>(r.y0) * texture.width + r.x0;
        SDL_UpdateTexture(e.texture, &rect, first, texture.width * 4);
        ++stats.textureUploads;
        stats.texelsUploaded += static_cast<uint64_t>(rect.w) * rect.h;
    }
    return e.texture;
}

void GeometryDrawer::ReleaseRetired() {
    // A texture that died is never drawn again: its copy goes now, not frames later.
    for (uint64_t id : RetiredTextures::Take()) {
        auto it = cache.find(id);
        // A dead texture may have no copy here, having never been drawn or having been evicted
        // already.
        if (it == cache.end()) continue;
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        cache.erase(it);
    }
}

void GeometryDrawer::Evict() {
    for (auto it = cache.begin(); it != cache.end();) {
        // An evicted texture that is drawn again gets a new copy and a full upload from Prepare.
        if (frame - it->second.lastUsedFrame > kEvictAfterFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

void GeometryDrawer::BeginFrame(const DrawList& list) {
    ++frame;
    // The copies of textures gone since the last frame go before this frame's new ones come in.
    ReleaseRetired();
    const size_t n = list.vertices.size();
    // SDL takes colours as four bytes, while the vertices hold floats. Vertex i has its bytes at i
    // * 4, so the same indices serve both arrays.
    colors.resize(n * 4);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec4& c = list.vertices[i].color;
        colors[i * 4] = ToByte(c.r);
        colors[i * 4 + 1] = ToByte(c.g);
        colors[i * 4 + 2] = ToByte(c.b);
        colors[i * 4 + 3] = ToByte(c.a);
    }
}

// Draws the whole list in one pass into the renderer's current target, without clearing it first.
void GeometryDrawer::Draw(const DrawList& list, BackendStats& stats) {
    BeginFrame(list);
    DrawCommands(list, stats, 0, list.commands.size());
    Evict();
}

// Draws the commands from first up to but not including last, in list order, so later ones cover
// earlier ones.
void GeometryDrawer::DrawCommands(const DrawList& list, BackendStats& stats, size_t first, size_t last) {
    const size_t n = list.vertices.size();
    last = std::min(last, list.commands.size());
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    bool clipping = false;
    const auto* base = reinterpret_cast<const uint8_t*>(list.vertices.data());
    for (size_t c = first; c < last; ++c) {
        const DrawCommand& cmd = list.commands[c];
        if (cmd.indexCount == 0 || n == 0) continue;
        if (cmd.firstIndex + static_cast<size_t>(cmd.indexCount) > list.indices.size()) continue;  // a malformed list
        if (cmd.clip) {
            if (cmd.clip->w <= 0 || cmd.clip->h <= 0) continue;  // clipped away entirely
            SDL_Rect clip{cmd.clip->x, cmd.clip->y, cmd.clip->w, cmd.clip->h};
            SDL_RenderSetClipRect(renderer, &clip);
            clipping = true;
        } else if (clipping) {
            // A clip rectangle stays set on the renderer between calls, so the first command
            // without one has to lift it.
            SDL_RenderSetClipRect(renderer, nullptr);
            clipping = false;
        }
        SDL_Texture* texture = nullptr;
        if (cmd.texture) {
            texture = Prepare(*cmd.texture, stats);
            // A null texture would make SDL fill the triangles with plain vertex colour, so the
            // command is left out instead.
            if (!texture) continue;
        }
        // SDL walks every vertex it is handed on each call, so hand it only this command's span.
        const uint32_t* idx = list.indices.data() + cmd.firstIndex;
        uint32_t lo = idx[0], hi = idx[0];
        for (uint32_t i = 1; i < cmd.indexCount; ++i) {
            lo = std::min(lo, idx[i]);
            hi = std::max(hi, idx[i]);
        }
        if (hi >= n) continue;  // a malformed list
        rebased.resize(cmd.indexCount);
        // Indices 100, 101, 102, 102, 103, 100 give lo = 100 and hi = 103; they become 0, 1, 2, 2,
        // 3, 0 over a span of 4 vertices.
        for (uint32_t i = 0; i < cmd.indexCount; ++i) rebased[i] = idx[i] - lo;
        // Positions, texture coordinates and colours must all start at vertex lo to match the
        // rebased indices. The first two step by a whole DrawVertex, the colours by 4 bytes.
        const uint8_t* first = base + static_cast<size_t>(lo) * sizeof(DrawVertex);
        const auto* xy = reinterpret_cast<const float*>(first + offsetof(DrawVertex, position));
        const auto* uv = reinterpret_cast<const float*>(first + offsetof(DrawVertex, uv));
        SDL_RenderGeometryRaw(renderer, texture, xy, sizeof(DrawVertex),
                              reinterpret_cast<const SDL_Color*>(colors.data() + static_cast<size_t>(lo) * 4), 4, uv,
                              sizeof(DrawVertex), static_cast<int>(hi - lo + 1), rebased.data(),
                              static_cast<int>(cmd.indexCount), 4);
        ++stats.drawCalls;
    }
    // Lifted at the end too, so the last command's clip does not cut what is drawn next.
    if (clipping) SDL_RenderSetClipRect(renderer, nullptr);
}

void GeometryDrawer::DrawFrame(const DrawList& list, BackendStats& stats, SDL_Texture* sceneTarget, SDL_Texture* frameTarget,
                               float interfaceScaleX, float interfaceScaleY) {
    SDL_SetRenderTarget(renderer, sceneTarget);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    BeginFrame(list);
    const size_t scene = list.sceneCommandCount();
    // With one target for both, a single pass draws scene and interface together and the interface
    // scale is not applied.
    if (sceneTarget == frameTarget) {
        DrawCommands(list, stats, 0, list.commands.size());
    } else {
        DrawCommands(list, stats, 0, scene);
        // The scene scaled up to the frame, then the interface over it at the frame's own pixels.
        SDL_SetRenderTarget(renderer, frameTarget);
        SDL_RenderCopy(renderer, sceneTarget, nullptr, nullptr);
        // A scale of 1.5 puts an interface vertex at x = 100 on frame pixel 150. It goes back to 1
        // afterwards, or the next frame's scene would be scaled as well.
        SDL_RenderSetScale(renderer, interfaceScaleX, interfaceScaleY);
        DrawCommands(list, stats, scene, list.commands.size());
        SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    }
    // Waits for both passes, so a texture used only by the interface is stamped before its age is
    // checked.
    Evict();
}

}  // namespace engine
