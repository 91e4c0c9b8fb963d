/*
 * Turns a string into a texture of white glyphs with their coverage in alpha. Render is the
 * left-aligned case of RenderAligned, which looks in the text cache, then takes a font from Font,
 * draws with SDL_ttf and copies the alpha out. Callers asking for the same text share one texture,
 * so painting into it changes what the others see.
 */
#include "engine/platform/sdl/SdlTextRenderer.h"
#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include "engine/app/Log.h"

namespace engine {

SdlTextRenderer::SdlTextRenderer(std::shared_ptr<SdlContext> c) : context(std::move(c)) {}

// The body runs before the context member is released, so fonts close while SDL_ttf is still
// started.
SdlTextRenderer::~SdlTextRenderer() {
    for (auto& [key, font] : fonts)
        if (font) TTF_CloseFont(font);
}

TTF_Font* SdlTextRenderer::Font(const std::string& file, int size) {
    auto key = std::make_pair(file, size);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) Debug::LogError("TextRenderer:: cannot open font \"" + file + "\": " + TTF_GetError());
    // A failed open is kept as null, so a missing file is tried and logged once per size.
    fonts.emplace(key, font);
    return font;
}

TexturePtr SdlTextRenderer::Render(const std::string& fontFile, int pixelSize, const std::string& utf8, int wrapWidth) {
    return RenderAligned(fontFile, pixelSize, utf8, wrapWidth, LineAlign::Left);
}

TexturePtr SdlTextRenderer::RenderAligned(const std::string& fontFile, int pixelSize, const std::string& utf8,
                                          int wrapWidth, LineAlign align) {
    if (utf8.empty() || pixelSize <= 0) return nullptr;
    pixelSize = std::min(pixelSize, 1000);  // a runaway size must not ask for a giant surface
    wrapWidth = std::max(wrapWidth, 0);
    // Built after the clamps: sizes 1000 and 5000 share an entry, as do wrap widths 0 and -5.
    auto key = std::make_tuple(fontFile, pixelSize, wrapWidth, utf8, align);
    if (auto it = texts.find(key); it != texts.end()) return it->second;
    TTF_Font* font = Font(fontFile, pixelSize);
    if (!font) return nullptr;
    // The font is shared by every label of its size: its line placement is set for each text.
    TTF_SetFontWrappedAlign(font, align == LineAlign::Centre  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == LineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = wrapWidth > 0
                                ? TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, static_cast<Uint32>(wrapWidth))
                                : TTF_RenderUTF8_Blended(font, utf8.c_str(), white);
    if (!rendered) {
        Debug::LogWarning("TextRenderer:: cannot render \"" + utf8 + "\": " + TTF_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    auto texture = std::make_shared<Texture>(rgba->w, rgba->h, Rgba{255, 255, 255, 0});
    texture->name = utf8;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, which may exceed the picture's width; alpha is the fourth
        // byte, so pixel 2 reads byte 11.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        // Glyphs are white; only coverage matters, which keeps tinting exact.
        for (int x = 0; x < rgba->w; ++x) texture->At(x, y) = Rgba{255, 255, 255, row[x * 4 + 3]};
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // At 512 entries the whole map is dropped; textures callers still hold live on through their
    // shared pointers.
    if (texts.size() >= kMaxCachedTexts) texts.clear();
    texts.emplace(std::move(key), texture);
    return texture;
}

}  // namespace engine
