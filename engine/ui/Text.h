// An interface text label: a string drawn with a font at a size and colour, placed in its
// rectangle by a 9-way alignment, wrapped at the rectangle's width. Engine ui layer. The glyphs
// come from the engine's TextRenderer service at the target's pixel size, and the texture is kept
// until the text, font, size or wrap width changes. Without a TextRenderer a label draws nothing.
// Lines of a wrapped block are laid out by the TextRenderer (left-aligned inside the block).
// Labels let the finger through by default (raycastTarget false), so a caption never blocks
// the control or the grave under it.
#pragma once
#include <string>
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    std::string text;
    std::string font;  // font file; empty = CanvasSystem::defaultFont
    int fontSize = 40; // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;

    Text() { raycastTarget = false; }

    void Populate(UIVertexWriter& out, const UIRect& area) override;
    // The texture last rendered (null before the first draw or without a TextRenderer).
    const TexturePtr& texture() const { return cached; }
    int renderCount() const { return renders; }

private:
    TexturePtr cached;
    std::string cachedText, cachedFont;
    int cachedPixelSize = -1, cachedWrap = -1, cachedColumn = -1;
    int renders = 0;
};

}  // namespace engine
