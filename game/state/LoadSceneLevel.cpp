#include "game/state/LoadSceneLevel.h"

LoadSceneLevel* LoadSceneLevel::instance = nullptr;

void LoadSceneLevel::Awake() { instance = this; }

// The quiz scene ends with the next load; a dangling instance must not outlive it.
void LoadSceneLevel::OnDestroy() {
    if (instance == this) instance = nullptr;
}
