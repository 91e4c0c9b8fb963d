/*
 * Reads a grave's inscription and plaque rectangle from JSON and cuts the text into the stone
 * texture. The loaders check the document and fill their output only once every field has passed,
 * reporting problems through error. Carving converts the plaque to pixels, picks gilded or dark
 * letters from the stone's brightness, then renders each line, scales it to its share of the
 * height and blends it pixel by pixel through Coverage.
 */
#include "game/cleaning/GraveEngraving.h"
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include "engine/core/Engine.h"
#include "engine/render/TextRenderer.h"
#include "game/state/ContentFiles.h"

using nlohmann::json;

namespace {

bool ReadJson(const std::string& path, json& doc, std::string& error) {
    std::string text;
    if (!ReadContentText(path, text, error)) return false;
    // With exceptions switched off, broken JSON comes back as a discarded value, which the next
    // test catches.
    doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = path + ": (file): is not a JSON object";
        return false;
    }
    return true;
}

// Coverage 0..1 of a rendered line at a point of its own pixels (bilinear, 0 outside).
float Coverage(const engine::Texture& text, float x, float y) {
    // floor, not a plain cast, so that x = -0.5 falls in column -1 with fraction 0.5; a cast would
    // round it towards zero.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const auto at = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= text.width || py >= text.height) return 0.0f;
        return static_cast<float>(text.At(px, py).a) / 255.0f;
    };
    // For x = 2.25 this takes three quarters of column 2 and one quarter of column 3.
    const float top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
    const float bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

}  // namespace

bool LoadGraveEngraving(const std::string& path, int index, GraveEngraving& out, std::string& error) {
    json doc;
    if (!ReadJson(path, doc, error)) return false;
    const std::string where = "engravings[" + std::to_string(index) + "]";
    if (!doc.contains("engravings") || !doc["engravings"].is_array())
        return error = path + ": engravings: must be a list", false;
    // The negative test has to come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (index < 0 || static_cast<size_t>(index) >= doc["engravings"].size())
        return error = path + ": " + where + ": there is no such entry (the list holds " +
                       std::to_string(doc["engravings"].size()) + ")",
               false;
    const json& e = doc["engravings"][static_cast<size_t>(index)];
    for (const char* field : {"name", "dates", "line"})
        if (!e.is_object() || !e.contains(field) || !e[field].is_string())
            return error = path + ": " + where + "." + field + ": must be a text", false;
    out = {e["name"].get<std::string>(), e["dates"].get<std::string>(), e["line"].get<std::string>()};
    return true;
}

bool LoadGravePlaque(const std::string& path, glm::vec4& plaque, std::string& error) {
    json doc;
    if (!ReadJson(path, doc, error)) return false;
    // A missing key yields a null value, which then fails the array test like any other wrong
    // type.
    const json& p = doc.value("plaque", json());
    bool ok = p.is_array() && p.size() == 4;
    // ok stops the loop at the first bad entry, and the range test below reads numbers only if all
    // four passed.
    for (size_t i = 0; ok && i < 4; ++i) ok = p[i].is_number() && p[i].get<double>() >= 0.0 && p[i].get<double>() <= 1.0;
    if (!ok || p[0].get<double>() >= p[2].get<double>() || p[1].get<double>() >= p[3].get<double>())
        return error = path + ": plaque: must be four fractions u0 v0 u1 v1 with u0 < u1 and v0 < v1", false;
    plaque = {p[0].get<float>(), p[1].get<float>(), p[2].get<float>(), p[3].get<float>()};
    return true;
}

void CarveGraveEngraving(engine::Texture& stone, glm::vec4 plaque, const GraveEngraving& engraving,
                         const std::string& fontFile) {
    auto* renderer = engine::Engine::Current().Service<engine::TextRenderer>();
    if (!renderer) return;
    // Fractions become whole pixels: 0.25 of a 512-pixel width is column 128.
    const int x0 = static_cast<int>(plaque.x * stone.width), y0 = static_cast<int>(plaque.y * stone.height);
    const int x1 = static_cast<int>(plaque.z * stone.width), y1 = static_cast<int>(plaque.w * stone.height);
    const int w = x1 - x0, h = y1 - y0;
    // Also catches an empty or reversed plaque, so the average below never divides by zero.
    if (w < 8 || h < 8) return;
    // A dark stone takes gilded letters; a light one dark grooves.
    double light = 0.0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const engine::Rgba c = stone.At(x, y);
            light += (c.r + c.g + c.b) / (3.0 * 255.0);
        }
    // The mean brightness runs from 0 to 1. An average channel of 60 gives about 0.24 and gilded
    // letters; 90 gives about 0.35 and dark grooves.
    const bool gilded = light / (static_cast<double>(w) * h) < 0.3;
    struct Line {
        std::string text;
        float share;  // of the plaque's height
    };
    const Line lines[] = {{"In loving memory of", 0.13f}, {engraving.name, 0.22f}, {engraving.dates, 0.15f},
                          {engraving.line, 0.13f}};
    float total = 0.0f;
    // Each line takes 1.35 times its height to leave spacing. The shares add up to 0.63, so the
    // block fills about 0.85 of the plaque and the remainder is split above and below.
    for (const Line& l : lines) total += l.share * 1.35f;
    float y = static_cast<float>(y0) + (static_cast<float>(h) - total * static_cast<float>(h)) / 2.0f;
    for (const Line& l : lines) {
        const float lineHeight = l.share * static_cast<float>(h);
        // The name is recognised by its place in the array, so reordering the lines would move the
        // bold face to another one.
        const bool bold = &l == &lines[1];
        const std::string font = bold ? fontFile.substr(0, fontFile.rfind('.')) + "-Bold.ttf" : fontFile;
        // Drawn at about the height it is carved at: the text renderer keeps what it drew, and a
        // line drawn larger only to be sampled down would be held at several times the size.
        const int pixelSize = std::max(8, static_cast<int>(lineHeight));
        // An empty line draws nothing, yet y still advances by its slot at the end of the loop, so
        // the other lines keep their places.
        engine::TexturePtr text = l.text.empty() ? nullptr : renderer->Render(font, pixelSize, l.text, 0);
        if (text && text->width > 0 && text->height > 0) {
            float scale = lineHeight / static_cast<float>(text->height);
            // A long line is shrunk to 90 % of the plaque's width, even if it ends up lower than
            // its share.
            scale = std::min(scale, 0.9f * static_cast<float>(w) / static_cast<float>(text->width));
            const float dw = text->width * scale, dh = text->height * scale;
            const int left = x0 + static_cast<int>((static_cast<float>(w) - dw) / 2.0f);
            // Centres the drawn height in the slot, which matters most for a line shrunk to fit
            // the width.
            const int top = static_cast<int>(y + (lineHeight * 1.35f - dh) / 2.0f);
            // Runs a little past the text so that soft edges and the lit wall are not cut off, and
            // is clipped to the stone.
            for (int ty = std::max(top - 1, 0); ty < std::min(top + static_cast<int>(dh) + 2, stone.height); ++ty)
                for (int tx = std::max(left - 1, 0); tx < std::min(left + static_cast<int>(dw) + 2, stone.width); ++tx) {
                    // Maps pixel centre to pixel centre: at scale 0.5, the tenth pixel from the
                    // left edge samples text column 20.5.
                    const float sx = (static_cast<float>(tx - left) + 0.5f) / scale - 0.5f;
                    const float sy = (static_cast<float>(ty - top) + 0.5f) / scale - 0.5f;
                    const float cut = Coverage(*text, sx, sy);
                    // Compares with the coverage 1.2 stone pixels up and left; it is positive just
                    // past a stroke's lower-right edge, where the stroke has ended but its shifted
                    // copy has not.
                    const float wall = std::max(0.0f, Coverage(*text, sx - 1.2f / scale, sy - 1.2f / scale) - cut);
                    if (cut <= 0.0f && wall <= 0.0f) continue;
                    engine::Rgba& c = stone.At(tx, ty);
                    const auto mix = [](uint8_t a, float b, float t) {
                        return static_cast<uint8_t>(std::lround(std::clamp(a + (b - a) * t, 0.0f, 255.0f)));
                    };
                    // Grooves darken the stone's own colour, so its grain stays visible inside the
                    // letters; gilding uses one fixed colour.
                    const glm::vec3 ink = gilded ? glm::vec3(214, 178, 96) : glm::vec3(c.r * 0.35f, c.g * 0.35f, c.b * 0.38f);
                    const float amount = gilded ? 0.9f * cut : 0.85f * cut;
                    c = {mix(c.r, ink.r, amount), mix(c.g, ink.g, amount), mix(c.b, ink.b, amount), c.a};
                    // The wall below and right of each stroke catches the light.
                    c = {mix(c.r, 255.0f, 0.3f * wall), mix(c.g, 255.0f, 0.3f * wall), mix(c.b, 255.0f, 0.3f * wall), c.a};
                }
        }
        y += lineHeight * 1.35f;
    }
    stone.MarkAllDirty();
}
