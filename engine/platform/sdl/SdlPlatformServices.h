// PlatformServices for the window: records every request (as the default recorder does, so the
// report and tests read the same lists), opens web addresses with the system browser and
// rumbles the first haptic device if there is one. Engine platform layer (SDL backend).
// Owned by the engine as a service, so engine.platform never outlives it.
#pragma once
#include <memory>
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlContext.h"

typedef struct _SDL_Haptic SDL_Haptic;

namespace engine {

class SdlPlatformServices : public RecordingPlatformServices, public Engine::ServiceBase {
public:
    // openUrls false: record only (headless runs never leave the process).
    SdlPlatformServices(std::shared_ptr<SdlContext> context, bool openUrls, bool useHaptics);
    ~SdlPlatformServices() override;

    bool OpenURL(const std::string& url) override;
    void Vibrate(int milliseconds) override;
    bool hasHaptics() const { return haptic != nullptr; }

private:
    std::shared_ptr<SdlContext> context;
    bool openUrls;
    SDL_Haptic* haptic = nullptr;
};

}  // namespace engine
