// A named node of a scene: a Transform, a list of components, an active switch, a layer.
// Engine core layer. Objects are owned by the Engine; everyone else holds raw pointers within
// a scene or Ref handles across scenes. Destroy takes effect at the end of the frame.
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Behaviour;

class GameObject : public Object {
public:
    // Creates an active object under parent (or at the root of the scene).
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    // Marks an object and its children for destruction at the end of this frame.
    static void Destroy(GameObject* object);
    // The first active object whose name path ("Canvas/Panel/Button") ends with pathSuffix.
    static GameObject* Find(const std::string& pathSuffix);

    std::string name;
    int layer = 0;
    std::string tag;

    Transform* transform() const { return transformComponent; }
    bool activeSelf() const { return selfActive; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    // Keeps this object (a root object) alive across scene loads.
    void DontDestroyOnLoad();
    bool survivesLoads() const { return surviveLoads; }

    // The name path from the root, "Root/Child/Grandchild".
    std::string Path() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(component);
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) found.push_back(t);
        return found;
    }

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (int i = 0; i < transformComponent->childCount(); ++i)
            if (T* t = transformComponent->GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = transformComponent; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::shared_ptr<Component>>& allComponents() const { return components; }
    uint64_t creationIndex() const { return creationId; }

private:
    friend class Engine;
    friend class Transform;
    friend class Behaviour;

    void Attach(std::shared_ptr<Component> component);
    // Sends enable/disable notifications after the object's place or switch changed.
    void HierarchyActivityChanged(bool wasActiveInHierarchy);
    void Activate();    // this subtree became active in the hierarchy
    void Deactivate();  // this subtree stopped being active in the hierarchy

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* c : GetComponents<T>()) found.push_back(c);
        for (int i = 0; i < transformComponent->childCount(); ++i)
            transformComponent->GetChild(i)->gameObject()->CollectInChildren(found, includeInactive);
    }

    std::vector<std::shared_ptr<Component>> components;
    Transform* transformComponent = nullptr;
    bool selfActive = true;
    bool surviveLoads = false;
    bool pendingDestroy = false;
    bool awaitingWake = false;  // built inside a scene or template build that has not ended yet
    uint64_t creationId = 0;
};

template <class T>
T* Component::GetComponent() const {
    return owner ? owner->GetComponent<T>() : nullptr;
}

}  // namespace engine
