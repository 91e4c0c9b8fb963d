// The root of an interface tree: lays its rectangles out in canvas units, draws its graphics in
// hierarchy order and finds the graphic under a screen point. Engine ui layer.
// Scaling ("expand"): the canvas is scaled by the smaller of the two factors (rendering size /
// referenceResolution, 1080x1920 portrait) and covers the whole screen, so the reference
// rectangle is kept whole and the longer side of the screen shows more canvas: a tall phone is
// taller than 1920 units, a tablet or a landscape window wider than 1080. No bars anywhere.
// Elements keep their anchors to the screen's edges. The children of a root canvas are laid out
// in the screen's safe area; a layer stretched over the whole canvas (a dim, a backdrop) still
// draws and takes the finger to the screen's edges. A backdrop canvas ignores the safe area.
// Canvases draw through the interface layer of the RenderSystem (order 100), lower sortingOrder
// first.
#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;

class Canvas : public Behaviour {
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    int sortingOrder = 0;
    // A backdrop: drawn below the 3D scene instead of above it, and never under the finger.
    bool behindScene = false;

    // A canvas inside another canvas's tree is drawn as part of that one.
    bool isRootCanvas() const;
    RectTransform* rectTransform() const { return rect; }

    // Target pixels per canvas unit at the current rendering resolution.
    float scaleFactor() const;
    // The whole screen in canvas units: the reference, expanded along the screen's longer side.
    glm::vec2 size() const;
    // The safe area in canvas units (origin bottom-left): where the interface is laid out.
    UIRect safeRect() const;
    // Rendering pixels (origin top-left, y down) <-> canvas units (origin bottom-left, y up).
    glm::vec2 ScreenToCanvas(glm::vec2 screenPx) const;
    glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;

    // One laid-out graphic, in draw order.
    struct Item {
        Graphic* graphic;
        glm::mat3 toCanvas;
        UIRect area;
        float alpha;
        bool hittable;  // raycast target, not hidden by a group, enabled
        bool clipped;
        UIRect clip;  // canvas-space clip rectangle when clipped
    };
    // Lays out the whole tree (rectangles, Transform positions) and lists the graphics to draw.
    void Layout();
    const std::vector<Item>& items() const { return laidOut; }
    // Appends this canvas's triangles (after Layout).
    void Draw(DrawList& out);
    // The topmost hittable graphic under a screen point (after Layout), or null.
    Graphic* Raycast(glm::vec2 screenPx) const;

protected:
    void OnAttach() override;

private:
    void LayoutNode(Transform* node, const glm::mat3& parentToCanvas, const UIRect& parentArea, float alpha,
                    bool blocks, bool clipped, UIRect clip, bool edgeToEdge);
    RectTransform* rect = nullptr;
    std::vector<Item> laidOut;
};

// The scale of a reference canvas in a target of the given size (the reference kept whole).
float CanvasScale(glm::vec2 reference, glm::vec2 target);
// The canvas units a target of the given size shows at that scale (the reference, expanded).
glm::vec2 CanvasSize(glm::vec2 reference, glm::vec2 target);

}  // namespace engine
