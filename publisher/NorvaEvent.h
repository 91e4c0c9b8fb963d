// A multicast notification: listeners add themselves and get an id back to remove themselves by;
// raising it calls every listener present at that moment, in the order they were added.
// Publisher layer, used by the game's facade too. Raising one with no listener does nothing.
#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace norva {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    int Add(Listener listener) {
        if (!listener) return 0;
        int id = nextId++;
        listeners.emplace_back(id, std::move(listener));
        return id;
    }
    void Remove(int id) {
        std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
    }
    // A listener may add or remove listeners while it runs: the call works on a copy.
    void Invoke(Args... args) const {
        auto snapshot = listeners;
        for (auto& [id, listener] : snapshot) listener(args...);
    }
    size_t Count() const { return listeners.size(); }
    void Clear() { listeners.clear(); }

private:
    std::vector<std::pair<int, Listener>> listeners;
    int nextId = 1;
};

}  // namespace norva
