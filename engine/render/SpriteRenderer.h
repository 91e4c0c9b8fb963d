// Draws a sprite as a flat picture in its object's x-y plane, after the meshes: lower
// sortingOrder first, then farther first. Engine render layer. Unlit, never culled.
#pragma once
#include <glm/glm.hpp>
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    bool enabled = true;
    SpritePtr sprite;
    glm::vec4 color{1.0f};
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;

protected:
    void OnAttach() override;
};

}  // namespace engine
