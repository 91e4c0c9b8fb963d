#include "engine/platform/sdl/SdlImageLoader.h"
#include <SDL.h>
#include <SDL_image.h>
#include <cstring>
#include <thread>
#include "engine/app/Log.h"
#include "engine/app/NewFile.h"

namespace engine {

SdlImageLoader::SdlImageLoader(std::shared_ptr<SdlContext> c) : context(std::move(c)) {}

TexturePtr SdlImageLoader::Load(const std::string& path) {
    std::string error;
    TexturePtr texture = Decode(path, error);
    if (!texture) Debug::LogError(error);
    return texture;
}

namespace {

// A decode on a worker thread leaves SDL's state for that thread (its error text) behind when the
// thread ends, as SDL frees it only for its own threads and the main one: it is freed with the
// decode. The main thread keeps its own until SDL quits.
struct ThreadStateFreed {
    std::thread::id creator;
    ~ThreadStateFreed() {
#if SDL_VERSION_ATLEAST(2, 0, 16)
        if (std::this_thread::get_id() != creator) SDL_TLSCleanup();
#endif
    }
};

}  // namespace

TexturePtr SdlImageLoader::Decode(const std::string& path, std::string& error) {
    error.clear();
    const ThreadStateFreed freed{creatorThread};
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

namespace {

// An SDL stream that grows a string: the picture is encoded in memory, so the file itself is
// written by WriteNewFile, which checks every byte.
SDL_RWops* StringStream(std::string& into) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &into;
    rw->size = [](SDL_RWops* self) -> Sint64 { return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size()); };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        // Only where it stands (the end) can be asked: the encoder writes straight through.
        const auto size = static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
        if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return size;
        return SDL_SetError("a picture being encoded cannot be seeked");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

bool WritePng(const Texture& picture, const std::string& path, PngName name, std::string& error) {
    if (picture.width <= 0 || picture.height <= 0) {
        error = "the picture is empty";
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Rgba*>(picture.data()), picture.width, picture.height, 32, picture.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    std::string png;
    SDL_RWops* stream = surface ? StringStream(png) : nullptr;
    const bool encoded = stream && IMG_SavePNG_RW(surface, stream, 1) == 0 && !png.empty();
    if (!encoded) error = "cannot encode " + path + ": " + SDL_GetError();
    if (surface) SDL_FreeSurface(surface);
    if (!encoded) return false;
    // A temporary name, checked to its end and then put in place: a full disk or a size limit
    // leaves no broken picture under the name, and a picture kept before is never written over.
    return name == PngName::New ? WriteNewFile(path, png, error) : WriteFileReplacing(path, png, error);
}

bool SdlImageLoader::SavePng(const Texture& picture, const std::string& path, std::string& error) {
    return WritePng(picture, path, PngName::New, error);
}

}  // namespace engine
