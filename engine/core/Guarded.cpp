/*
 * Turns a caught exception into one log entry. The exception is rethrown here to learn its type
 * and text, type names are made readable, and the entry goes to the current engine's log, or is
 * dropped when there is no engine.
 */
#include "engine/core/Guarded.h"
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
std::string Demangled(const char* name) {
    int status = 0;
    // __cxa_demangle hands back a malloc'd buffer, so std::free is its deleter.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? readable.get() : name;
}
}  // namespace

void LogCaughtException(const Behaviour* behaviour, const char* notification, std::exception_ptr caught) {
    std::string message;
    try {
        std::rethrow_exception(caught);
    } catch (const std::exception& e) {
        message = Demangled(typeid(e).name()) + ": " + e.what();
    } catch (...) {
        // A thrown value of unknown type gives no object to ask, so the runtime's record of the
        // exception being handled is used: throw 42 logs as "int: (not a std::exception)".
        const std::type_info* type = abi::__cxa_current_exception_type();
        message = (type ? Demangled(type->name()) : std::string("unknown")) + ": (not a std::exception)";
    }
    std::string where = notification;
    if (behaviour) {
        where = Demangled(typeid(*behaviour).name()) + "." + notification;
        if (const GameObject* go = behaviour->gameObject()) where += " on " + go->Path();
    }
    if (!Engine::HasCurrent()) return;
    Engine::Current().log.Write(LogType::Exception, message, where);
}

}  // namespace engine
