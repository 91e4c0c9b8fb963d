#include "engine/platform/sdl/SdlImageLoader.h"
#include <SDL.h>
#include <SDL_image.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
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
    // PNGs come as RGBA32 or RGB24: those are copied straight into the texture, so a decode
    // holds one picture-sized buffer besides the texture, not two.
    const Uint32 format = loaded->format->format;
    if (format != SDL_PIXELFORMAT_RGBA32 && format != SDL_PIXELFORMAT_RGB24) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!converted) {
            error = "ImageLoader:: cannot convert picture \"" + path + "\": " + SDL_GetError();
            return nullptr;
        }
        loaded = converted;
    }
    auto texture = std::make_shared<Texture>(loaded->w, loaded->h);
    texture->name = path;
    SDL_LockSurface(loaded);
    const bool rgb = loaded->format->format == SDL_PIXELFORMAT_RGB24;
    for (int y = 0; y < loaded->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(loaded->pixels) + static_cast<size_t>(y) * loaded->pitch;
        Rgba* out = texture->data() + static_cast<size_t>(y) * loaded->w;
        if (!rgb) {
            std::memcpy(out, row, static_cast<size_t>(loaded->w) * 4);
            continue;
        }
        for (int x = 0; x < loaded->w; ++x) out[x] = Rgba{row[3 * x], row[3 * x + 1], row[3 * x + 2], 255};
    }
    SDL_UnlockSurface(loaded);
    SDL_FreeSurface(loaded);
    return texture;
}

bool SdlImageLoader::SavePng(const Texture& picture, const std::string& path, std::string& error) {
    if (picture.width <= 0 || picture.height <= 0) {
        error = "the picture is empty";
        return false;
    }
    // The exclusive create claims the name, so a kept picture is never written over; the
    // library then writes into the empty file it found.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Rgba*>(picture.data()), picture.width, picture.height, 32, picture.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    const bool saved = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) {
        error = "cannot write " + path + ": " + SDL_GetError();
        std::remove(path.c_str());
    }
    if (surface) SDL_FreeSurface(surface);
    return saved;
}

}  // namespace engine
