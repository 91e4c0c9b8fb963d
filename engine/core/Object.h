// The base of everything that lives in a scene: shared ownership by the engine, weak handles
// for everyone else, and a destroyed mark that handles read as empty. Engine core layer.
#pragma once
#include <memory>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::shared_ptr<Object> SharedFromThis() { return shared_from_this(); }
    bool IsDestroyed() const { return destroyed; }

protected:
    friend class Engine;
    friend class GameObject;
    bool destroyed = false;
};

}  // namespace engine
