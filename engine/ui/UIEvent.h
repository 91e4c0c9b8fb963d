// A list of handlers an interface control calls: handlers bound when the scene is assembled
// (kept for the scene's life) and listeners added at run time (RemoveAllListeners drops only
// those). Engine ui layer. A bound handler whose object died is skipped, never called.
#pragma once
#include <functional>
#include <vector>
#include "engine/core/Ref.h"

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Handler = std::function<void(Args...)>;

    // A handler bound in the scene to an operation of a behaviour.
    template <class T>
    void Bind(T* target, void (T::*operation)(Args...)) {
        Ref<T> ref(target);
        bound.push_back([ref, operation](Args... args) {
            if (T* t = ref.Get()) (t->*operation)(args...);
        });
    }
    // A bound handler given as a callable (kept like Bind's).
    void Bind(Handler handler) { bound.push_back(std::move(handler)); }

    void AddListener(Handler handler) { listeners.push_back(std::move(handler)); }
    void RemoveAllListeners() { listeners.clear(); }
    size_t boundCount() const { return bound.size(); }
    size_t listenerCount() const { return listeners.size(); }

    // Bound handlers first, then listeners, each in the order added. Copies first: a handler may
    // add or remove listeners, or destroy the control.
    void Invoke(Args... args) const {
        auto b = bound;
        auto l = listeners;
        for (auto& h : b)
            if (h) h(args...);
        for (auto& h : l)
            if (h) h(args...);
    }

private:
    std::vector<Handler> bound;
    std::vector<Handler> listeners;
};

}  // namespace engine
