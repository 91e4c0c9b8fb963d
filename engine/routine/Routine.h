// Timed routines on C++20 coroutines: game flow written as "wait two seconds, then...".
// Engine routine layer. A routine is a coroutine returning Routine; inside it:
//   co_await Wait(seconds);          resumes in the first frame whose scaled time reaches the wait
//   co_await WaitRealtime(seconds);  the same in unscaled time
//   co_await NextFrame();            resumes next frame
//   co_await WaitUntil(predicate);   resumes in the first frame the predicate holds
//   co_await OtherCo();              runs another routine and resumes after it ended
// A routine never resumes in the frame it suspended in. Routines read the scene clock, never
// the wall clock, so pausing and tests both work.
#pragma once
#include "engine/routine/CoroutineLib.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Behaviour;

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Routine {
public:
    enum class WaitKind { None, ScaledTime, RealTime, NextFrame, Predicate, Child };

    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitUntil = 0.0;
        std::function<bool()> predicate;
        uint64_t childId = 0;
        uint64_t suspendedFrame = 0;
        Behaviour* owner = nullptr;
        std::exception_ptr escaped;  // what a step threw; the runner logs it and the routine ends

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Game code throws nothing; should a step throw all the same, the routine ends there.
        void unhandled_exception() noexcept { escaped = std::current_exception(); }

        template <class Awaitable>
        std::decay_t<Awaitable> await_transform(Awaitable&& a) { return std::forward<Awaitable>(a); }
        struct ChildAwaiter {
            promise_type* parent;
            uint64_t childId;
            bool await_ready() const noexcept;
            void await_suspend(coro::coroutine_handle<promise_type>) noexcept;
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine child);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    coro::coroutine_handle<promise_type> Release() { return std::exchange(handle, nullptr); }
    bool valid() const { return static_cast<bool>(handle); }

private:
    explicit Routine(coro::coroutine_handle<promise_type> h) : handle(h) {}
    coro::coroutine_handle<promise_type> handle;
};

// Awaitables.
struct Wait {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitRealtime {
    double seconds;
    explicit WaitRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};

}  // namespace engine
