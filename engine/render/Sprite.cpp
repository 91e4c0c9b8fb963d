/*
 * Builds sprites from textures and converts their texel rectangles to uv corners; the shorter
 * Create forwards to the longer one, which settles name, bounds and scale.
 */
#include "engine/render/Sprite.h"
#include <algorithm>

namespace engine {

glm::vec2 Sprite::uvMin() const {
    if (!texture) return {0.0f, 0.0f};
    return {rect.x / texture->width, rect.y / texture->height};
}

glm::vec2 Sprite::uvMax() const {
    if (!texture) return {1.0f, 1.0f};
    return {(rect.x + rect.z) / texture->width, (rect.y + rect.w) / texture->height};
}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, glm::vec2 pivot, float pixelsPerUnit) {
    glm::vec4 rect{0.0f};
    // The size must be read before the texture is moved away in the next call.
    if (texture) rect = {0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    return Create(std::move(texture), rect, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, glm::vec4 rect, glm::vec2 pivot, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    if (texture) {
        s->name = texture->name;
        // A rectangle reaching past the texture would sample outside it; keep it inside.
        float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
        rect.x = std::clamp(rect.x, 0.0f, w);
        rect.y = std::clamp(rect.y, 0.0f, h);
        // Relies on x being clamped first: in a texture 100 wide, x 80 with width 50 becomes width
        // 20.
        rect.z = std::clamp(rect.z, 0.0f, w - rect.x);
        rect.w = std::clamp(rect.w, 0.0f, h - rect.y);
    }
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    // worldSize divides by this, so it must stay positive.
    s->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return s;
}

}  // namespace engine
