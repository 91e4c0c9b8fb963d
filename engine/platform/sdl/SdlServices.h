// Hands an engine the SDL-backed services a backend provides: text, pictures and the platform
// services (web pages, vibration). Engine platform layer (SDL backend). Services the engine
// already has (from an earlier backend) are kept.
#pragma once
#include <memory>
#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlContext.h"

namespace engine {

void AttachSdlServices(Engine& engine, const std::shared_ptr<SdlContext>& context, bool window);

}  // namespace engine
