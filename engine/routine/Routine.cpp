/*
 * Records in the promise what a routine is waiting for and the frame it stopped in. Nothing here
 * resumes a routine: await_suspend returns void, so control goes back to whoever resumed it.
 */
#include "engine/routine/Routine.h"
#include "engine/core/Engine.h"

namespace engine {

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
    // The child is started before the parent suspends and shares the parent's owner; only its id
    // is kept.
    RoutineHandle h = Engine::Current().routines.Start(std::move(child), owner);
    return ChildAwaiter{this, h.id};
}

bool Routine::promise_type::ChildAwaiter::await_ready() const noexcept {
    // A child that has already ended lets the parent carry on without suspending.
    return !Engine::Current().routines.IsRunning(RoutineHandle{childId});
}

void Routine::promise_type::ChildAwaiter::await_suspend(coro::coroutine_handle<promise_type>) noexcept {
    parent->waitKind = WaitKind::Child;
    parent->childId = childId;
    parent->suspendedFrame = Engine::Current().time.frameCount;
}

void Wait::await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& p = h.promise();
    auto& time = Engine::Current().time;
    p.waitKind = Routine::WaitKind::ScaledTime;
    // An absolute deadline: Wait(2) at time 12.5 is due at 14.5.
    p.waitUntil = time.time + seconds;
    p.suspendedFrame = time.frameCount;
}

void WaitRealtime::await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& p = h.promise();
    auto& time = Engine::Current().time;
    p.waitKind = Routine::WaitKind::RealTime;
    p.waitUntil = time.unscaledTime + seconds;
    p.suspendedFrame = time.frameCount;
}

void NextFrame::await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& p = h.promise();
    p.waitKind = Routine::WaitKind::NextFrame;
    p.suspendedFrame = Engine::Current().time.frameCount;
}

void WaitUntil::await_suspend(coro::coroutine_handle<Routine::promise_type> h) noexcept {
    auto& p = h.promise();
    p.waitKind = Routine::WaitKind::Predicate;
    // Moved into the promise to be tested again later; await_ready has just found it false or
    // empty.
    p.predicate = std::move(predicate);
    p.suspendedFrame = Engine::Current().time.frameCount;
}

}  // namespace engine
