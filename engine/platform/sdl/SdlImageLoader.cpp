#include "engine/platform/sdl/SdlImageLoader.h"
#include <SDL.h>
#include <SDL_image.h>
#include <cstring>
#include "engine/app/Log.h"

namespace engine {

SdlImageLoader::SdlImageLoader(std::shared_ptr<SdlContext> c) : context(std::move(c)) {}

TexturePtr SdlImageLoader::Load(const std::string& path) {
    std::string error;
    TexturePtr texture = Decode(path, error);
    if (!texture) Debug::LogError(error);
    return texture;
}

TexturePtr SdlImageLoader::Decode(const std::string& path, std::string& error) {
    error.clear();
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        error = "ImageLoader:: cannot read picture \"" + path + "\": " + IMG_GetError();
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = "ImageLoader:: cannot convert picture \"" + path + "\": " + SDL_GetError();
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(rgba->w, rgba->h);
    texture->name = path;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(texture->data() + static_cast<size_t>(y) * rgba->w,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return texture;
}

}  // namespace engine
