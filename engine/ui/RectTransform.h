// The interface rectangle of an object: anchors in its parent's rectangle, a pivot, an anchored
// position and a size delta. Engine ui layer. It sits beside the object's Transform, which keeps
// rotation and scale (and, after each layout, the pivot's place in the parent as localPosition),
// so GameObject::transform() works for interface objects too. Units are canvas units (the
// 1080x1920 reference, expanded along the screen's longer side), origin at the canvas's
// bottom-left, y up. A root canvas's children are laid out in the screen's safe area.
#pragma once
#include <array>
#include <glm/glm.hpp>
#include "engine/core/Component.h"

namespace engine {

// An axis-aligned rectangle: x, y of its lower-left corner, width, height.
struct UIRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    glm::vec2 size() const { return {width, height}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};  // pivot relative to the anchors' reference point
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 pivot{0.5f, 0.5f};

    // The rectangle in the object's own space (the pivot at the origin), from the parents' sizes.
    UIRect rect() const;
    float width() const { return rect().width; }
    float height() const { return rect().height; }
    // Makes the rectangle this wide (or high) whatever the anchors' spread.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Stretches to the whole parent (anchors 0..1, no size delta, no offset).
    void StretchToParent();

    // The parent's rectangle (the whole screen in canvas units for a canvas root; empty when
    // the object is not under an interface rectangle).
    UIRect parentRect() const;
    RectTransform* parentRectTransform() const;

    // Canvas-space placement (from the root canvas, ignoring objects above it).
    glm::mat3 canvasMatrix() const;                 // own space -> canvas space
    std::array<glm::vec2, 4> GetWorldCorners() const;  // bottom-left, top-left, top-right, bottom-right
    glm::vec2 position() const;                     // the pivot in canvas space
    // Moves the pivot to a canvas-space point by changing anchoredPosition.
    void SetPosition(glm::vec2 canvasPoint);

    // The pivot's place in the parent's space from the anchors and the anchored position.
    glm::vec2 LocalPivotPosition(const UIRect& parent) const;
    // Own space -> parent space (translation to the pivot, then the Transform's rotation and scale).
    glm::mat3 LocalMatrix(const UIRect& parent) const;

    // Layout calls this with the laid-out pivot position. When the game moved the object through
    // its Transform since the last layout, that place wins and anchoredPosition follows it.
    void SyncTransform(glm::vec2 localPivot);

protected:
    void OnAttach() override;

private:
    glm::vec2 lastSyncedLocal{0.0f};
};

// 2D affine helpers on 3x3 matrices (column vectors, last row 0 0 1).
namespace ui2d {
glm::mat3 Translate(glm::vec2 t);
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p);
}  // namespace ui2d

}  // namespace engine
