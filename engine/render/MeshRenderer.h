// Draws the MeshFilter's mesh of its object with one texture (the painting package composes its
// mask layers into it), tinted by color and lit by the RenderSystem's light. Engine render layer.
// Extra overlay textures, if any, are drawn over the same triangles in list order.
// A triangle faces the camera when cross(b - a, c - a) points towards it; back faces are culled
// unless cullBackFaces is off.
#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace engine {

class MeshRenderer : public Component {
public:
    bool enabled = true;
    TexturePtr texture;                 // null: plain colour
    glm::vec4 color{1.0f};
    std::vector<TexturePtr> overlays;   // drawn after texture, in order
    bool lit = true;                    // false: colour and texture only
    bool cullBackFaces = true;

protected:
    void OnAttach() override;
};

}  // namespace engine
