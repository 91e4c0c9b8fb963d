// The engine's catch around game code it calls: a behaviour notification or a routine step that
// throws is logged as an exception (the crash tool's breadcrumb hears it through the log hook),
// and the frame goes on with the next behaviour. Engine core layer. Game code throws nothing;
// this only keeps one fault from ending the whole game.
#pragma once
#include <exception>
#include <utility>

namespace engine {

class Behaviour;

// Logs the exception in flight as LogType::Exception: "<type>: <what>" with where it came from
// ("<class>.<notification> on <object path>") as its stack trace.
void LogCaughtException(const Behaviour* behaviour, const char* notification, std::exception_ptr caught);

// Calls f(); an exception it throws is logged and goes no further. False when one was caught.
template <class F>
bool Guarded(const Behaviour* behaviour, const char* notification, F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        LogCaughtException(behaviour, notification, std::current_exception());
        return false;
    }
}

}  // namespace engine
