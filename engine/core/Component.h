// A piece of behaviour or data attached to a GameObject. Engine core layer.
#pragma once
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    template <class T>
    T* GetComponent() const;

protected:
    // Called once when the component is attached, before any notification; a place for
    // wiring that needs the owner (a RectTransform registering with its canvas, say).
    virtual void OnAttach() {}

private:
    friend class GameObject;
    GameObject* owner = nullptr;
};

}  // namespace engine
