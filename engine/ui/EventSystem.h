// Turns the finger into interface and collider events, once per frame in the engine's input
// stage. Engine ui layer; an engine service (EventSystem::Get(), made by the first canvas).
//   Interface: the topmost hittable graphic under the finger (last drawn first) is the element
//   hit. OnPointerDown/Up/Click, OnBeginDrag/OnDrag/OnEndDrag and OnDrop go to the nearest object
//   up the parent chain whose behaviours handle them. A click needs the release over the element
//   pressed, no drag taken over by another handler, and a tap: a finger that strays more than
//   tapSlop canvas units from where it went down (at any sample, even one between two frames)
//   is a stroke, and clicks nothing: the pressed element hears OnPointerUp then, unless it is the
//   one being dragged. A drag starts once the finger has moved dragThreshold canvas units.
//   Release order: OnDrop, OnEndDrag, OnPointerUp, OnPointerClick. The press and the release
//   are found where the finger went down and where it lifted, though both fall in one frame.
//   Colliders: when no interface element is under the finger at the press, the collider hit by
//   the main camera's ray gets OnMouseDown, then OnMouseDrag every later frame while held, and
//   OnMouseUp at the release (on every active behaviour of its object).
#pragma once
#include <glm/glm.hpp>
#include "engine/core/Engine.h"
#include "engine/core/PointerEventData.h"
#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
class GameObject;

class EventSystem : public Engine::ServiceBase {
public:
    static EventSystem& Get();
    // Whether an interface element is under the finger this frame (false without an event system).
    static bool IsPointerOverGameObject();

    float dragThreshold = 10.0f;  // canvas units (reference pixels)
    // How far a finger may roll while it taps, in canvas units: about 2.5 mm on a phone, where
    // the 1080 units across span some 65-70 mm (about 16 units a millimetre). That is twice the
    // slop phones give a tap before they call it a scroll (8 density-independent pixels, 21
    // units there) for a finger that rocks as it lifts, and a stroke over the grave leaves it
    // behind within its first frame or two.
    float tapSlop = 40.0f;
    bool sendColliderEvents = true;

    // One frame of input; the input hook calls it.
    void Process();

    bool pointerOverUI() const { return overUI; }
    GameObject* pressedObject() const { return press.Get(); }
    GameObject* draggedObject() const { return drag.Get(); }
    GameObject* colliderObject() const { return mouseTarget.Get(); }
    const PointerEventData& pointerData() const { return data; }

    using Call = void (*)(Behaviour&, PointerEventData&);
    // Sends an event to the behaviours of the first object from start upwards that handles it;
    // the object that handled it, or null.
    static GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& e, Call call);
    // Sends an event to the behaviours of one object; whether any handled it.
    static bool Execute(GameObject* target, PointerEventData& e, Call call);

private:
    void Press(GameObject* hit, glm::vec2 at);
    void Move(GameObject* hit);
    void Stray(glm::vec2 at, float scale);
    void Release(GameObject* hit);
    void ColliderEvents(bool pressed, bool released, glm::vec2 pressAt, bool pressOverUI);
    float CanvasScaleNow() const;

    PointerEventData data;
    Ref<GameObject> pressHit;     // the element hit at the press
    Ref<GameObject> press;        // the pressed element (the one that took the down, a control, or the hit)
    Ref<GameObject> drag;         // the drag handler once a drag began
    Ref<GameObject> mouseTarget;  // the collider's object pressed
    bool pressActive = false;
    bool dragResolved = false;    // a drag was looked for (found or not)
    bool dragging = false;
    bool eligibleForClick = false;
    bool upSent = false;
    bool overUI = false;
    glm::vec2 lastPosition{0.0f};
};

}  // namespace engine
