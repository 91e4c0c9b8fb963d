/*
 * Carries activity changes down the object tree. SetActive samples the old state,
 * HierarchyActivityChanged compares it with the new one, and Activate or Deactivate then notifies
 * the subtree, parents before children. Creation, lookup and deferred destruction go to the
 * current engine, where Attach also registers behaviours.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Guarded.h"

namespace engine {

Transform* Component::transform() const { return owner ? owner->transform() : nullptr; }

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return Engine::Current().CreateObject(name, parent);
}

void GameObject::Destroy(GameObject* object) {
    if (object) Engine::Current().Destroy(object);
}

GameObject* GameObject::Find(const std::string& pathSuffix) { return Engine::Current().FindByPath(pathSuffix); }

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transformComponent; t; t = t->parent())
        if (!t->gameObject()->selfActive) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (selfActive == value) return;
    // Sampled before the switch flips; under an inactive parent both states are false, so nothing
    // is sent.
    bool was = activeInHierarchy();
    selfActive = value;
    HierarchyActivityChanged(was);
}

void GameObject::HierarchyActivityChanged(bool wasActiveInHierarchy) {
    // Objects still being built are woken by EndBuild instead.
    if (awaitingWake || destroyed) return;
    bool now = activeInHierarchy();
    if (!wasActiveInHierarchy && now) Activate();
    if (wasActiveInHierarchy && !now) Deactivate();
}

void GameObject::Activate() {
    Engine::Current().WakeObject(this);
    auto kids = transformComponent->children;
    for (Transform* child : kids) {
        GameObject* go = child->gameObject();
        // This object is tested again for each child, because a handler may have switched it off
        // since the last one.
        if (go->selfActive && !go->destroyed && activeInHierarchy()) go->Activate();
    }
}

void GameObject::Deactivate() {
    Engine& engine = Engine::Current();
    auto comps = components;
    for (auto& c : comps) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b) continue;
        engine.routines.StopAll(b);
        if (b->enableSent) {
            b->enableSent = false;
            Guarded(b, "OnDisable", [b] { b->OnDisable(); });
        }
    }
    auto kids = transformComponent->children;
    for (Transform* child : kids) {
        GameObject* go = child->gameObject();
        // A child whose own switch is off was already inactive, so its subtree has nothing to
        // hear.
        if (go->selfActive && !go->destroyed) go->Deactivate();
    }
}

void GameObject::DontDestroyOnLoad() {
    // Scene loads and freezes read the flag on roots only, so the object must become one.
    if (transformComponent->parent()) transformComponent->SetParent(nullptr, true);
    surviveLoads = true;
}

std::string GameObject::Path() const {
    std::string path = name;
    for (Transform* t = transformComponent->parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
    return path;
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner = this;
    components.push_back(std::move(component));
    // The first Transform attached is kept for good; later ones do not replace it.
    if (!transformComponent) transformComponent = dynamic_cast<Transform*>(raw);
    raw->OnAttach();
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        Engine& engine = Engine::Current();
        // Registered before waking, so behaviours created by its Awake come later in update order.
        engine.RegisterBehaviour(b);
        if (!awaitingWake && !destroyed && activeInHierarchy()) engine.WakeObject(this);
    }
}

}  // namespace engine
