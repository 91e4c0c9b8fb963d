/*
 * Converts shapes from an element's own space into target-pixel triangles for the draw list: Quad
 * hands its corners to Triangles, which applies the group alpha and maps each point through
 * ToTarget. Graphic itself secures a RectTransform on attaching, sizes the touch area and finds
 * its root canvas.
 */
#include "engine/ui/Graphic.h"
#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

UIRect Graphic::TouchRect(const UIRect& area) const {
    const float left = touchPadding.x, bottom = touchPadding.y, right = touchPadding.z, top = touchPadding.w;
    // A width of 100 with 10 left and 20 right becomes 130; negative padding larger than the
    // rectangle stops at zero.
    return {area.x - left, area.y - bottom, std::max(0.0f, area.width + left + right), std::max(0.0f, area.height + bottom + top)};
}

glm::vec2 UIVertexWriter::ToTarget(glm::vec2 local) const {
    glm::vec2 c = ui2d::Apply(toCanvas, local);
    // With a height of 1920 and a scale of 0.5, canvas y 1920 lands at offset.y and y 0 lands 960
    // pixels lower.
    return {offset.x + c.x * scale, offset.y + (canvasHeight - c.y) * scale};
}

void UIVertexWriter::Quad(const Texture* texture, glm::vec2 min, glm::vec2 max, glm::vec4 color, glm::vec2 uv0,
                          glm::vec2 uv1) {
    const glm::vec2 pts[4] = {{min.x, max.y}, {max.x, max.y}, {max.x, min.y}, {min.x, min.y}};
    const glm::vec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    Triangles(texture, pts, uvs, 4, idx, 6, color);
}

void UIVertexWriter::Triangles(const Texture* texture, const glm::vec2* points, const glm::vec2* uvs, size_t count,
                               const uint32_t* indices, size_t indexCount, glm::vec4 color) {
    if (!list || count == 0 || indexCount == 0) return;
    color.a *= alpha;
    if (color.a <= 0.0f) return;
    // Small fixed scratch: graphics write at most a radial fan (about a dozen points) at once.
    constexpr size_t kMax = 16;
    DrawVertex verts[kMax];
    // A larger shape is dropped whole, not cut short.
    if (count > kMax) return;
    for (size_t i = 0; i < count; ++i) verts[i] = {ToTarget(points[i]), color, uvs[i]};
    list->AddTriangles(texture, verts, count, indices, indexCount);
}

void Graphic::OnAttach() {
    rect = gameObject()->GetComponent<RectTransform>();
    if (!rect) rect = gameObject()->AddComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    // Overwritten at each canvas on the way up, so the outermost one wins.
    Canvas* root = nullptr;
    for (Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

}  // namespace engine
