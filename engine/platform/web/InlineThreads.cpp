// Threads in the browser build, which has none: a thread the engine or the game starts (the
// picture layouts and texel remaps that run side by side on a desktop, through std::async) runs
// to its end at once on the caller's thread, and joining or detaching it then succeeds. Work is
// only ever split into independent parts that are waited for, so the results are the same.
// Engine platform layer, browser build only; replaces emscripten's stubs, which refuse threads.
#include <pthread.h>
#include <cstdint>

extern "C" {

int pthread_create(pthread_t* thread, const pthread_attr_t*, void* (*start)(void*), void* arg) {
    static uintptr_t next = 1;
    *thread = reinterpret_cast<pthread_t>(next++);
    start(arg);
    return 0;
}

int pthread_join(pthread_t, void** result) {
    if (result) *result = nullptr;
    return 0;
}

int pthread_detach(pthread_t) { return 0; }

}  // extern "C"
