// TextRenderer on SDL2_ttf: white glyphs with coverage in alpha. Engine platform layer (SDL
// backend). Fonts are opened once per file and size; rendered lines are cached by font, size,
// wrap width, line alignment and text, so a label that does not change costs nothing per frame. The text cache
// is cleared when it grows past kMaxCachedTexts (a karma counter that ticks would fill it).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include "engine/platform/sdl/SdlContext.h"
#include "engine/render/TextRenderer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlTextRenderer : public TextRenderer {
public:
    explicit SdlTextRenderer(std::shared_ptr<SdlContext> context);
    ~SdlTextRenderer() override;

    TexturePtr Render(const std::string& fontFile, int pixelSize, const std::string& utf8, int wrapWidth) override;
    TexturePtr RenderAligned(const std::string& fontFile, int pixelSize, const std::string& utf8, int wrapWidth,
                             LineAlign align) override;

    static constexpr size_t kMaxCachedTexts = 512;
    size_t cachedTexts() const { return texts.size(); }

private:
    TTF_Font* Font(const std::string& file, int size);

    std::shared_ptr<SdlContext> context;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;  // null: the file failed to open
    std::map<std::tuple<std::string, int, int, std::string, LineAlign>, TexturePtr> texts;
};

}  // namespace engine
