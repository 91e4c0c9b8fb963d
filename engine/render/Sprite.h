// A picture cut from a texture: a texel rectangle, a pivot and a scale to world units.
// Engine render layer. Shared by sprite renderers and interface images.
#pragma once
#include <memory>
#include <string>
#include <glm/glm.hpp>
#include "engine/render/Texture.h"

namespace engine {

struct Sprite {
    std::string name;
    TexturePtr texture;
    // Texel rectangle in the texture: x, y of its top-left texel, width, height.
    glm::vec4 rect{0.0f};
    // The point the sprite hangs from, in fractions of the rectangle from its bottom-left corner.
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    // Nine-slice borders in texels (left, bottom, right, top); zero means a plain stretch.
    glm::vec4 border{0.0f};

    // The rectangle's corners in uv space (origin top-left of the texture).
    glm::vec2 uvMin() const;
    glm::vec2 uvMax() const;
    // World size at scale 1.
    glm::vec2 worldSize() const { return glm::vec2(rect.z, rect.w) / pixelsPerUnit; }

    // The whole texture, or a part of it.
    static std::shared_ptr<Sprite> Create(TexturePtr texture, glm::vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f);
    static std::shared_ptr<Sprite> Create(TexturePtr texture, glm::vec4 rect, glm::vec2 pivot, float pixelsPerUnit);
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
