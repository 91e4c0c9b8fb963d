/*
 * Records web address and vibration requests through the base class, then passes them to the
 * system. Recording comes first, so a page that fails to open or a rumble without a device is
 * still listed.
 */
#include "engine/platform/sdl/SdlPlatformServices.h"
#include <SDL.h>
#include "engine/app/Log.h"

namespace engine {

SdlPlatformServices::SdlPlatformServices(std::shared_ptr<SdlContext> c, bool open, bool useHaptics)
    : context(std::move(c)), openUrls(open) {
    // Device 0 is kept only if it can rumble; otherwise haptic goes back to null and Vibrate
    // merely records.
    if (useHaptics && SDL_WasInit(SDL_INIT_HAPTIC) && SDL_NumHaptics() > 0) {
        haptic = SDL_HapticOpen(0);
        if (haptic && SDL_HapticRumbleInit(haptic) != 0) {
            SDL_HapticClose(haptic);
            haptic = nullptr;
        }
    }
}

SdlPlatformServices::~SdlPlatformServices() {
    if (haptic) SDL_HapticClose(haptic);
}

bool SdlPlatformServices::OpenURL(const std::string& url) {
    // Checked here as well as in Application::OpenURL: this is the last step before the system opener.
    if (!IsWebAddress(url)) {
        Debug::LogWarning("PlatformServices:: refused to open \"" + url + "\": not an http or https address");
        return false;
    }
    RecordingPlatformServices::OpenURL(url);
    if (!openUrls) return true;
    if (SDL_OpenURL(url.c_str()) != 0) {
        Debug::LogWarning("PlatformServices:: could not open \"" + url + "\": " + SDL_GetError());
        return false;
    }
    return true;
}

void SdlPlatformServices::Vibrate(int milliseconds) {
    // Also keeps a negative length from becoming a huge unsigned one in the cast below.
    if (milliseconds <= 0) return;
    RecordingPlatformServices::Vibrate(milliseconds);
    if (haptic) SDL_HapticRumblePlay(haptic, 0.6f, static_cast<Uint32>(milliseconds));
}

}  // namespace engine
