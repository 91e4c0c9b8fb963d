#include "engine/platform/sdl/SdlContext.h"
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace engine {

std::shared_ptr<SdlContext> SdlContext::Start(uint32_t subsystems, std::string& error) {
    std::shared_ptr<SdlContext> context(new SdlContext());
    if (subsystems != 0) {
        if (SDL_InitSubSystem(subsystems) != 0) {
            error = std::string("SDL could not start: ") + SDL_GetError();
            return nullptr;
        }
        context->subsystems = subsystems;
    }
    if (TTF_Init() != 0) {
        error = std::string("SDL2_ttf could not start: ") + TTF_GetError();
        return nullptr;
    }
    context->ttf = true;
    // PNG support is loaded on first use otherwise; starting it here reports a broken install early.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        error = std::string("SDL2_image has no PNG support: ") + IMG_GetError();
        return nullptr;
    }
    return context;
}

SdlContext::~SdlContext() {
    // Both are reference counted by SDL, so another user (the audio backend) keeps its own start.
    if (ttf) TTF_Quit();
    if (subsystems != 0) SDL_QuitSubSystem(subsystems);
}

}  // namespace engine
