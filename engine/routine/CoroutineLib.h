// Where the coroutine library lives: <coroutine> in the standard library, or the older
// <experimental/coroutine> of a toolchain that predates it (the browser build's libc++).
// Engine routine layer: routine code names engine::coro, never the namespace directly.
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
