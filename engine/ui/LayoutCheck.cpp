#include "engine/ui/LayoutCheck.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// A rectangle in target pixels, origin top-left.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    float area() const { return empty() ? 0.0f : (x1 - x0) * (y1 - y0); }
    Box Intersect(const Box& o) const { return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}; }
    Box Union(const Box& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    // Inside o, give or take `slack` pixels (the rounding of a scaled layout).
    bool Inside(const Box& o, float slack) const {
        return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
    }
    glm::vec2 centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

// Target pixels (the draw list's) to the frame's: the frame may be drawn at the screen's own
// resolution, larger than the rendering resolution the list is laid out in.
Box FromClip(const ClipRect& c, glm::vec2 k) {
    return {c.x * k.x, c.y * k.y, (c.x + c.w) * k.x, (c.y + c.h) * k.y};
}

std::string Px(const Box& b) {
    char s[96];
    std::snprintf(s, sizeof s, "(%.0f,%.0f)-(%.0f,%.0f)", b.x0, b.y0, b.x1, b.y1);
    return s;
}

std::string Hex(glm::vec3 c) {
    char s[16];
    auto ch = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    std::snprintf(s, sizeof s, "#%02x%02x%02x", ch(c.r), ch(c.g), ch(c.b));
    return s;
}

// One laid-out graphic with its place on the target.
struct Placed {
    const Canvas* canvas = nullptr;
    const Canvas::Item* item = nullptr;
    int order = 0;
    Box box;          // the drawn rectangle, clipped by its mask
    Box layout;       // the rectangle unclipped
    float alpha = 0;  // what shows of it: group, colour and tint together
};

Box ToScreen(const Canvas& canvas, const glm::mat3& toCanvas, const UIRect& r, glm::vec2 k) {
    const glm::vec2 corners[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}};
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (glm::vec2 c : corners) {
        const glm::vec2 p = canvas.CanvasToScreen(ui2d::Apply(toCanvas, c)) * k;
        b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    }
    return b;
}

// A text as drawn: its command's quad, colour and the glyphs' own bounds.
struct DrawnText {
    const Text* text = nullptr;
    std::string path;
    int order = 0;
    Box layout;  // the label's rectangle
    Box ink;     // the glyphs, clipped by the text's mask and the screen
    Box inkUnclipped;
    Box inkWhole;  // the glyphs before any mask
    std::optional<Box> clip;
    glm::vec4 colour{1.0f};
    glm::vec2 origin{0.0f}, alongU{0.0f}, alongV{0.0f};  // uv -> target: origin + u*alongU + v*alongV
    glm::ivec4 glyphs{0};                                 // texel bounds of the letters: x0, y0, x1, y1 (exclusive)
    float fontUnits = 0;                                  // the font size in canvas units, scaled as drawn
    bool hidden = false;
};

struct Frame {
    const Texture& pixels;
    glm::vec3 At(int x, int y) const {
        const Rgba& t = pixels.data()[static_cast<size_t>(y) * pixels.width + x];
        return glm::vec3(t.r, t.g, t.b) / 255.0f;
    }
};

bool IsAncestor(const GameObject* maybeAncestor, const GameObject* of) {
    for (Transform* t = of->transform()->parent(); t; t = t->parent())
        if (t->gameObject() == maybeAncestor) return true;
    return false;
}

// Where the letters are in the text's texture (texels with some ink).
glm::ivec4 GlyphBounds(const Texture& t) {
    glm::ivec4 b{t.width, t.height, 0, 0};
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            if (t.data()[static_cast<size_t>(y) * t.width + x].a > 64) {
                b.x = std::min(b.x, x);
                b.y = std::min(b.y, y);
                b.z = std::max(b.z, x + 1);
                b.w = std::max(b.w, y + 1);
            }
    return b;
}

// One textured quad of the draw list (a text's glyphs), with its clip.
struct Quad {
    const DrawVertex* v00 = nullptr;  // the corners at uv (0,0), (1,0), (0,1)
    const DrawVertex* v10 = nullptr;
    const DrawVertex* v01 = nullptr;
    std::optional<ClipRect> clip;
    glm::vec2 centre{0.0f};
    bool claimed = false;
};

// The quads of every textured command, by texture. Labels of the same words share a texture, so a
// label is matched to the quad drawn where it stands.
std::unordered_map<const Texture*, std::vector<Quad>> QuadsOf(const DrawList& list, glm::vec2 k) {
    std::unordered_map<const Texture*, std::vector<Quad>> out;
    for (const DrawCommand& c : list.commands) {
        if (!c.texture) continue;
        for (uint32_t q = c.firstIndex; q + 6 <= c.firstIndex + c.indexCount && q + 6 <= list.indices.size(); q += 6) {
            Quad quad;
            quad.clip = c.clip;
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (uint32_t i = q; i < q + 6; ++i) {
                const DrawVertex& v = list.vertices[list.indices[i]];
                const bool u0 = v.uv.x < 0.5f, t0 = v.uv.y < 0.5f;
                if (u0 && t0) quad.v00 = &v;
                else if (!u0 && t0) quad.v10 = &v;
                else if (u0 && !t0) quad.v01 = &v;
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
            quad.centre = (lo + hi) * 0.5f * k;
            if (quad.v00 && quad.v10 && quad.v01) out[c.texture].push_back(quad);
        }
    }
    return out;
}

// The uv-to-target map from a quad's corners, so turned or mirrored labels are read where they are drawn.
void TakeQuad(const Quad& q, DrawnText& out, glm::vec2 k) {
    out.origin = q.v00->position * k;
    out.alongU = (q.v10->position - q.v00->position) * k;
    out.alongV = (q.v01->position - q.v00->position) * k;
    out.colour = q.v00->color;
}

glm::vec2 TexelToTarget(const DrawnText& t, const Texture& tex, float x, float y) {
    return t.origin + t.alongU * (x / static_cast<float>(tex.width)) + t.alongV * (y / static_cast<float>(tex.height));
}

// The frame drawn on a picture's edges, in texels from each side (left, bottom, right, top): from
// the edge inwards, the transparent margin and then a band of one colour that stands out from
// the picture's middle (a contrast of 2:1 or more), read along the middle row and column. A frame
// runs round all four edges in the same colour; a photograph (sky above, ground below) has none,
// and a band deeper than an eighth of the picture is its design, not a frame.
glm::vec4 FrameBorder(const Sprite& sprite) {
    const Texture* t = sprite.texture.get();
    if (!t || t->width <= 0 || t->height <= 0) return glm::vec4(0.0f);
    const int x0 = std::clamp(static_cast<int>(sprite.rect.x), 0, t->width - 1);
    const int y0 = std::clamp(static_cast<int>(sprite.rect.y), 0, t->height - 1);
    const int w = std::clamp(static_cast<int>(sprite.rect.z), 1, t->width - x0), h = std::clamp(static_cast<int>(sprite.rect.w), 1, t->height - y0);
    auto colour = [&](int x, int y) { return t->data()[static_cast<size_t>(y) * t->width + x]; };
    auto lum = [](Rgba c) { return RelativeLuminance(glm::vec3(c.r, c.g, c.b) / 255.0f); };
    auto near = [](Rgba a, Rgba b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) <= 40; };
    const double midLum = lum(colour(x0 + w / 2, y0 + h / 2));
    struct Side {
        float depth = 0;
        std::optional<Rgba> band;
    };
    auto side = [&](int fromX, int fromY, int dx, int dy, int length) {
        Side s;
        int n = 0;
        for (; n < length / 2; ++n) {
            const Rgba c = colour(fromX + dx * n, fromY + dy * n);
            if (c.a < 128 && !s.band) continue;
            if (c.a < 128 || ContrastRatio(lum(c), midLum) < 2.0 || (s.band && !near(c, *s.band))) break;
            if (!s.band) s.band = c;
        }
        if (n * 8 > length) s.band.reset();
        s.depth = static_cast<float>(n);
        return s;
    };
    // Texel rows run top to bottom: the bottom edge is the last row.
    const Side sides[4] = {side(x0, y0 + h / 2, 1, 0, w), side(x0 + w / 2, y0 + h - 1, 0, -1, h), side(x0 + w - 1, y0 + h / 2, -1, 0, w),
                           side(x0 + w / 2, y0, 0, 1, h)};
    for (const Side& s : sides)
        if (!s.band || !near(*s.band, *sides[0].band)) return glm::vec4(0.0f);
    return {sides[0].depth, sides[1].depth, sides[2].depth, sides[3].depth};
}

// A panel's rectangle less the frame drawn on its edges.
Box InsideFrame(const Placed& panel, std::unordered_map<const Sprite*, glm::vec4>& known) {
    auto* image = dynamic_cast<const Image*>(panel.item->graphic);
    if (!image || !image->sprite || image->type != Image::Type::Simple || image->sprite->rect.z <= 0 || image->sprite->rect.w <= 0)
        return panel.box;
    auto found = known.find(image->sprite.get());
    if (found == known.end()) found = known.emplace(image->sprite.get(), FrameBorder(*image->sprite)).first;
    const glm::vec4 b = found->second;
    const float sx = (panel.layout.x1 - panel.layout.x0) / image->sprite->rect.z, sy = (panel.layout.y1 - panel.layout.y0) / image->sprite->rect.w;
    const Box inner{panel.layout.x0 + b.x * sx, panel.layout.y0 + b.w * sy, panel.layout.x1 - b.z * sx, panel.layout.y1 - b.y * sy};
    return inner.Intersect(panel.box);
}

// Whether a picture shows at a point of its rectangle: a plain colour everywhere, a sprite where
// its texel is mostly opaque.
bool OpaqueAt(const Placed& p, glm::vec2 at) {
    auto* image = dynamic_cast<const Image*>(p.item->graphic);
    if (!image || !image->sprite || !image->sprite->texture) return true;
    const Texture& t = *image->sprite->texture;
    const float fx = (at.x - p.layout.x0) / std::max(1.0f, p.layout.x1 - p.layout.x0);
    const float fy = (at.y - p.layout.y0) / std::max(1.0f, p.layout.y1 - p.layout.y0);
    const glm::vec4 r = image->sprite->rect;
    const int x = std::clamp(static_cast<int>(r.x + fx * r.z), 0, t.width - 1);
    const int y = std::clamp(static_cast<int>(r.y + fy * r.w), 0, t.height - 1);
    return t.data()[static_cast<size_t>(y) * t.width + x].a >= 128;
}

// How much a canvas matrix stretches each axis of the element's own space.
glm::vec2 AxisScale(const glm::mat3& m) {
    return {glm::length(glm::vec2(m[0][0], m[0][1])), glm::length(glm::vec2(m[1][0], m[1][1]))};
}

std::string Units(float v) {
    char s[32];
    std::snprintf(s, sizeof s, "%.0f", v);
    return s;
}

}  // namespace

double RelativeLuminance(glm::vec3 rgb) {
    auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(rgb.r) + 0.7152 * linear(rgb.g) + 0.0722 * linear(rgb.b);
}

double ContrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

DrawList WithoutTexts(const DrawList& list) {
    std::unordered_set<const Texture*> texts;
    for (Canvas* canvas : CanvasSystem::Get().RootCanvases())
        for (const Canvas::Item& item : canvas->items())
            if (auto* text = dynamic_cast<const Text*>(item.graphic); text && text->texture()) texts.insert(text->texture().get());
    DrawList out;
    out.vertices = list.vertices;
    out.indices = list.indices;
    for (size_t i = 0; i < list.commands.size(); ++i) {
        if (i == list.interfaceStart) out.BeginInterface();
        const DrawCommand& c = list.commands[i];
        if (!c.texture || !texts.count(c.texture)) out.commands.push_back(c);
    }
    return out;
}

std::vector<LayoutProblem> CheckLayout(const DrawList& list, const Texture& frame, const Texture& bare) {
    using namespace layoutrule;
    std::vector<LayoutProblem> problems;
    const Box screen{0.0f, 0.0f, static_cast<float>(frame.width), static_cast<float>(frame.height)};
    if (bare.width != frame.width || bare.height != frame.height) {
        problems.push_back({"frames of different sizes", "", "the frame and the frame without texts differ in size"});
        return problems;
    }
    constexpr float kSlack = 1.5f;
    // Texts and buttons keep inside the screen's safe area (clear of a notch or a gesture bar).
    Box safe = screen;
    std::string safeWords;
    const ScreenState& state = Engine::Current().screen;
    const glm::vec2 k{static_cast<float>(frame.width) / static_cast<float>(std::max(state.renderWidth, 1)),
                      static_cast<float>(frame.height) / static_cast<float>(std::max(state.renderHeight, 1))};
    {
        const ScreenRect r = state.SafeArea();
        safe = Box{r.x * k.x, r.y * k.y, (r.x + r.width) * k.x, (r.y + r.height) * k.y}.Intersect(screen);
        if (safe.area() < screen.area()) safeWords = " whose safe area is " + Px(safe);
    }

    // Every laid-out graphic in the order it is drawn: the backdrops, then the other canvases.
    std::vector<Placed> placed;
    std::unordered_map<const Graphic*, size_t> byGraphic;
    std::vector<Canvas*> canvases = CanvasSystem::Get().RootCanvases(true);
    for (Canvas* c : CanvasSystem::Get().RootCanvases(false)) canvases.push_back(c);
    for (Canvas* canvas : canvases)
        for (const Canvas::Item& item : canvas->items()) {
            Placed p;
            p.canvas = canvas;
            p.item = &item;
            p.order = static_cast<int>(placed.size());
            UIRect drawn = item.area;
            if (auto* image = dynamic_cast<const Image*>(item.graphic)) drawn = image->DrawnRect(item.area);
            p.layout = ToScreen(*canvas, item.toCanvas, drawn, k);
            p.box = p.layout;
            if (item.clipped) p.box = p.box.Intersect(ToScreen(*canvas, glm::mat3(1.0f), item.clip, k));
            p.alpha = item.alpha * item.graphic->color.a * item.graphic->tint.a;
            byGraphic[item.graphic] = placed.size();
            placed.push_back(p);
        }

    // A full-screen layer over the play (a dialog's dimming, the menu's page) hides what is under it.
    int firstRead = 0;
    for (const Placed& p : placed)
        if (!p.canvas->behindScene && dynamic_cast<const Image*>(p.item->graphic) && p.alpha >= 0.5f &&
            screen.Inside(p.box, kSlack))
            firstRead = p.order + 1;

    // The texts as drawn.
    auto quads = QuadsOf(list, k);
    std::vector<DrawnText> texts;
    for (const Placed& p : placed) {
        auto* text = dynamic_cast<const Text*>(p.item->graphic);
        if (!text || p.order < firstRead || !text->texture()) continue;
        auto found = quads.find(text->texture().get());
        if (found == quads.end()) continue;
        Quad* nearest = nullptr;
        float best = 1e18f;
        for (Quad& q : found->second) {
            const glm::vec2 d = q.centre - p.layout.centre();
            if (!q.claimed && glm::dot(d, d) < best) {
                best = glm::dot(d, d);
                nearest = &q;
            }
        }
        if (!nearest) continue;
        nearest->claimed = true;
        DrawnText t;
        t.text = text;
        t.path = text->gameObject()->Path();
        t.order = p.order;
        t.layout = p.layout;
        t.fontUnits = static_cast<float>(text->fontSize) * AxisScale(p.item->toCanvas).y;
        TakeQuad(*nearest, t, k);
        if (t.colour.a < 0.3f) continue;
        const Texture& tex = *text->texture();
        t.glyphs = GlyphBounds(tex);
        if (t.glyphs.z <= t.glyphs.x || t.glyphs.w <= t.glyphs.y) continue;
        Box ink{1e9f, 1e9f, -1e9f, -1e9f};
        for (glm::vec2 c : {glm::vec2(t.glyphs.x, t.glyphs.y), glm::vec2(t.glyphs.z, t.glyphs.y), glm::vec2(t.glyphs.x, t.glyphs.w),
                            glm::vec2(t.glyphs.z, t.glyphs.w)}) {
            const glm::vec2 s = TexelToTarget(t, tex, c.x, c.y);
            ink = {std::min(ink.x0, s.x), std::min(ink.y0, s.y), std::max(ink.x1, s.x), std::max(ink.y1, s.y)};
        }
        t.inkWhole = ink;
        if (nearest->clip) {
            t.clip = FromClip(*nearest->clip, k);
            ink = ink.Intersect(*t.clip);
        }
        if (ink.empty()) continue;  // scrolled out of its view
        t.inkUnclipped = ink;
        t.ink = ink.Intersect(screen);
        texts.push_back(t);
    }

    // The buttons as the player sees them: their own rectangle and the pictures they carry.
    struct ShownButton {
        const Button* button;
        std::string path;
        const Placed* own;  // the button's own picture
        Box extent;
        Box touch;          // where the finger presses it, in target pixels
    };
    std::vector<ShownButton> buttons;
    std::unordered_map<const GameObject*, size_t> buttonOf;
    for (const Placed& p : placed) {
        if (p.order < firstRead) continue;
        GameObject* go = p.item->graphic->gameObject();
        if (auto* button = go->GetComponent<Button>(); button && button->enabled() && !buttonOf.count(go)) {
            buttonOf[go] = buttons.size();
            buttons.push_back({button, go->Path(), &p, p.box, {}});
        }
    }
    // A press on any hittable graphic goes to the nearest button up its parents: the touch area is
    // all of them, each grown by its touch padding and cut by its mask.
    for (const Placed& p : placed) {
        if (p.order < firstRead || !p.item->hittable) continue;
        for (Transform* t = p.item->graphic->transform(); t; t = t->parent()) {
            auto* button = t->gameObject()->GetComponent<Button>();
            if (!button || !button->enabled()) continue;
            if (auto b = buttonOf.find(t->gameObject()); b != buttonOf.end()) {
                Box touch = ToScreen(*p.canvas, p.item->toCanvas, p.item->graphic->TouchRect(p.item->area), k);
                if (p.item->clipped) touch = touch.Intersect(ToScreen(*p.canvas, glm::mat3(1.0f), p.item->clip, k));
                buttons[b->second].touch = buttons[b->second].touch.Union(touch);
            }
            break;
        }
    }
    for (const Placed& p : placed) {
        if (p.order < firstRead || p.alpha < 0.3f || !dynamic_cast<const Image*>(p.item->graphic)) continue;
        for (Transform* t = p.item->graphic->transform()->parent(); t; t = t->parent())
            if (auto b = buttonOf.find(t->gameObject()); b != buttonOf.end()) {
                buttons[b->second].extent = buttons[b->second].extent.Union(p.box);
                break;
            }
    }

    const Frame shown{frame}, behind{bare};
    std::unordered_map<const Sprite*, glm::vec4> frameBorders;
    // The panel an element was placed on: the nearest picture above it that shows and holds the
    // element's middle.
    auto panelOf = [&](const Transform* element, glm::vec2 middle) -> const Placed* {
        for (Transform* a = element->parent(); a; a = a->parent()) {
            auto* image = a->gameObject()->GetComponent<Image>();
            if (!image) continue;
            auto at = byGraphic.find(image);
            if (at == byGraphic.end()) continue;
            const Placed& panel = placed[at->second];
            if (panel.alpha >= 0.3f && panel.layout.Contains(middle)) return &panel;
        }
        return nullptr;
    };
    for (DrawnText& t : texts) {
        if (!t.inkUnclipped.Inside(safe, kSlack))
            problems.push_back({kOffScreen, t.path, "letters at " + Px(t.inkUnclipped) + " on a " + Px(screen) + " screen" + safeWords});
        if (t.fontUnits < kMinFontSize - 0.5f)
            problems.push_back({kSmallText, t.path, "font size " + Units(t.fontUnits) + " on the 1080-wide frame"});

        // A mask through the words (a list card cut at the view's edge) leaves a word the player
        // cannot read whole; words scrolled wholly out of the view were left out above.
        if (t.clip && !t.inkWhole.Inside(*t.clip, kSlack)) {
            t.hidden = true;
            problems.push_back({kHidden, t.path, "letters at " + Px(t.inkWhole) + " cut by a mask at " + Px(*t.clip)});
            continue;
        }

        // Its panel: the nearest picture above it that the label was placed on; the letters keep
        // inside the frame drawn on the picture's edges, not on it.
        if (const Placed* panel = panelOf(t.text->transform(), t.layout.centre())) {
            const Box inner = InsideFrame(*panel, frameBorders);
            if (!t.inkUnclipped.Inside(inner, kSlack))
                problems.push_back({kOutOfPanel, t.path,
                                    "letters at " + Px(t.inkUnclipped) + " past " + panel->item->graphic->gameObject()->Path() +
                                        " at " + Px(panel->box) +
                                        (inner.area() < panel->box.area() ? ", inside its frame " + Px(inner) : std::string())});
        }

        // The letters, pixel by pixel: shown as drawn (else something covers them), and how far
        // their colour stands from what is behind them.
        const Texture& tex = *t.text->texture();
        const long count = static_cast<long>(t.glyphs.z - t.glyphs.x) * (t.glyphs.w - t.glyphs.y);
        const int step = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count) / 20000.0))));
        const glm::vec3 ink(t.colour);
        int samples = 0, covered = 0;
        std::vector<double> ratios;
        glm::vec3 behindSum(0.0f);
        for (int y = t.glyphs.y; y < t.glyphs.w; y += step)
            for (int x = t.glyphs.x; x < t.glyphs.z; x += step) {
                const uint8_t texelAlpha = tex.data()[static_cast<size_t>(y) * tex.width + x].a;
                if (texelAlpha < 200) continue;
                const glm::vec2 s = TexelToTarget(t, tex, x + 0.5f, y + 0.5f);
                if (!t.ink.Contains(s)) continue;
                const int px = std::clamp(static_cast<int>(s.x), 0, frame.width - 1);
                const int py = std::clamp(static_cast<int>(s.y), 0, frame.height - 1);
                const float a = texelAlpha / 255.0f * t.colour.a;
                const glm::vec3 back = behind.At(px, py);
                const glm::vec3 expected = back * (1.0f - a) + ink * a;
                // A letter shows where the frame moved from the frame without texts towards the
                // letter's colour; a cover drawn over it leaves the frame as it is without the text.
                // Only the inside of strokes is asked: the thin strokes of small labels are blurred
                // across pixels and say nothing either way. Where the letter's colour is the colour
                // behind it, that cannot be told (and the contrast rule speaks).
                auto strong = [&](int tx, int ty) {
                    return tx >= 0 && ty >= 0 && tx < tex.width && ty < tex.height &&
                           tex.data()[static_cast<size_t>(ty) * tex.width + tx].a >= 200;
                };
                const bool inside = strong(x - 1, y) && strong(x + 1, y) && strong(x, y - 1) && strong(x, y + 1);
                const glm::vec3 lift = glm::abs(expected - back);
                bool seen = !inside || std::max({lift.r, lift.g, lift.b}) < 0.08f;
                if (inside) ++samples;
                for (int dy = -1; dy <= 1 && !seen; ++dy)
                    for (int dx = -1; dx <= 1 && !seen; ++dx) {
                        const int sx = std::clamp(px + dx, 0, frame.width - 1), sy = std::clamp(py + dy, 0, frame.height - 1);
                        // How far the pixel moved from what is behind towards the letter's colour: a
                        // stroke drawn between two pixels moves each about half way, a cover not at all.
                        const glm::vec3 under = behind.At(sx, sy), here = shown.At(sx, sy);
                        const glm::vec3 toLetter = under * (1.0f - a) + ink * a - under;
                        const float reach = glm::dot(toLetter, toLetter);
                        seen = reach > 1e-6f && glm::dot(here - under, toLetter) >= 0.3f * reach;
                    }
                if (!seen) {
                    ++covered;
                    continue;
                }
                ratios.push_back(ContrastRatio(RelativeLuminance(expected), RelativeLuminance(back)));
                behindSum += back;
            }
        // A tenth of the letters under something is already a word the player cannot read whole.
        if (samples > 0 && covered * 10 > samples) {
            t.hidden = true;
            problems.push_back({kHidden, t.path, std::to_string(covered * 100 / samples) + "% of the letters do not show"});
            continue;
        }
        if (!ratios.empty()) {
            std::sort(ratios.begin(), ratios.end());
            // A tenth of the letters may sit on a stray light or dark spot; the rest must read.
            const double low = ratios[ratios.size() / 10];
            if (low < 4.5) {
                char s[160];
                std::snprintf(s, sizeof s, "%.2f:1, %s on about %s at ", low, Hex(ink).c_str(),
                              Hex(behindSum / static_cast<float>(ratios.size())).c_str());
                problems.push_back({kContrast, t.path, s + Px(t.ink)});
            }
        }

        // A line of a picture through the letters: a thin band of rows behind the text that differs
        // from the plain rows above and below it.
        const int y0 = static_cast<int>(t.ink.y0), y1 = static_cast<int>(t.ink.y1);
        const int x0 = static_cast<int>(t.ink.x0), x1 = static_cast<int>(t.ink.x1);
        const int rows = y1 - y0;
        if (rows >= 10 && x1 - x0 >= 10) {
            std::vector<double> rowLum;
            const int xs = std::max(1, (x1 - x0) / 64);
            for (int y = y0; y < y1; ++y) {
                double sum = 0;
                int n = 0;
                for (int x = x0; x < x1; x += xs, ++n) sum += RelativeLuminance(behind.At(x, y));
                rowLum.push_back(sum / n);
            }
            std::vector<double> sorted = rowLum;
            std::sort(sorted.begin(), sorted.end());
            const double median = sorted[sorted.size() / 2];
            int band = 0, bandInMiddle = 0;
            double plainLo = 1e9, plainHi = -1e9;
            for (int r = 0; r < rows; ++r) {
                if (ContrastRatio(rowLum[r], median) > 1.15) {
                    ++band;
                    if (r >= rows * 15 / 100 && r < rows * 85 / 100) ++bandInMiddle;
                } else {
                    plainLo = std::min(plainLo, rowLum[r]);
                    plainHi = std::max(plainHi, rowLum[r]);
                }
            }
            if (bandInMiddle > 0 && band * 10 <= rows * 3 && plainHi >= plainLo && ContrastRatio(plainHi, plainLo) < 1.1)
                problems.push_back({kStruck, t.path, std::to_string(band) + " rows of " + std::to_string(rows) +
                                                         " behind the letters stand out from the rest"});
        }
    }

    // Texts over texts, and texts under buttons they are not part of.
    for (size_t i = 0; i < texts.size(); ++i) {
        const DrawnText& a = texts[i];
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const DrawnText& b = texts[j];
            const float shared = a.ink.Intersect(b.ink).area();
            if (shared > 16.0f && shared > 0.02f * std::min(a.ink.area(), b.ink.area()))
                problems.push_back({kOverText, a.path, "under " + b.path + " at " + Px(a.ink.Intersect(b.ink))});
        }
        for (const ShownButton& b : buttons) {
            if (b.button->gameObject() == a.text->gameObject() || IsAncestor(b.button->gameObject(), a.text->gameObject())) continue;
            if (screen.Inside(b.extent, kSlack)) continue;  // a tap-anywhere layer, not a button on the text
            const float shared = a.ink.Intersect(b.extent).area();
            if (shared > 16.0f && shared > 0.02f * a.ink.area())
                problems.push_back({kUnderButton, a.path, "overlapped by " + b.path + " at " + Px(a.ink.Intersect(b.extent))});
        }
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        const ShownButton& b = buttons[i];
        if (b.extent.Intersect(screen).empty()) continue;  // slid away, out of sight
        if (!b.extent.Inside(safe, kSlack) && !screen.Inside(b.extent, kSlack))
            problems.push_back({kButtonOffScreen, b.path, "at " + Px(b.extent) + " on a " + Px(screen) + " screen" + safeWords});
        if (!b.touch.empty() && !screen.Inside(b.touch, kSlack)) {
            const float scale = b.own->canvas->scaleFactor() * k.x;
            const float w = (b.touch.x1 - b.touch.x0) / scale, h = (b.touch.y1 - b.touch.y0) / scale;
            if (std::min(w, h) < kMinTouch - 0.5f)
                problems.push_back({kSmallTouch, b.path, Units(w) + "x" + Units(h) + " on the 1080-wide frame"});
        }
        // Its panel: the nearest picture above it that the button was placed on.
        if (const Placed* panel = panelOf(b.button->transform(), b.own->box.centre());
            panel && !screen.Inside(panel->box, kSlack) && !b.own->box.Inside(panel->box, kSlack))
            problems.push_back({kButtonOutOfPanel, b.path,
                                "at " + Px(b.own->box) + " past " + panel->item->graphic->gameObject()->Path() + " at " + Px(panel->box)});
        // Two buttons on one spot: the finger cannot tell which it presses (a button inside
        // another, as a price on its entry, is part of it).
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            const ShownButton& o = buttons[j];
            const GameObject *bg = b.button->gameObject(), *og = o.button->gameObject();
            if (IsAncestor(bg, og) || IsAncestor(og, bg) || screen.Inside(o.extent, kSlack) || screen.Inside(b.extent, kSlack))
                continue;
            const Box both = b.extent.Intersect(o.extent);
            if (both.x1 - both.x0 >= 2.0f && both.y1 - both.y0 >= 2.0f && both.area() > 16.0f)
                problems.push_back({kButtonOverButton, b.path, "under " + o.path + " at " + Px(both)});
        }
    }

    // The scene's sprites (a resting tool, a flower) partly under a panel, plate or button: the
    // player sees a piece of a thing poking out from behind the interface. A sprite wholly under
    // one is not seen at all, and one seen through a panel's transparent window is not under it.
    std::vector<const Placed*> plates;
    for (const Placed& p : placed)
        if (p.order >= firstRead && !p.canvas->behindScene && p.alpha >= 0.5f && dynamic_cast<const Image*>(p.item->graphic) &&
            !p.box.empty() && !screen.Inside(p.box, kSlack))
            plates.push_back(&p);
    for (const RenderSystem::DrawnSprite& sprite : RenderSystem::Get().drawnSprites()) {
        if (!sprite.texture || !sprite.renderer || sprite.corners[0].color.a < 0.3f) continue;
        const Texture& tex = *sprite.texture;
        const DrawVertex *tl = &sprite.corners[0], *tr = &sprite.corners[1], *bl = &sprite.corners[3];
        const glm::vec2 uv0 = tl->uv, uv1{tr->uv.x, bl->uv.y};
        // About 64x64 samples over the picture, each texel read where the quad puts it.
        std::unordered_map<const Placed*, int> under;
        int shownSamples = 0, opaque = 0;
        for (int j = 0; j < 64; ++j)
            for (int i = 0; i < 64; ++i) {
                const float s = (i + 0.5f) / 64.0f, t = (j + 0.5f) / 64.0f;
                const glm::vec2 uv = uv0 + (uv1 - uv0) * glm::vec2(s, t);
                const int tx = std::clamp(static_cast<int>(uv.x * tex.width), 0, tex.width - 1);
                const int ty = std::clamp(static_cast<int>(uv.y * tex.height), 0, tex.height - 1);
                if (tex.data()[static_cast<size_t>(ty) * tex.width + tx].a < 128) continue;
                const glm::vec2 at = (tl->position + (tr->position - tl->position) * s + (bl->position - tl->position) * t) * k;
                if (!screen.Contains(at)) continue;
                ++opaque;
                bool covered = false;
                for (const Placed* plate : plates)
                    if (plate->box.Contains(at) && OpaqueAt(*plate, at)) {
                        ++under[plate];
                        covered = true;
                    }
                if (!covered) ++shownSamples;
            }
        if (opaque == 0 || shownSamples * 20 < opaque) continue;
        // Named once, with the plate that covers most of it.
        const GameObject* go = sprite.renderer->gameObject();
        const Placed* most = nullptr;
        int plateCount = 0;
        for (const Placed* plate : plates) {
            auto found = under.find(plate);
            if (found == under.end() || found->second * 50 < opaque) continue;  // a sliver of its edge
            if (IsAncestor(plate->item->graphic->gameObject(), go)) continue;
            ++plateCount;
            if (!most || found->second > under[most]) most = plate;
        }
        if (most)
            problems.push_back({kSceneUnderPanel, go->Path(),
                                std::to_string(under[most] * 100 / opaque) + "% of it under " + most->item->graphic->gameObject()->Path() +
                                    " at " + Px(most->box) +
                                    (plateCount > 1 ? " and " + std::to_string(plateCount - 1) + " more" : std::string())});
    }
    return problems;
}

}  // namespace engine
