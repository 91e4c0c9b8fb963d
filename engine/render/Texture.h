// A texture: RGBA8 texels kept on the CPU, the one copy the game paints into and the backends
// upload from. Engine render layer. Writers mark the rectangle they changed; a backend uploads
// only that rectangle and clears it, so painting a stroke costs the stroke, not the texture.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open: [x0, x1) x [y0, y1)
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Ids of textures that have died, for a backend that keeps uploaded copies: it takes them each
// frame and frees those copies at once, so a scene change lets go of the old scene's pictures
// on the device too. Kept only while a backend listens.
class RetiredTextures {
public:
    static void Listen(bool on) { (on ? ++Listeners() : --Listeners()); }
    static void Add(uint64_t id) {
        if (Listeners() <= 0) return;
        std::lock_guard<std::mutex> held(Lock());
        Ids().push_back(id);
    }
    static std::vector<uint64_t> Take() {
        std::lock_guard<std::mutex> held(Lock());
        return std::exchange(Ids(), {});
    }

private:
    static std::atomic<int>& Listeners() {
        static std::atomic<int> listeners{0};
        return listeners;
    }
    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
    static std::vector<uint64_t>& Ids() {
        static std::vector<uint64_t> ids;
        return ids;
    }
};

class Texture {
public:
    Texture(int w, int h, Rgba fill = {}) : width(w), height(h), texels(static_cast<size_t>(w) * h, fill) {
        MarkAllDirty();
    }
    // A copy is a texture of its own: its own id, so a backend never takes it for the original.
    Texture(const Texture& other)
        : name(other.name), width(other.width), height(other.height), linearFilter(other.linearFilter),
          texels(other.texels) {
        MarkAllDirty();
    }
    // A moved-from texture hands its id on: only the texture that keeps it retires it.
    Texture(Texture&& other) noexcept
        : name(std::move(other.name)), width(other.width), height(other.height), linearFilter(other.linearFilter),
          texels(std::move(other.texels)), dirty(other.dirty), version(other.version), uid(std::exchange(other.uid, 0)) {}
    ~Texture() {
        if (uid != 0) RetiredTextures::Add(uid);
    }

    std::string name;
    const int width;
    const int height;
    bool linearFilter = true;

    Rgba& At(int x, int y) { return texels[static_cast<size_t>(y) * width + x]; }
    const Rgba& At(int x, int y) const { return texels[static_cast<size_t>(y) * width + x]; }
    Rgba* data() { return texels.data(); }
    const Rgba* data() const { return texels.data(); }

    // Grows the changed rectangle to cover r (clipped to the texture).
    void MarkDirty(TexelRect r) {
        r.x0 = std::max(r.x0, 0);
        r.y0 = std::max(r.y0, 0);
        r.x1 = std::min(r.x1, width);
        r.y1 = std::min(r.y1, height);
        if (r.empty()) return;
        if (dirty.empty()) {
            dirty = r;
        } else {
            dirty = {std::min(dirty.x0, r.x0), std::min(dirty.y0, r.y0), std::max(dirty.x1, r.x1), std::max(dirty.y1, r.y1)};
        }
        ++version;
    }
    void MarkAllDirty() { MarkDirty({0, 0, width, height}); }
    const TexelRect& dirtyRect() const { return dirty; }
    // The backend calls this after uploading the changed rectangle.
    TexelRect TakeDirty() { return std::exchange(dirty, TexelRect{}); }
    uint64_t changeVersion() const { return version; }
    // A stable id for backends to key their uploaded copies by.
    uint64_t id() const { return uid; }

private:
    std::vector<Rgba> texels;
    TexelRect dirty;
    uint64_t version = 0;
    uint64_t uid = NextId();
    // Atomic: pictures are decoded into textures on worker threads while a scene loads.
    static uint64_t NextId() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
