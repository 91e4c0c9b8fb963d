// The root of an interface tree: lays its rectangles out in canvas units, draws its graphics in
// hierarchy order and finds the graphic under a screen point. Engine ui layer.
// Scaling: the canvas is always referenceResolution units (1080x1920 portrait); it is scaled by
// the smaller of the two factors (rendering size / reference) and centred, so a window of another
// shape shows bars at the sides or at the top and bottom. Canvases draw through the interface
// layer of the RenderSystem (order 100), lower sortingOrder first.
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
    // The canvas's top-left corner in target pixels (the letterbox offset).
    glm::vec2 viewportOffset() const;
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
                    bool blocks, bool clipped, UIRect clip);
    RectTransform* rect = nullptr;
    std::vector<Item> laidOut;
};

// The scale and letterbox offset of a reference canvas in a target of the given size.
float CanvasScale(glm::vec2 reference, glm::vec2 target);

}  // namespace engine
