/*
 * Works out where an interface rectangle lies from its anchors, its pivot and the rectangles above
 * it. Sizes and matrices are computed afresh on each call by walking up the parents, until a root
 * canvas or an object without an interface parent ends the chain. LocalMatrix places one rectangle
 * in its parent, and canvasMatrix multiplies these up the chain. SyncTransform then settles the
 * laid-out place with the object's Transform, which the game may have moved meanwhile.
 */
#include "engine/ui/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace ui2d {
glm::mat3 Translate(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }
}  // namespace ui2d

namespace {
const Canvas* RootCanvasOn(const GameObject* go) {
    const Canvas* c = go->GetComponent<Canvas>();
    return (c && c->isRootCanvas()) ? c : nullptr;
}
}  // namespace

// Without this the first SyncTransform would take an offset already in the Transform for a move
// and add it to anchoredPosition.
void RectTransform::OnAttach() {
    // A new element takes its Transform's offset (zero for a fresh object) as its own.
    lastSyncedLocal = glm::vec2(transform()->localPosition);
}

RectTransform* RectTransform::parentRectTransform() const {
    Transform* p = transform() ? transform()->parent() : nullptr;
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

UIRect RectTransform::parentRect() const {
    if (const Canvas* c = RootCanvasOn(gameObject())) {
        glm::vec2 size = c->size();
        return {0.0f, 0.0f, size.x, size.y};
    }
    if (RectTransform* p = parentRectTransform()) return p->rect();
    return {};
}

UIRect RectTransform::rect() const {
    if (const Canvas* c = RootCanvasOn(gameObject())) {
        // What its children are laid out in: the safe area, around the canvas's middle.
        glm::vec2 half = c->size() * 0.5f;
        UIRect safe = c->safeRect();
        return {safe.x - half.x, safe.y - half.y, safe.width, safe.height};
    }
    UIRect parent = parentRect();
    // Anchors 0 to 1 in a 1080-wide parent with a sizeDelta of -80 give a width of 1000, from x
    // -500 to 500 at pivot 0.5.
    glm::vec2 size = (anchorMax - anchorMin) * parent.size() + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    UIRect parent = parentRect();
    // In a 1000-wide parent, anchors 0.25 to 0.75 already span 500, so a wanted 300 is stored as a
    // sizeDelta of -200.
    float spread = (anchorMax[i] - anchorMin[i]) * parent.size()[i];
    sizeDelta[i] = size - spread;
}

void RectTransform::StretchToParent() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {0.0f, 0.0f};
    anchoredPosition = {0.0f, 0.0f};
}

glm::vec2 RectTransform::LocalPivotPosition(const UIRect& parent) const {
    glm::vec2 boxMin = parent.min() + anchorMin * parent.size();
    glm::vec2 boxMax = parent.min() + anchorMax * parent.size();
    return glm::mix(boxMin, boxMax, pivot) + anchoredPosition;
}

glm::mat3 RectTransform::LocalMatrix(const UIRect& parent) const {
    glm::mat3 m = ui2d::Translate(LocalPivotPosition(parent));
    if (RootCanvasOn(gameObject())) return m;  // a root canvas is never turned or scaled
    const Transform* t = transform();
    // Only the x and y of the turned axes are kept, so a tilt out of the plane flattens the
    // element: 60 degrees about y halves its width.
    glm::mat3 r = glm::mat3_cast(t->localRotation);
    glm::mat3 rs(1.0f);
    rs[0] = glm::vec3(r[0].x * t->localScale.x, r[0].y * t->localScale.x, 0.0f);
    rs[1] = glm::vec3(r[1].x * t->localScale.y, r[1].y * t->localScale.y, 0.0f);
    return m * rs;
}

glm::mat3 RectTransform::canvasMatrix() const {
    if (RectTransform* p = parentRectTransform(); p && !RootCanvasOn(gameObject()))
        return p->canvasMatrix() * LocalMatrix(p->rect());
    return LocalMatrix(parentRect());
}

std::array<glm::vec2, 4> RectTransform::GetWorldCorners() const {
    UIRect r = rect();
    glm::mat3 m = canvasMatrix();
    return {ui2d::Apply(m, {r.x, r.y}), ui2d::Apply(m, {r.x, r.y + r.height}),
            ui2d::Apply(m, {r.x + r.width, r.y + r.height}), ui2d::Apply(m, {r.x + r.width, r.y})};
}

glm::vec2 RectTransform::position() const { return ui2d::Apply(canvasMatrix(), {0.0f, 0.0f}); }

void RectTransform::SetPosition(glm::vec2 canvasPoint) {
    glm::mat3 parentToCanvas(1.0f);
    if (RectTransform* p = parentRectTransform(); p && !RootCanvasOn(gameObject())) parentToCanvas = p->canvasMatrix();
    glm::vec2 local = ui2d::Apply(glm::inverse(parentToCanvas), canvasPoint);
    // LocalPivotPosition already contains anchoredPosition, so the difference is added, not
    // assigned.
    anchoredPosition += local - LocalPivotPosition(parentRect());
}

void RectTransform::SyncTransform(glm::vec2 localPivot) {
    Transform* t = transform();
    glm::vec2 current(t->localPosition);
    // The exact comparison works because this method stored the same floats last time. Laid out at
    // x 100 but found at 130, anchoredPosition grows by 30, and the next layout arrives at 130 by
    // itself.
    if (current != lastSyncedLocal) {
        // Someone moved the object through its Transform (or re-parented it keeping its
        // place): the pivot stays where they put it.
        anchoredPosition += current - localPivot;
        localPivot = current;
    }
    t->localPosition.x = localPivot.x;
    t->localPosition.y = localPivot.y;
    lastSyncedLocal = localPivot;
}

}  // namespace engine
