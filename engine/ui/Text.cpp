#include "engine/ui/Text.h"
#include <cmath>
#include "engine/core/Engine.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/CanvasSystem.h"

namespace engine {

void Text::Populate(UIVertexWriter& out, const UIRect& area) {
    if (text.empty() || fontSize <= 0) return;
    // Glyphs at the pixels of the screen they are shown on, not of the (smaller) target.
    const float pixelsPerUnit = out.scale * std::max(out.density, 1e-3f);
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerUnit)));
    // A rectangle without width does not wrap (one glyph a line helps nobody).
    const int wrapPx = (wrap && area.width >= 1.0f) ? std::max(1, static_cast<int>(std::floor(area.width * pixelsPerUnit))) : 0;
    const int col = static_cast<int>(alignment) % 3;  // left, centre, right
    if (pixelSize != cachedPixelSize || wrapPx != cachedWrap || text != cachedText || font != cachedFont ||
        col != cachedColumn) {
        auto* renderer = Engine::Current().Service<TextRenderer>();
        if (!renderer) return;
        // Wrapped lines line up as the label does: a centred label centres each of its lines.
        const auto lines = col == 1 ? TextRenderer::LineAlign::Centre
                           : col == 2 ? TextRenderer::LineAlign::Right
                                      : TextRenderer::LineAlign::Left;
        cached = renderer->RenderAligned(font.empty() ? CanvasSystem::Get().defaultFont : font, pixelSize, text, wrapPx,
                                         lines);
        cachedColumn = col;
        cachedText = text;
        cachedFont = font;
        cachedPixelSize = pixelSize;
        cachedWrap = wrapPx;
        ++renders;
    }
    if (!cached || cached->width <= 0 || cached->height <= 0) return;
    glm::vec2 size = glm::vec2(static_cast<float>(cached->width), static_cast<float>(cached->height)) / pixelsPerUnit;
    const int row = static_cast<int>(alignment) / 3;  // upper, middle, lower
    glm::vec2 lo;
    lo.x = col == 0 ? area.x : col == 1 ? area.x + (area.width - size.x) * 0.5f : area.x + area.width - size.x;
    lo.y = row == 0 ? area.y + area.height - size.y : row == 1 ? area.y + (area.height - size.y) * 0.5f : area.y;
    out.Quad(cached.get(), lo, lo + size, color * tint, {0.0f, 0.0f}, {1.0f, 1.0f});
}

}  // namespace engine
