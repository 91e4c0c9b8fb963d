// ImageLoader on SDL2_image. Engine platform layer (SDL backend). Every call reads the file
// afresh into a new texture, so a caller may paint into what it gets without touching others.
#pragma once
#include <memory>
#include <thread>
#include "engine/platform/sdl/SdlContext.h"
#include "engine/render/TextRenderer.h"

namespace engine {

// How a written PNG takes its name: as a new file that never replaces one (a kept picture), or
// in place of an earlier file of the name (a screenshot), which stays until the new one is whole.
enum class PngName { New, Replacing };
// The picture encoded as PNG and written whole or not at all; false with `error` saying why.
bool WritePng(const Texture& picture, const std::string& path, PngName name, std::string& error);

class SdlImageLoader : public ImageLoader {
public:
    explicit SdlImageLoader(std::shared_ptr<SdlContext> context);
    TexturePtr Load(const std::string& path) override;
    // SDL_image keeps no state between files and SDL's error text is per thread.
    TexturePtr Decode(const std::string& path, std::string& error) override;
    bool SavePng(const Texture& picture, const std::string& path, std::string& error) override;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // The browser build has no threads: pictures are decoded where they are asked for.
    bool DecodesOnAnyThread() const override { return false; }
#else
    bool DecodesOnAnyThread() const override { return true; }
#endif

private:
    std::shared_ptr<SdlContext> context;
    std::thread::id creatorThread = std::this_thread::get_id();
};

}  // namespace engine
