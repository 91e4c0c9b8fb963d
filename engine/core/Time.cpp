/*
 * Reads each clock value from the current engine's time state at the moment of the call. The one
 * value set here is the time scale, where a negative number is stored as 0.
 */
#include "engine/core/Time.h"
#include "engine/core/Engine.h"

namespace engine {

float Time::deltaTime() { return Engine::Current().time.deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().time.unscaledDeltaTime; }
double Time::time() { return Engine::Current().time.time; }
double Time::unscaledTime() { return Engine::Current().time.unscaledTime; }
float Time::timeScale() { return Engine::Current().time.timeScale; }
void Time::SetTimeScale(float scale) { Engine::Current().time.timeScale = scale < 0.0f ? 0.0f : scale; }
uint64_t Time::frameCount() { return Engine::Current().time.frameCount; }

}  // namespace engine
