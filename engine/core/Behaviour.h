// A component with notifications: the base of every game behaviour. Engine core layer.
//
// Notification order (what the game relies on):
//   Awake       once, when the object is first active in the hierarchy (or at creation if active)
//   OnEnable    each time it becomes active and enabled
//   Start       once, in the Start phase of the first frame after it became active and enabled
//   Update      every frame while active and enabled, in creation order
//   LateUpdate  every frame after routines resumed
//   OnDisable   each time it stops being active or enabled
//   OnDestroy   once, when destroyed (only if Awake ran)
// Deactivating the object stops every timed routine of its behaviours.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/PointerEventData.h"
#include "engine/routine/Routine.h"

namespace engine {

class Behaviour : public Component {
public:
    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Runs the routine at once up to its first wait; refused (empty handle, a warning) when
    // the object is inactive, because an inactive object's routines never run.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle& handle);
    void StopAllCoroutines();

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Application.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // The finger on this object's collider.
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    // The finger on this interface element. The event goes to the nearest object up the parent
    // chain with a behaviour that overrides the handler (the defaults mark it unhandled).
    virtual void OnPointerDown(PointerEventData& e) { e.unhandled = true; }
    virtual void OnPointerUp(PointerEventData& e) { e.unhandled = true; }
    virtual void OnPointerClick(PointerEventData& e) { e.unhandled = true; }
    virtual void OnBeginDrag(PointerEventData& e) { e.unhandled = true; }
    virtual void OnDrag(PointerEventData& e) { e.unhandled = true; }
    virtual void OnEndDrag(PointerEventData& e) { e.unhandled = true; }
    // Something dragged was released over this element.
    virtual void OnDrop(PointerEventData& e) { e.unhandled = true; }

    bool hasAwoken() const { return awoken; }
    bool hasStarted() const { return started; }

private:
    friend class Engine;
    friend class GameObject;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool enableSent = false;  // OnEnable sent and not yet matched by OnDisable
    uint64_t creationId = 0;
};

}  // namespace engine
