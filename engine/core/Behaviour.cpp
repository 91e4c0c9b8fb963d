/*
 * Turns the enabled switch into OnEnable and OnDisable calls and hands coroutines to the current
 * engine's runner under this behaviour as owner, so they can be stopped together. The enableSent
 * flag, shared with WakeObject and Deactivate, keeps the two notifications alternating.
 */
#include "engine/core/Behaviour.h"
#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Guarded.h"

namespace engine {

void Behaviour::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    GameObject* go = gameObject();
    // Before Awake or while inactive only the flag changes; WakeObject reads it later and sends
    // OnEnable then.
    if (!go || !awoken || !go->activeInHierarchy()) return;
    if (value && !enableSent) {
        // Set before the call, so a handler that toggles the switch again sees the current state.
        enableSent = true;
        Guarded(this, "OnEnable", [this] { OnEnable(); });
    } else if (!value && enableSent) {
        enableSent = false;
        Guarded(this, "OnDisable", [this] { OnDisable(); });
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return isEnabled && gameObject() && gameObject()->activeInHierarchy();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Debug::LogWarning("Coroutine couldn't be started because the game object '" +
                          (gameObject() ? gameObject()->name : std::string("?")) + "' is inactive!");
        return {};
    }
    return Engine::Current().routines.Start(std::move(routine), this);
}

void Behaviour::StopCoroutine(RoutineHandle& handle) {
    if (handle) Engine::Current().routines.Stop(handle);
    handle = {};
}

void Behaviour::StopAllCoroutines() { Engine::Current().routines.StopAll(this); }

}  // namespace engine
