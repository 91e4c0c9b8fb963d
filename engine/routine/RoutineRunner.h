// Keeps the running routines and resumes each once per frame when its wait is over.
// Engine routine layer; owned by the Engine. Stopping a routine that is running right now
// (it deactivated its own object, say) lets it run on to its next wait, then ends it.
#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "engine/routine/Routine.h"

namespace engine {

class RoutineRunner {
public:
    ~RoutineRunner();
    RoutineHandle Start(Routine routine, Behaviour* owner);
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour* owner);
    bool IsRunning(RoutineHandle handle) const;
    // Resumes every routine whose wait is over, in the order they were started; `runs`, when
    // given, holds back the routines of owners it answers false for (a frozen scene).
    void ResumeDue(double scaledTime, double realTime, uint64_t frame,
                   const std::function<bool(const Behaviour*)>& runs = {});
    size_t runningCount() const;
    void Clear();

private:
    struct Entry {
        uint64_t id;
        coro::coroutine_handle<Routine::promise_type> handle;
        Behaviour* owner;
        bool stopped = false;
        bool finished = false;
        bool executing = false;
    };
    Entry* FindEntry(uint64_t id) const;
    void RunOnce(size_t index);
    void Sweep();

    std::vector<std::unique_ptr<Entry>> entries;
    uint64_t nextId = 1;
    int depth = 0;  // > 0 while resuming, so a sweep waits until nothing is on the stack
};

}  // namespace engine
