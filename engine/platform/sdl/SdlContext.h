// Keeps the SDL subsystems, SDL2_ttf and SDL2_image started while anything uses them: the
// backend and the services it hands the engine each hold one, so whichever of backend and engine
// goes first, fonts are closed before TTF_Quit. Engine platform layer (SDL backend).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class SdlContext {
public:
    // subsystems: SDL_INIT_* flags (0 for a headless run, which needs no video). Null with error set.
    static std::shared_ptr<SdlContext> Start(uint32_t subsystems, std::string& error);
    ~SdlContext();
    SdlContext(const SdlContext&) = delete;
    SdlContext& operator=(const SdlContext&) = delete;

private:
    SdlContext() = default;
    uint32_t subsystems = 0;
    bool ttf = false;
};

}  // namespace engine
