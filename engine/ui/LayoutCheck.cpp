#include "engine/ui/LayoutCheck.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include "engine/core/GameObject.h"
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

Box FromClip(const ClipRect& c) {
    return {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.x + c.w), static_cast<float>(c.y + c.h)};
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

Box ToScreen(const Canvas& canvas, const glm::mat3& toCanvas, const UIRect& r) {
    const glm::vec2 corners[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}};
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (glm::vec2 c : corners) {
        const glm::vec2 p = canvas.CanvasToScreen(ui2d::Apply(toCanvas, c));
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
    std::optional<Box> clip;
    glm::vec4 colour{1.0f};
    glm::vec2 origin{0.0f}, alongU{0.0f}, alongV{0.0f};  // uv -> target: origin + u*alongU + v*alongV
    glm::ivec4 glyphs{0};                                 // texel bounds of the letters: x0, y0, x1, y1 (exclusive)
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
std::unordered_map<const Texture*, std::vector<Quad>> QuadsOf(const DrawList& list) {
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
            quad.centre = (lo + hi) * 0.5f;
            if (quad.v00 && quad.v10 && quad.v01) out[c.texture].push_back(quad);
        }
    }
    return out;
}

// The uv-to-target map from a quad's corners, so turned or mirrored labels are read where they are drawn.
void TakeQuad(const Quad& q, DrawnText& out) {
    out.origin = q.v00->position;
    out.alongU = q.v10->position - q.v00->position;
    out.alongV = q.v01->position - q.v00->position;
    out.colour = q.v00->color;
}

glm::vec2 TexelToTarget(const DrawnText& t, const Texture& tex, float x, float y) {
    return t.origin + t.alongU * (x / static_cast<float>(tex.width)) + t.alongV * (y / static_cast<float>(tex.height));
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
    for (const DrawCommand& c : list.commands)
        if (!c.texture || !texts.count(c.texture)) out.commands.push_back(c);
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
            p.layout = ToScreen(*canvas, item.toCanvas, drawn);
            p.box = p.layout;
            if (item.clipped) p.box = p.box.Intersect(ToScreen(*canvas, glm::mat3(1.0f), item.clip));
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
    auto quads = QuadsOf(list);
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
        TakeQuad(*nearest, t);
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
        if (nearest->clip) {
            t.clip = FromClip(*nearest->clip);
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
        Box extent;
    };
    std::vector<ShownButton> buttons;
    std::unordered_map<const GameObject*, size_t> buttonOf;
    for (const Placed& p : placed) {
        if (p.order < firstRead) continue;
        GameObject* go = p.item->graphic->gameObject();
        if (auto* button = go->GetComponent<Button>(); button && button->enabled() && !buttonOf.count(go)) {
            buttonOf[go] = buttons.size();
            buttons.push_back({button, go->Path(), p.box});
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
    for (DrawnText& t : texts) {
        if (!t.inkUnclipped.Inside(screen, kSlack))
            problems.push_back({kOffScreen, t.path, "letters at " + Px(t.inkUnclipped) + " on a " + Px(screen) + " screen"});

        // Its panel: the nearest picture above it that the label was placed on.
        for (Transform* a = t.text->transform()->parent(); a; a = a->parent()) {
            auto* image = a->gameObject()->GetComponent<Image>();
            if (!image) continue;
            auto at = byGraphic.find(image);
            if (at == byGraphic.end()) continue;
            const Placed& panel = placed[at->second];
            if (panel.alpha < 0.3f || !panel.layout.Contains(t.layout.centre())) continue;
            if (!t.inkUnclipped.Inside(panel.box, kSlack))
                problems.push_back({kOutOfPanel, t.path,
                                    "letters at " + Px(t.inkUnclipped) + " past " + a->gameObject()->Path() + " at " + Px(panel.box)});
            break;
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
        if (!b.extent.Inside(screen, kSlack))
            problems.push_back({kButtonOffScreen, b.path, "at " + Px(b.extent) + " on a " + Px(screen) + " screen"});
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
    return problems;
}

}  // namespace engine
