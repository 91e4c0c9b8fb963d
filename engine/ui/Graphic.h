// The base of everything an interface canvas draws (images, text labels): a colour, a tint that
// buttons set, and whether the finger can hit it. Engine ui layer. A graphic needs a
// RectTransform on its object and adds one when attached.
#pragma once
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;

// Writes a graphic's triangles: takes points in the element's own space and puts them into the
// draw list in target pixels through the element's canvas matrix and the canvas's scale to the screen.
struct UIVertexWriter {
    DrawList* list = nullptr;
    glm::mat3 toCanvas{1.0f};
    float scale = 1.0f;            // target pixels per canvas unit
    glm::vec2 offset{0.0f};        // the canvas's top-left corner in target pixels
    float canvasHeight = 1920.0f;  // canvas units (y flips: canvas y up, target y down)
    float alpha = 1.0f;            // canvas group alpha
    // Screen pixels per target pixel where the backend draws this interface at the screen's own
    // resolution over a scene drawn smaller: letters are rendered at that many more pixels.
    float density = 1.0f;

    glm::vec2 ToTarget(glm::vec2 local) const;
    // A rectangle of the element's space; uv0 is the texture point at the rectangle's top-left.
    void Quad(const Texture* texture, glm::vec2 min, glm::vec2 max, glm::vec4 color, glm::vec2 uv0, glm::vec2 uv1);
    // Triangles of points in the element's space.
    void Triangles(const Texture* texture, const glm::vec2* points, const glm::vec2* uvs, size_t count,
                   const uint32_t* indices, size_t indexCount, glm::vec4 color);
};

class Graphic : public Behaviour {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
    // How far the touch area reaches past the drawn rectangle, in the element's own units:
    // left, bottom, right, top. A small button keeps its picture and still takes a fingertip
    // (the finger needs about 120 canvas units); negative values pull the area in. Only the hit
    // test reads it: a mask still cuts the touch area, and what is drawn above still wins.
    glm::vec4 touchPadding{0.0f};
    // Multiplied with color when drawn; a button's transition writes it.
    glm::vec4 tint{1.0f};

    RectTransform* rectTransform() const { return rect; }
    // The root canvas this graphic is drawn by (null when not under one).
    Canvas* canvas() const;

    // Appends the graphic's triangles for its laid-out rectangle.
    virtual void Populate(UIVertexWriter& out, const UIRect& area) = 0;
    // The laid-out rectangle grown by touchPadding: where the finger hits this graphic.
    UIRect TouchRect(const UIRect& area) const;
    // Whether a point of the touch rectangle (own space) counts as a hit; all of it by default.
    virtual bool HitsPoint(glm::vec2 /*local*/, const UIRect& /*area*/) const { return true; }

protected:
    void OnAttach() override;
    RectTransform* rect = nullptr;
};

}  // namespace engine
