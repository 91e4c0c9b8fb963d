// Weak handles to scene objects and components: they read empty once the target is destroyed,
// so a callback that outlives its scene (an ad result, a listener on a surviving object) can
// check before it touches anything. Engine core layer.
#pragma once
#include <cassert>
#include <memory>

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // T must be owned by a shared_ptr already (every GameObject and Component is).
    Ref(T* target) {
        if (target) {
            weak = std::shared_ptr<T>(target->SharedFromThis(), target);
        }
    }

    T* Get() const {
        auto locked = weak.lock();
        if (!locked || locked->IsDestroyed()) return nullptr;
        return locked.get();
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "Ref used after its object was destroyed: check it with `if (ref)` first");
        return p;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { weak.reset(); }

private:
    std::weak_ptr<T> weak;
};

}  // namespace engine
