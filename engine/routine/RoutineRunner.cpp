#include "engine/routine/RoutineRunner.h"
#include <algorithm>
#include "engine/core/Guarded.h"

namespace engine {

namespace {
// Waits are compared with a little slack: 120 frames of 1/60 s add up to a hair under 2.
constexpr double kTimeSlack = 1e-7;
}

RoutineRunner::~RoutineRunner() { Clear(); }

RoutineHandle RoutineRunner::Start(Routine routine, Behaviour* owner) {
    if (!routine.valid()) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = nextId++;
    entry->handle = routine.Release();
    entry->owner = owner;
    entry->handle.promise().owner = owner;
    uint64_t id = entry->id;
    entries.push_back(std::move(entry));
    RunOnce(entries.size() - 1);
    if (depth == 0) Sweep();
    return RoutineHandle{id};
}

RoutineRunner::Entry* RoutineRunner::FindEntry(uint64_t id) const {
    for (auto& e : entries)
        if (e->id == id) return e.get();
    return nullptr;
}

void RoutineRunner::RunOnce(size_t index) {
    Entry* e = entries[index].get();
    ++depth;
    e->executing = true;
    e->handle.promise().waitKind = Routine::WaitKind::None;
    e->handle.resume();
    // The vector may have grown while it ran; look the entry up again by position.
    e = entries[index].get();
    e->executing = false;
    if (e->handle.done()) e->finished = true;
    if (auto& escaped = e->handle.promise().escaped) {
        // The coroutine is at its final suspend already: it ends, the others go on.
        // A stopped routine's owner may be gone with its object, so it is not named then.
        LogCaughtException(e->stopped ? nullptr : e->owner, "routine step", std::exchange(escaped, nullptr));
        e->finished = true;
    }
    --depth;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    if (Entry* e = FindEntry(handle.id)) e->stopped = true;
    if (depth == 0) Sweep();
}

void RoutineRunner::StopAll(const Behaviour* owner) {
    for (auto& e : entries)
        if (e->owner == owner) e->stopped = true;
    if (depth == 0) Sweep();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    Entry* e = FindEntry(handle.id);
    return e && !e->stopped && !e->finished;
}

void RoutineRunner::ResumeDue(double scaledTime, double realTime, uint64_t frame,
                              const std::function<bool(const Behaviour*)>& runs) {
    // Routines started while this pass runs wait for the next frame: they already ran to their
    // first wait when they were started.
    size_t count = entries.size();
    for (size_t i = 0; i < count && i < entries.size(); ++i) {
        Entry* e = entries[i].get();
        if (e->stopped || e->finished || e->executing) continue;
        if (runs && !runs(e->owner)) continue;
        auto& p = e->handle.promise();
        if (p.suspendedFrame >= frame) continue;
        bool due = false;
        switch (p.waitKind) {
            case Routine::WaitKind::None:
            case Routine::WaitKind::NextFrame: due = true; break;
            case Routine::WaitKind::ScaledTime: due = scaledTime + kTimeSlack >= p.waitUntil; break;
            case Routine::WaitKind::RealTime: due = realTime + kTimeSlack >= p.waitUntil; break;
            case Routine::WaitKind::Predicate: due = !p.predicate || p.predicate(); break;
            case Routine::WaitKind::Child: due = !IsRunning(RoutineHandle{p.childId}); break;
        }
        if (due) RunOnce(i);
    }
    Sweep();
}

void RoutineRunner::Sweep() {
    if (depth > 0) return;
    auto ended = [](const std::unique_ptr<Entry>& e) { return (e->stopped || e->finished) && !e->executing; };
    // Destroying a frame can run destructors that start or stop routines; take the ended ones
    // out first, then destroy them.
    std::vector<std::unique_ptr<Entry>> done;
    for (auto& e : entries)
        if (ended(e)) done.push_back(std::move(e));
    entries.erase(std::remove(entries.begin(), entries.end(), nullptr), entries.end());
    for (auto& e : done) e->handle.destroy();
}

size_t RoutineRunner::runningCount() const {
    size_t n = 0;
    for (auto& e : entries)
        if (!e->stopped && !e->finished) ++n;
    return n;
}

void RoutineRunner::Clear() {
    for (auto& e : entries) e->stopped = true;
    std::vector<std::unique_ptr<Entry>> all = std::move(entries);
    entries.clear();
    for (auto& e : all) e->handle.destroy();
}

}  // namespace engine
