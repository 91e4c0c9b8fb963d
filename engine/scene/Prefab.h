// A template object: a named recipe that builds a fresh copy under a parent. Engine scene layer.
// The copy is assembled with notifications held back, then woken as a whole, so a template's
// behaviours see their fields set in Awake, as with objects of a loaded scene.
#pragma once
#include <functional>
#include <string>

namespace engine {

class GameObject;
class Transform;

struct Prefab {
    std::string name;
    std::function<GameObject*(Transform* parent)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

}  // namespace engine
