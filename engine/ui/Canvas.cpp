/*
 * Lays out a tree of interface objects in canvas units, then draws it and finds what a finger
 * touches. Layout walks the tree parent first and fills laidOut with one item per enabled graphic,
 * holding its matrix, area, alpha and clip. Draw goes through that list forwards and Raycast
 * backwards, so the graphic drawn last is the first to be hit. Both rely on the latest Layout, so
 * a moved object is drawn and touched at its old place until Layout runs again. Canvas units have
 * y up from the bottom, screen pixels y down from the top.
 */
#include "engine/ui/Canvas.h"
#include <algorithm>
#include <cmath>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

// The smaller ratio wins, so the whole reference fits in the target. A 1080x1920 reference on a
// 540x1200 target gives min(0.5, 0.625) = 0.5.
float CanvasScale(glm::vec2 reference, glm::vec2 target) {
    if (reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    return std::min(target.x / reference.x, target.y / reference.y);
}

// The canvas grows along the side with room to spare: 1080x1920 on 540x1200 has scale 0.5 and
// becomes 1080x2400. It is never smaller than the reference, which is also the answer for an empty
// target.
glm::vec2 CanvasSize(glm::vec2 reference, glm::vec2 target) {
    float scale = CanvasScale(reference, target);
    if (scale <= 0.0f || target.x <= 0.0f || target.y <= 0.0f) return reference;
    // The side that fits exactly stays the reference's, free of rounding.
    glm::vec2 size = target / scale;
    if (target.x / reference.x <= target.y / reference.y)
        size.x = reference.x;
    else
        size.y = reference.y;
    return glm::max(size, reference);
}

namespace {
glm::vec2 RenderSize() {
    const ScreenState& s = Engine::Current().screen;
    return {static_cast<float>(s.renderWidth), static_cast<float>(s.renderHeight)};
}

// The axis-aligned box around a transformed rectangle. All four corners are needed because after a
// turn any of them can be the outermost; the box of a turned rectangle is larger than the
// rectangle itself.
UIRect Bounds(const glm::mat3& m, const UIRect& r) {
    glm::vec2 a = ui2d::Apply(m, r.min()), b = ui2d::Apply(m, r.max());
    glm::vec2 c = ui2d::Apply(m, {r.x, r.y + r.height}), d = ui2d::Apply(m, {r.x + r.width, r.y});
    glm::vec2 lo = glm::min(glm::min(a, b), glm::min(c, d)), hi = glm::max(glm::max(a, b), glm::max(c, d));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// A layer stretched over its whole parent, unturned and unscaled: under the canvas it covers the
// screen, safe area or not.
bool CoversParent(const RectTransform& rt, const Transform& t) {
    // The comparisons are exact, so even a tiny offset makes a layer count as an ordinary one that
    // stays in the safe area.
    return rt.anchorMin == glm::vec2(0.0f) && rt.anchorMax == glm::vec2(1.0f) && rt.sizeDelta == glm::vec2(0.0f) &&
           rt.anchoredPosition == glm::vec2(0.0f) && t.localRotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) &&
           t.localScale == glm::vec3(1.0f);
}

// Rectangles that do not meet give a zero size, never a negative one.
UIRect Intersect(const UIRect& a, const UIRect& b) {
    glm::vec2 lo = glm::max(a.min(), b.min()), hi = glm::min(a.max(), b.max());
    return {lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
}
}  // namespace

void Canvas::OnAttach() {
    rect = gameObject()->GetComponent<RectTransform>();
    if (!rect) rect = gameObject()->AddComponent<RectTransform>();
    rect->StretchToParent();
    CanvasSystem::Get().Register(std::static_pointer_cast<Canvas>(SharedFromThis()));
    // The finger reaches interface elements and colliders once a scene has a canvas.
    EventSystem::Get();
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

float Canvas::scaleFactor() const { return CanvasScale(referenceResolution, RenderSize()); }

glm::vec2 Canvas::size() const { return CanvasSize(referenceResolution, RenderSize()); }

// The part of the canvas the tree is laid out in. On a 1080x2400 screen at scale 1, a safe area
// with y 120 and height 2200 starts at 2400 - 2320 = 80 units from the bottom.
UIRect Canvas::safeRect() const {
    const glm::vec2 whole = size();
    if (behindScene) return {0.0f, 0.0f, whole.x, whole.y};
    const ScreenRect safe = Engine::Current().screen.SafeArea();
    const glm::vec2 px = RenderSize();
    // A safe area covering the screen returns the canvas size untouched by division, because
    // Layout compares the two exactly to decide whether the area was narrowed.
    if (safe.x <= 0.0f && safe.y <= 0.0f && safe.width >= px.x && safe.height >= px.y) return {0.0f, 0.0f, whole.x, whole.y};
    const float s = scaleFactor();
    // Pixels are y down from the top, canvas units y up from the bottom.
    return {safe.x / s, whole.y - (safe.y + safe.height) / s, safe.width / s, safe.height / s};
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screenPx) const {
    glm::vec2 p = screenPx / scaleFactor();
    return {p.x, size().y - p.y};
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvasPoint) const {
    return glm::vec2(canvasPoint.x, size().y - canvasPoint.y) * scaleFactor();
}

void Canvas::Layout() {
    // Emptied before the early return, so a disabled canvas draws nothing and takes no touches.
    laidOut.clear();
    if (!rect || !isActiveAndEnabled()) return;
    // The root always covers the reference exactly, its pivot in the middle.
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    rect->anchoredPosition = {0.0f, 0.0f};
    rect->pivot = {0.5f, 0.5f};
    const glm::vec2 whole = size();
    glm::vec2 centre = whole * 0.5f;
    Transform* t = transform();
    t->localPosition.x = centre.x;
    t->localPosition.y = centre.y;
    rect->SyncTransform(centre);
    glm::mat3 toCanvas = ui2d::Translate(centre);
    // Areas are measured from their own pivot: a 1080x2400 canvas runs from (-540, -1200), and
    // toCanvas adds the centre back to put its lower left corner at (0, 0).
    UIRect area{-centre.x, -centre.y, whole.x, whole.y};
    // The tree is laid out in the safe area; the canvas's own graphics cover the screen.
    const UIRect safe = safeRect();
    UIRect layoutArea{safe.x - centre.x, safe.y - centre.y, safe.width, safe.height};
    const bool narrowed = safe.x != 0.0f || safe.y != 0.0f || safe.width != whole.x || safe.height != whole.y;

    // The canvas object's own graphics (a full-screen backdrop) come first.
    float alpha = 1.0f;
    bool blocks = true;
    if (auto* group = gameObject()->GetComponent<CanvasGroup>()) {
        alpha = group->alpha;
        blocks = group->blocksRaycasts;
    }
    for (auto& c : gameObject()->allComponents())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && !c->IsDestroyed() && g->enabled())
            laidOut.push_back({g, toCanvas, area, alpha, blocks && g->raycastTarget, false, {}});
    for (int i = 0; i < t->childCount(); ++i)
        LayoutNode(t->GetChild(i), toCanvas, layoutArea, alpha, blocks, false, {}, narrowed);
}

// Places one object and then its children. parentArea is measured from the parent's pivot, while
// clip is in canvas units. Alpha, blocking and clip are passed by value, so what a node changes
// reaches its descendants but not its siblings. An inactive node drops its whole subtree.
void Canvas::LayoutNode(Transform* node, const glm::mat3& parentToCanvas, const UIRect& parentArea, float alpha,
                        bool blocks, bool clipped, UIRect clip, bool edgeToEdge) {
    GameObject* go = node->gameObject();
    if (!go->activeSelf()) return;
    // One pass over the components finds what layout needs.
    RectTransform* rt = nullptr;
    CanvasGroup* group = nullptr;
    const RectMask2D* mask = nullptr;
    // Graphics are queued with blank placement, since the group or mask that affects them may come
    // later in the component list. Items from this index on are filled in below, before any child
    // adds its own.
    const size_t firstItem = laidOut.size();
    for (auto& c : go->allComponents()) {
        if (c->IsDestroyed()) continue;
        Component* p = c.get();
        if (auto* g = dynamic_cast<Graphic*>(p)) {
            if (g->enabled()) laidOut.push_back({g, {}, {}, 0.0f, g->raycastTarget, false, {}});
        } else if (auto* r = dynamic_cast<RectTransform*>(p)) {
            if (!rt) rt = r;
        } else if (auto* cg = dynamic_cast<CanvasGroup*>(p)) {
            group = cg;
        } else if (auto* m = dynamic_cast<RectMask2D*>(p)) {
            mask = m;
        }
    }

    glm::mat3 toCanvas = parentToCanvas;
    UIRect area = parentArea;
    if (rt) {
        glm::vec2 localPivot = rt->LocalPivotPosition(parentArea);
        rt->SyncTransform(localPivot);
        localPivot = rt->LocalPivotPosition(parentArea);
        // Anchors take a share of the parent and sizeDelta adds to it: anchors 0 to 1 in a parent
        // 1080 wide with sizeDelta -40 give 1040, and a pivot of 0.5 then starts the area at -520.
        glm::vec2 size = (rt->anchorMax - rt->anchorMin) * parentArea.size() + rt->sizeDelta;
        area = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
        const Transform* t = node;
        glm::mat3 rs(1.0f);
        if (t->localRotation != glm::quat(1.0f, 0.0f, 0.0f, 0.0f) || t->localScale != glm::vec3(1.0f)) {
            glm::mat3 r = glm::mat3_cast(t->localRotation);
            // Only the x and y parts of the rotation are kept, so a turn about the x or y axis
            // appears as a flattening.
            rs[0] = glm::vec3(r[0].x * t->localScale.x, r[0].y * t->localScale.x, 0.0f);
            rs[1] = glm::vec3(r[1].x * t->localScale.y, r[1].y * t->localScale.y, 0.0f);
        }
        // Read from right to left: scale and turn about the pivot, move the pivot to its place in
        // the parent, then apply the parent's own placement.
        toCanvas = parentToCanvas * ui2d::Translate(localPivot) * rs;
    }
    // Only an unbroken chain of whole-parent layers from the canvas down runs under the edges
    // the safe area keeps clear.
    edgeToEdge = edgeToEdge && rt && CoversParent(*rt, *node) && !clipped;
    if (group) {
        if (group->ignoreParentGroups) {
            alpha = group->alpha;
            blocks = group->blocksRaycasts;
        } else {
            alpha *= group->alpha;
            blocks = blocks && group->blocksRaycasts;
        }
    }
    // Only this node's graphics get the widened area; its children are still laid out in area,
    // which keeps them inside the safe area.
    UIRect drawnArea = area;
    if (edgeToEdge) {
        const glm::vec2 whole = size();
        const glm::mat3 toLocal = glm::inverse(toCanvas);
        glm::vec2 lo = ui2d::Apply(toLocal, {0.0f, 0.0f}), hi = ui2d::Apply(toLocal, whole);
        drawnArea = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    // A mask clips its own picture to its whole rectangle (a frame the padding keeps clear of is
    // drawn whole) and what is below it to the rectangle less the padding.
    const UIRect ownArea = Bounds(toCanvas, area);
    const bool ownClipped = clipped || mask;
    const UIRect ownClip = !mask ? clip : clipped ? Intersect(clip, ownArea) : ownArea;
    for (size_t i = firstItem; i < laidOut.size(); ++i) {
        Item& item = laidOut[i];
        item.toCanvas = toCanvas;
        item.area = drawnArea;
        item.alpha = alpha;
        item.hittable = item.hittable && blocks;
        item.clipped = ownClipped;
        item.clip = ownClip;
    }
    if (mask) {
        const glm::vec4& pad = mask->padding;
        // Padding is left, bottom, right, top: a mask 200 wide with x 10 and z 20 leaves 170.
        // Padding larger than the mask leaves nothing visible below it.
        const UIRect inner{area.x + pad.x, area.y + pad.y, std::max(0.0f, area.width - pad.x - pad.z),
                           std::max(0.0f, area.height - pad.y - pad.w)};
        UIRect own = Bounds(toCanvas, inner);
        clip = clipped ? Intersect(clip, own) : own;
        clipped = true;
    }
    for (int i = 0; i < node->childCount(); ++i)
        LayoutNode(node->GetChild(i), toCanvas, area, alpha, blocks, clipped, clip, edgeToEdge);
}

void Canvas::Draw(DrawList& out) {
    UIVertexWriter writer;
    writer.list = &out;
    writer.scale = scaleFactor();
    writer.offset = {0.0f, 0.0f};
    // The interface is drawn at the screen's resolution; a backdrop goes with the scene.
    if (!behindScene) writer.density = std::min(Engine::Current().screen.InterfaceScaleX(), Engine::Current().screen.InterfaceScaleY());
    writer.canvasHeight = size().y;
    bool pushed = false;
    ClipRect current;
    for (const Item& item : laidOut) {
        if (item.clipped) {
            const float s = writer.scale;
            // The clip's top edge becomes the pixel y, since pixels count downwards. The start is
            // rounded down and the size up to whole pixels.
            ClipRect px{static_cast<int>(std::floor(writer.offset.x + item.clip.x * s)),
                        static_cast<int>(std::floor(writer.offset.y + (writer.canvasHeight - item.clip.max().y) * s)),
                        static_cast<int>(std::ceil(item.clip.width * s)), static_cast<int>(std::ceil(item.clip.height * s))};
            // Neighbouring items with the same pixel clip share one push. Clips are replaced
            // rather than nested, because Layout has already intersected each with those above it.
            if (!pushed || !(px == current)) {
                if (pushed) out.PopClip();
                out.PushClip(px);
                current = px;
                pushed = true;
            }
        } else if (pushed) {
            out.PopClip();
            pushed = false;
        }
        writer.toCanvas = item.toCanvas;
        writer.alpha = item.alpha;
        item.graphic->Populate(writer, item.area);
    }
    if (pushed) out.PopClip();
}

// The clip is tested in canvas units, but the graphic's area in its own space, so the point goes
// through the inverse matrix first. HitsPoint is asked only for points within TouchRect; a refusal
// lets the search go on to graphics beneath.
Graphic* Canvas::Raycast(glm::vec2 screenPx) const {
    glm::vec2 p = ScreenToCanvas(screenPx);
    for (auto it = laidOut.rbegin(); it != laidOut.rend(); ++it) {
        if (!it->hittable) continue;
        if (it->clipped && !it->clip.Contains(p)) continue;
        glm::vec2 local = ui2d::Apply(glm::inverse(it->toCanvas), p);
        if (it->graphic->TouchRect(it->area).Contains(local) && it->graphic->HitsPoint(local, it->area)) return it->graphic;
    }
    return nullptr;
}

}  // namespace engine
