/*
 * Each frame, Process lays out the canvases, finds the graphic under the finger and runs Press,
 * Move, Stray and Release in that order, so a touch that begins and ends within one frame still
 * goes through them in sequence. They share one PointerEventData and the references Press records,
 * which Release clears. Events either climb the parent chain through ExecuteHierarchy or go to one
 * object through Execute. Collider events come last and keep their own target, apart from the
 * interface press.
 */
#include "engine/ui/EventSystem.h"
#include <cmath>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {
// A handler that throws counts as having taken the event: it is logged, and the event stops there.
void CallDown(Behaviour& b, PointerEventData& e) { Guarded(&b, "OnPointerDown", [&] { b.OnPointerDown(e); }); }
void CallUp(Behaviour& b, PointerEventData& e) { Guarded(&b, "OnPointerUp", [&] { b.OnPointerUp(e); }); }
void CallClick(Behaviour& b, PointerEventData& e) { Guarded(&b, "OnPointerClick", [&] { b.OnPointerClick(e); }); }
void CallBeginDrag(Behaviour& b, PointerEventData& e) { Guarded(&b, "OnBeginDrag", [&] { b.OnBeginDrag(e); }); }
void CallDrag(Behaviour& b, PointerEventData& e) { Guarded(&b, "OnDrag", [&] { b.OnDrag(e); }); }
void CallEndDrag(Behaviour& b, PointerEventData& e) { Guarded(&b, "OnEndDrag", [&] { b.OnEndDrag(e); }); }
void CallDrop(Behaviour& b, PointerEventData& e) { Guarded(&b, "OnDrop", [&] { b.OnDrop(e); }); }

// Collider notifications go to every active behaviour of the object.
template <class F>
void SendToBehaviours(GameObject* go, F&& f) {
    if (!go) return;
    auto comps = go->allComponents();  // copied: a handler may add components or destroy the object
    for (auto& c : comps) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        // Checked again for each component, because an earlier handler may have destroyed or
        // disabled a later one in the copied list.
        if (b && !b->IsDestroyed() && b->isActiveAndEnabled()) f(*b);
    }
}

bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}
}  // namespace

EventSystem& EventSystem::Get() {
    Engine& engine = Engine::Current();
    if (auto* s = engine.Service<EventSystem>()) return *s;
    auto* s = engine.AddService(std::make_unique<EventSystem>());
    // The hook is added only when the service is created, so repeated Get calls do not make
    // Process run twice a frame. It holds a plain pointer to the service the engine owns.
    engine.AddFrameHook(Engine::HookStage::Input, [s] { s->Process(); });
    return *s;
}

bool EventSystem::IsPointerOverGameObject() {
    // Looks the service up instead of calling Get, so asking never creates one. The answer dates
    // from the last Process.
    if (!Engine::HasCurrent()) return false;
    auto* s = Engine::Current().Service<EventSystem>();
    return s && s->overUI;
}

bool EventSystem::Execute(GameObject* target, PointerEventData& e, Call call) {
    if (!target || target->IsDestroyed() || !target->activeInHierarchy()) return false;
    bool handled = false;
    auto comps = target->allComponents();
    for (auto& c : comps) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || b->IsDestroyed() || !b->isActiveAndEnabled()) continue;
        // Cleared before each call: a handler declines by leaving the flag true, and one that
        // never touches it has taken the event. The loop does not stop at a taker, so the object's
        // other active behaviours hear the event too.
        e.unhandled = false;
        call(*b, e);
        if (!e.unhandled) handled = true;
    }
    e.unhandled = false;
    return handled;
}

GameObject* EventSystem::ExecuteHierarchy(GameObject* start, PointerEventData& e, Call call) {
    for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent()) {
        // Held: a handler may destroy the object (it stays readable until the frame's end).
        GameObject* go = t->gameObject();
        if (Execute(go, e, call)) return go;
        // A handler that declined but destroyed its object ends the climb, and no taker is
        // reported.
        if (go->IsDestroyed()) return nullptr;
    }
    return nullptr;
}

float EventSystem::CanvasScaleNow() const {
    auto roots = CanvasSystem::Get().RootCanvases();
    // The first root canvas's scale serves for all distances. At a scale of 0.5, the drag
    // threshold of 10 units is 5 pixels.
    if (!roots.empty()) return roots.front()->scaleFactor();
    const ScreenState& s = Engine::Current().screen;
    return CanvasScale({1080.0f, 1920.0f}, {static_cast<float>(s.renderWidth), static_cast<float>(s.renderHeight)});
}

void EventSystem::Process() {
    Engine& engine = Engine::Current();
    const InputSystem& in = engine.input;
    // The release frame counts as well, since held may be false by then while Release still needs
    // the graphic under the finger.
    const bool tracked = in.held || in.pressedThisFrame || in.releasedThisFrame;
    // Where the finger went down: its first sample when it went down this frame.
    const glm::vec2 pressAt = in.pressedThisFrame && !in.samples.empty() ? in.samples.front().position : in.position;
    GameObject* hit = nullptr;
    GameObject* pressHitNow = nullptr;
    if (tracked) {
        CanvasSystem& canvases = CanvasSystem::Get();
        // Must come before the raycasts, which read the rectangles of the latest layout.
        canvases.LayoutAll();
        if (Graphic* g = canvases.Raycast(in.position)) hit = g->gameObject();
        pressHitNow = hit;
        if (in.pressedThisFrame && pressAt != in.position) {
            Graphic* g = canvases.Raycast(pressAt);
            pressHitNow = g ? g->gameObject() : nullptr;
        }
    }
    overUI = hit != nullptr;
    data.position = in.position;
    data.pointerEnter = hit;

    if (in.pressedThisFrame) Press(pressHitNow, pressAt);
    if (pressActive) Move(hit);
    // Runs after Move, so an element that has just become the drag handler is known to Stray and
    // is not sent an early up.
    if (pressActive && eligibleForClick) {
        const float scale = CanvasScaleNow();
        for (const PointerSample& s : in.samples) Stray(s.position, scale);
    }
    if (in.releasedThisFrame && pressActive) Release(hit);
    if (sendColliderEvents) ColliderEvents(in.pressedThisFrame, in.releasedThisFrame, pressAt, pressHitNow != nullptr);
    lastPosition = in.position;
}

void EventSystem::Press(GameObject* hit, glm::vec2 at) {
    data = PointerEventData{};
    // Setting lastPosition here makes the first delta run from the touch point and not from where
    // the previous touch ended.
    data.position = data.pressPosition = lastPosition = at;
    data.pointerEnter = hit;
    // A press on no element leaves this false, so Move, Stray and Release do nothing for that
    // touch, even if the finger later slides onto a button.
    pressActive = hit != nullptr;
    dragResolved = dragging = upSent = false;
    eligibleForClick = pressActive;
    pressHit = hit;
    press = nullptr;
    drag = nullptr;
    if (!hit) return;
    // A touch stops any scroll view under the finger from gliding on.
    for (Transform* t = hit->transform(); t; t = t->parent())
        if (auto* sr = t->gameObject()->GetComponent<ScrollRect>()) sr->StopMovement();
    GameObject* pressed = ExecuteHierarchy(hit, data, CallDown);
    // When no behaviour takes the down, the nearest button or toggle still becomes the pressed
    // element, so a release over any part of it can click.
    if (!pressed) {
        for (Transform* t = hit->transform(); t && !pressed; t = t->parent())
            if (t->gameObject()->GetComponent<Button>() || t->gameObject()->GetComponent<Toggle>()) pressed = t->gameObject();
    }
    if (!pressed) pressed = hit;
    press = pressed;
    data.pointerPress = pressed;
}

// A finger that left the tap's circle is a stroke: the element it pressed lets go, unclicked.
void EventSystem::Stray(glm::vec2 at, float scale) {
    // At a scale of 0.5, 20 pixels are exactly 40 units and still a tap, while 25 pixels are 50
    // units and end it. Coming back does not restore the click.
    if (!eligibleForClick || glm::length(at - data.pressPosition) / (scale > 0.0f ? scale : 1.0f) <= tapSlop) return;
    eligibleForClick = false;
    GameObject* p = press.Get();
    if (p && !upSent && p != drag.Get()) {
        ExecuteHierarchy(p, data, CallUp);
        upSent = true;
    }
}

void EventSystem::Move(GameObject*) {
    const glm::vec2 pos = Engine::Current().input.position;
    data.position = pos;
    data.delta = pos - lastPosition;
    if (!dragging) {
        // The search for a drag handler runs once per touch; if none was found, later movement is
        // ignored here.
        if (dragResolved) return;
        float scale = CanvasScaleNow();
        if (glm::length(pos - data.pressPosition) / (scale > 0.0f ? scale : 1.0f) < dragThreshold) return;
        dragResolved = true;
        // The nearest object that takes the drag: it hears the begin and the first movement.
        GameObject* start = pressHit.Get();
        GameObject* found = nullptr;
        data.dragging = true;
        // Climbs from the element first hit, not from the pressed one, so a drag handler lying
        // between the two is found.
        for (Transform* t = start ? start->transform() : nullptr; t && !found; t = t->parent()) {
            GameObject* go = t->gameObject();
            data.pointerDrag = go;
            // Both events go to the same object before it is judged, so one that handles only
            // OnDrag can take the drag too.
            bool began = Execute(go, data, CallBeginDrag);
            bool moved = Execute(go, data, CallDrag);
            if (began || moved) found = go;
        }
        // Without a taker the press stays eligible for a click: a finger that moved 20 units is
        // past dragThreshold but within tapSlop.
        if (!found) {
            data.dragging = false;
            data.pointerDrag = nullptr;
            return;
        }
        dragging = true;
        drag = found;
        data.pointerDrag = found;
        // Another handler took the finger over: the pressed element lets go without a click.
        if (GameObject* p = press.Get(); p && p != found) {
            ExecuteHierarchy(p, data, CallUp);
            upSent = true;
            eligibleForClick = false;
        }
        return;
    }
    if (data.delta != glm::vec2(0.0f)) {
        if (GameObject* d = drag.Get()) Execute(d, data, CallDrag);
    }
}

void EventSystem::Release(GameObject* hit) {
    data.position = Engine::Current().input.position;
    data.pointerEnter = hit;
    if (dragging) {
        if (hit) ExecuteHierarchy(hit, data, CallDrop);
        if (GameObject* d = drag.Get()) Execute(d, data, CallEndDrag);
    }
    GameObject* p = press.Get();
    if (p && !upSent) ExecuteHierarchy(p, data, CallUp);
    // The release may be over a child of the pressed element, such as a button's label. The up is
    // sent first, and upSent keeps a stray's up from being repeated.
    if (p && eligibleForClick && hit && IsAncestorOrSelf(p, hit)) ExecuteHierarchy(p, data, CallClick);
    pressActive = dragging = dragResolved = eligibleForClick = upSent = false;
    data.dragging = false;
    pressHit = nullptr;
    press = nullptr;
    drag = nullptr;
}

void EventSystem::ColliderEvents(bool pressed, bool released, glm::vec2 pressAt, bool pressOverUI) {
    const InputSystem& in = Engine::Current().input;
    if (pressed) {
        // Cleared first, so a press on the interface or on empty space leaves no earlier object to
        // receive the drag and up events.
        mouseTarget = nullptr;
        if (!pressOverUI) {
            if (Camera* cam = Camera::main()) {
                RaycastHit rh;
                if (Physics::Raycast(cam->ScreenPointToRay(pressAt), rh) && rh.collider) {
                    mouseTarget = rh.collider->gameObject();
                    SendToBehaviours(mouseTarget.Get(), [](Behaviour& b) { Guarded(&b, "OnMouseDown", [&] { b.OnMouseDown(); }); });
                }
            }
        }
    } else if (in.held) {
        // The target stays the one found at the press, even when the finger has moved off its
        // collider.
        SendToBehaviours(mouseTarget.Get(), [](Behaviour& b) { Guarded(&b, "OnMouseDrag", [&] { b.OnMouseDrag(); }); });
    }
    if (released) {
        SendToBehaviours(mouseTarget.Get(), [](Behaviour& b) { Guarded(&b, "OnMouseUp", [&] { b.OnMouseUp(); }); });
        mouseTarget = nullptr;
    }
}

}  // namespace engine
