#include "game/cleaning/CleaningRig.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include <cmath>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>
#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/paint/AtlasBox.h"
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/ScreenPainter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ObjLoader.h"
#include "engine/render/TextRenderer.h"
#include "game/cleaning/Scrape.h"
#include "game/cleaning/SimController.h"
#include "game/cleaning/ToolsManager.h"

using namespace engine;
using nlohmann::json;

namespace {

struct Reader {
    const std::string& file;
    std::string& error;
    bool Fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = file + ": " + where + ": " + what;
        return false;
    }
    bool Int(const json& obj, const char* key, const std::string& where, int& out, int lo, int hi) {
        if (!obj.contains(key)) return true;
        const json& v = obj[key];
        if (!v.is_number_integer()) return Fail(where + "." + key, "must be a whole number");
        long long n = v.get<long long>();
        if (n < lo || n > hi) return Fail(where + "." + key, "must be " + std::to_string(lo) + " to " + std::to_string(hi));
        out = static_cast<int>(n);
        return true;
    }
    bool Float(const json& obj, const char* key, const std::string& where, float& out, float lo, float hi) {
        if (!obj.contains(key)) return true;
        const json& v = obj[key];
        if (!v.is_number()) return Fail(where + "." + key, "must be a number");
        double d = v.get<double>();
        if (!(d >= lo && d <= hi)) return Fail(where + "." + key, "must be " + std::to_string(lo) + " to " + std::to_string(hi));
        out = static_cast<float>(d);
        return true;
    }
    bool String(const json& obj, const char* key, const std::string& where, std::string& out) {
        if (!obj.contains(key)) return true;
        if (!obj[key].is_string()) return Fail(where + "." + key, "must be a text");
        out = obj[key].get<std::string>();
        return true;
    }
    bool Vec2(const json& obj, const char* key, const std::string& where, glm::vec2& out) {
        if (!obj.contains(key)) return true;
        const json& v = obj[key];
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            return Fail(where + "." + key, "must be two numbers");
        out = {v[0].get<float>(), v[1].get<float>()};
        return true;
    }
    bool Spots(const json& obj, const char* key, const std::string& where, std::vector<glm::vec3>& out) {
        if (!obj.contains(key)) return true;
        const json& v = obj[key];
        if (!v.is_array()) return Fail(where + "." + key, "must be a list of [x, y, z] spots");
        out.clear();
        for (size_t i = 0; i < v.size(); ++i) {
            glm::vec3 p{0.0f};
            json holder = {{"spot", v[i]}};
            if (!Vec3(holder, "spot", where + "." + key + "[" + std::to_string(i) + "]", p)) return false;
            out.push_back(p);
        }
        return true;
    }
    bool Vec3(const json& obj, const char* key, const std::string& where, glm::vec3& out) {
        if (!obj.contains(key)) return true;
        const json& v = obj[key];
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            return Fail(where + "." + key, "must be three numbers");
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        return true;
    }
};

// A smooth 3D noise in 0..1 from a lattice of hashed values, so dirt patches run on across seams.
float Hash(int x, int y, int z, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                 static_cast<uint32_t>(z) * 83492791u ^ static_cast<uint32_t>(seed) * 2654435761u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

float Noise(glm::vec3 p, int seed) {
    glm::vec3 f = glm::floor(p);
    glm::ivec3 i(f);
    glm::vec3 t = p - f;
    t = t * t * (3.0f - 2.0f * t);
    float c[2][2][2];
    for (int dz = 0; dz < 2; ++dz)
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) c[dz][dy][dx] = Hash(i.x + dx, i.y + dy, i.z + dz, seed);
    auto lerp = [](float a, float b, float s) { return a + (b - a) * s; };
    float x00 = lerp(c[0][0][0], c[0][0][1], t.x), x10 = lerp(c[0][1][0], c[0][1][1], t.x);
    float x01 = lerp(c[1][0][0], c[1][0][1], t.x), x11 = lerp(c[1][1][0], c[1][1][1], t.x);
    return lerp(lerp(x00, x10, t.y), lerp(x01, x11, t.y), t.z);
}

TexturePtr LoadPicture(const std::string& contentDir, const std::string& relative) {
    if (relative.empty()) return nullptr;
    auto* loader = Engine::Current().Service<ImageLoader>();
    if (!loader) return nullptr;
    return loader->Load(contentDir + "/" + relative);
}

// The layer's picture: colour everywhere, alpha the starting dirt on faces turned to the view.
Texture MakeDirt(const CleaningLayerDef& def, const PaintSurface& surface, glm::vec3 view, const Texture* mask) {
    Texture dirt(surface.width(), surface.height(), {0, 0, 0, 0});
    const auto& map = surface.map();
    const auto& normals = map.normals();
    const Rgba colour{static_cast<uint8_t>(def.colour.r), static_cast<uint8_t>(def.colour.g),
                      static_cast<uint8_t>(def.colour.b), 0};
    for (size_t e = 0; e < map.entries().size(); ++e) {
        const auto& entry = map.entries()[e];
        Rgba& texel = dirt.At(entry.x, entry.y);
        texel = colour;
        if (glm::dot(normals[e], view) < 0.25f) continue;  // faces the player never sees stay clean
        const glm::vec3 p = entry.position * 6.0f;
        int mx = 0, my = 0;
        if (mask) {
            mx = std::min(mask->width - 1, entry.x * mask->width / surface.width());
            my = std::min(mask->height - 1, entry.y * mask->height / surface.height());
            const Rgba m = mask->At(mx, my);
            texel.r = m.r;
            texel.g = m.g;
            texel.b = m.b;
        } else {
            const float shade = 0.8f + 0.4f * Noise(p * 3.0f, def.seed + 7);
            texel.r = static_cast<uint8_t>(std::min(255.0f, colour.r * shade));
            texel.g = static_cast<uint8_t>(std::min(255.0f, colour.g * shade));
            texel.b = static_cast<uint8_t>(std::min(255.0f, colour.b * shade));
        }
        float amount;
        if (def.film) {
            amount = 1.0f;
        } else if (mask) {
            amount = mask->At(mx, my).a / 255.0f;
        } else {
            // Noise above the cover's quantile is dirt, fading in over a short band.
            const float n = 0.65f * Noise(p, def.seed) + 0.35f * Noise(p * 2.7f, def.seed + 1);
            const float edge = 1.0f - std::clamp(def.cover, 0.0f, 1.0f);
            amount = std::clamp((n - (0.2f + 0.6f * edge)) / 0.08f + 0.5f, 0.0f, 1.0f);
        }
        texel.a = static_cast<uint8_t>(std::lround(amount * 255.0f));
    }
    return dirt;
}

Texture MakeStone(int size) {
    Texture stone(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float n = Noise(glm::vec3(x, y, 0) * (24.0f / size), 3) * 0.6f + Noise(glm::vec3(x, y, 0) * (96.0f / size), 4) * 0.4f;
            auto g = static_cast<uint8_t>(110 + 50 * n);
            stone.At(x, y) = {g, g, static_cast<uint8_t>(g + 6), 255};
        }
    stone.name = "stone";
    return stone;
}

// The tool held under the finger: its cursor picture when the content has one (the picture's
// working point, 64 texels in from its top-left corner, sits on the touched point), else a box.
GameObject* MakeTool(const std::string& name, Transform* parent, glm::vec4 colour, TexturePtr cursor,
                     TexturePtr particle) {
    GameObject* tool = GameObject::Create(name, parent);
    // Held leaning forward at rest, so it visibly turns towards the stone it touches.
    tool->transform()->localRotation = Transform::FromEuler({35.0f, 0.0f, 0.0f});
    GameObject* model = GameObject::Create("obj", tool->transform());
    if (cursor) {
        const glm::vec2 pivot{64.0f / static_cast<float>(cursor->width), 1.0f - 64.0f / static_cast<float>(cursor->height)};
        // About 0.6 world units across: a hand-sized tool before a 1.2-unit stone.
        auto sprite = Sprite::Create(cursor, pivot, static_cast<float>(cursor->width) / 0.6f);
        auto* renderer = model->AddComponent<SpriteRenderer>();
        renderer->sprite = sprite;
        renderer->sortingOrder = 10;
    } else {
        model->transform()->localScale = {0.25f, 0.25f, 0.9f};
        model->transform()->localPosition = {0.0f, 0.0f, -0.45f};
        model->AddComponent<MeshFilter>()->SetMesh(MakeAtlasBox({1, 1, 1}, 1));
        model->AddComponent<MeshRenderer>()->color = colour;
    }
    GameObject* particleGo = GameObject::Create("particleGo", tool->transform());
    auto* dust = particleGo->AddComponent<ParticleSystem>();
    dust->loop = true;
    dust->emissionRate = 40.0f;
    dust->startLifetime = 0.5f;
    dust->startSpeed = 1.5f;
    dust->startSize = 0.06f;
    dust->gravityModifier = 0.3f;
    dust->startColor = {colour.r, colour.g, colour.b, 0.8f};
    if (particle) {
        dust->sprite = Sprite::Create(particle);
        dust->startColor = {1.0f, 1.0f, 1.0f, 0.9f};  // the picture has its own colour
        dust->startSize = 0.09f;
    }
    return tool;
}

bool ParseDecorations(const json& d, Reader& r, DecorationDef& out) {
    if (!d.is_object()) return r.Fail("decorations", "must be an object");
    if (d.contains("steps")) {
        const json& steps = d["steps"];
        if (!steps.is_array() || steps.size() != 3) return r.Fail("decorations.steps", "must name the decorations of steps 3, 4 and 5");
        for (size_t i = 0; i < 3; ++i) {
            const std::string kind = steps[i].is_string() ? steps[i].get<std::string>() : "";
            if (kind != "flower" && kind != "candle" && kind != "special")
                return r.Fail("decorations.steps[" + std::to_string(i) + "]", "must be \"flower\", \"candle\" or \"special\"");
            out.steps[i] = kind;
        }
    }
    if (!r.Int(d, "spIndex", "decorations", out.spIndex, 0, 1000) || !r.Vec3(d, "spawn", "decorations", out.spawn) ||
        !r.Float(d, "size", "decorations", out.size, 0.01f, 100.0f) ||
        !r.Spots(d, "flowerSpots", "decorations", out.flowerSpots) ||
        !r.Spots(d, "candleSpots", "decorations", out.candleSpots) ||
        !r.Spots(d, "specialSpots", "decorations", out.specialSpots))
        return false;
    if (d.contains("area")) {
        const json& a = d["area"];
        if (!a.is_object() || !a.contains("min") || !a.contains("max"))
            return r.Fail("decorations.area", "must have \"min\" and \"max\"");
        if (!r.Vec2(a, "min", "decorations.area", out.areaMin) || !r.Vec2(a, "max", "decorations.area", out.areaMax))
            return false;
        if (out.areaMin.x > out.areaMax.x || out.areaMin.y > out.areaMax.y)
            return r.Fail("decorations.area", "min must not lie above or right of max");
    }
    if (!out.specialSpots.empty() && out.specialSpots.size() != 2)
        return r.Fail("decorations.specialSpots", "must give two spots (the normal and the premium item)");
    return true;
}

}  // namespace

bool ParseCleaningLevel(const std::string& text, const std::string& name, CleaningLevel& out, std::string& error) {
    error.clear();
    json doc = json::parse(text, nullptr, false);
    Reader r{name, error};
    if (doc.is_discarded() || !doc.is_object()) return r.Fail("(file)", "is not a JSON object");
    CleaningLevel level;
    level.file = name;
    if (!r.Int(doc, "lastStepIndex", "level", level.lastStepIndex, -1000, 1000)) return false;
    if (doc.contains("grave")) {
        const json& g = doc["grave"];
        if (!g.is_object()) return r.Fail("grave", "must be an object");
        if (!r.String(g, "model", "grave", level.model) || !r.String(g, "stone", "grave", level.stone) ||
            !r.Int(g, "textureSize", "grave", level.textureSize, 64, 4096) ||
            !r.Vec3(g, "position", "grave", level.position) || !r.Float(g, "scale", "grave", level.scale, 0.001f, 1000.0f) ||
            !r.Vec3(g, "viewDirection", "grave", level.viewDirection) || !r.Int(g, "layer", "grave", level.layer, 0, 31))
            return false;
        if (glm::length(level.viewDirection) < 1e-6f) return r.Fail("grave.viewDirection", "must not be zero");
    }
    if (!doc.contains("layers") || !doc["layers"].is_array() || doc["layers"].size() != 3)
        return r.Fail("layers", "must list three dirt layers (scraping, brushing, washing)");
    for (size_t i = 0; i < 3; ++i) {
        const json& l = doc["layers"][i];
        const std::string where = "layers[" + std::to_string(i) + "]";
        if (!l.is_object()) return r.Fail(where, "must be an object");
        CleaningLayerDef& def = level.layers[i];
        if (!r.String(l, "name", where, def.name) || !r.String(l, "mask", where, def.mask) ||
            !r.Float(l, "cover", where, def.cover, 0.0f, 1.0f) || !r.Int(l, "seed", where, def.seed, -1000000, 1000000))
            return false;
        if (l.contains("colour")) {
            const json& c = l["colour"];
            if (!c.is_array() || c.size() != 3) return r.Fail(where + ".colour", "must be three whole numbers 0 to 255");
            for (int k = 0; k < 3; ++k) {
                if (!c[k].is_number_integer() || c[k].get<int>() < 0 || c[k].get<int>() > 255)
                    return r.Fail(where + ".colour", "must be three whole numbers 0 to 255");
                def.colour[k] = c[k].get<int>();
            }
        }
        if (l.contains("film")) {
            if (!l["film"].is_boolean()) return r.Fail(where + ".film", "must be true or false");
            def.film = l["film"].get<bool>();
        }
    }
    if (!doc.contains("counters") || !doc["counters"].is_array() || doc["counters"].size() != 3)
        return r.Fail("counters", "must list three counters (scraping, brushing, washing)");
    for (size_t i = 0; i < 3; ++i) {
        const json& c = doc["counters"][i];
        const std::string where = "counters[" + std::to_string(i) + "]";
        if (!c.is_object()) return r.Fail(where, "must be an object");
        CleaningCounterDef& def = level.counters[i];
        if (!r.Int(c, "target", where, def.target, 0, 255) || !r.Int(c, "threshold", where, def.threshold, 0, 254) ||
            !r.Float(c, "endShare", where, def.endShare, 0.0f, 1.0f))
            return false;
    }
    if (doc.contains("brushRadii")) {
        const json& b = doc["brushRadii"];
        if (!b.is_array() || b.size() != 3) return r.Fail("brushRadii", "must be three numbers");
        for (size_t i = 0; i < 3; ++i) {
            if (!b[i].is_number() || b[i].get<double>() <= 0.0) return r.Fail("brushRadii", "must be three positive numbers");
            level.brushRadii[i] = b[i].get<float>();
        }
    }
    if (doc.contains("progressTextStrings")) {
        const json& t = doc["progressTextStrings"];
        if (!t.is_array()) return r.Fail("progressTextStrings", "must be a list of texts");
        for (size_t i = 0; i < t.size(); ++i) {
            if (!t[i].is_string()) return r.Fail("progressTextStrings[" + std::to_string(i) + "]", "must be a text");
            level.progressTextStrings.push_back(t[i].get<std::string>());
        }
    }
    if (doc.contains("decorations") && !ParseDecorations(doc["decorations"], r, level.decorations)) return false;
    out = std::move(level);
    return true;
}

bool LoadCleaningLevel(const std::string& path, CleaningLevel& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseCleaningLevel(text.str(), path, out, error);
}

CleaningRig BuildCleaningRig(const CleaningLevel& level, const std::string& contentDir, Transform* parent) {
    CleaningRig rig;
    MeshPtr mesh;
    if (!level.model.empty()) {
        std::string error;
        mesh = LoadObj(contentDir + "/" + level.model, error);
        if (!mesh) Debug::LogError("CleaningRig: " + error + "; the grave is a plain box");
    }
    if (!mesh) mesh = MakeAtlasBox({1.6f, 2.2f, 0.4f}, 6);
    TexturePtr stonePicture = LoadPicture(contentDir, level.stone);
    if (!level.stone.empty() && !stonePicture)
        Debug::LogWarning("CleaningRig: " + level.file + ": grave.stone '" + level.stone + "' not loaded; a grey stone is used");
    Texture stone = stonePicture ? Texture(0, 0) : MakeStone(level.textureSize);
    const Texture& stoneRef = stonePicture ? *stonePicture : stone;
    rig.surface = std::make_shared<PaintSurface>(mesh, stoneRef, level.textureSize, level.textureSize);

    // The washing dirt is laid first, so it lies lowest: the moss scraped first is on top, as on
    // a real stone. Steps before the level's first step have no dirt to lay.
    const glm::vec3 view = glm::normalize(level.viewDirection);
    for (int i = 2; i >= 0; --i) {
        CleaningLayerDef def = level.layers[static_cast<size_t>(i)];
        TexturePtr mask = LoadPicture(contentDir, def.mask);
        if (!def.mask.empty() && !mask)
            Debug::LogWarning("CleaningRig: " + level.file + ": layers[" + std::to_string(i) + "].mask '" + def.mask +
                              "' not loaded; a noise pattern is used");
        Texture dirt = MakeDirt(def, *rig.surface, view, mask.get());
        if (i < level.firstStep)
            for (int t = 0; t < dirt.width * dirt.height; ++t) dirt.data()[t].a = 0;
        rig.surface->AddLayer(def.name, dirt);
    }

    // The graves: the dirty one carries the painted texture, the counters and the collider.
    rig.dirtyGrave = GameObject::Create("graveDirty", parent);
    rig.dirtyGrave->layer = level.layer;
    rig.dirtyGrave->transform()->localPosition = level.position;
    rig.dirtyGrave->transform()->localScale = glm::vec3(level.scale);
    auto* filter = rig.dirtyGrave->AddComponent<MeshFilter>();
    filter->SetMesh(mesh);
    rig.dirtyGrave->AddComponent<MeshRenderer>()->texture = rig.surface->texture();
    rig.dirtyGrave->AddComponent<MeshCollider>();
    rig.cleanGrave = GameObject::Create("graveClean", parent);
    rig.cleanGrave->transform()->localPosition = level.position;
    rig.cleanGrave->transform()->localScale = glm::vec3(level.scale);
    rig.cleanGrave->AddComponent<MeshFilter>()->SetMesh(mesh);
    rig.cleanGrave->AddComponent<MeshRenderer>()->texture = std::make_shared<Texture>(stoneRef.width, stoneRef.height);
    std::copy(stoneRef.data(), stoneRef.data() + static_cast<size_t>(stoneRef.width) * stoneRef.height,
              rig.cleanGrave->GetComponent<MeshRenderer>()->texture->data());

    std::array<ChangeCounter*, 3> counters{};
    std::vector<float> refs(6, 0.0f);
    for (int i = 0; i < 3; ++i) {
        const CleaningCounterDef& def = level.counters[static_cast<size_t>(i)];
        counters[static_cast<size_t>(i)] = rig.dirtyGrave->AddComponent<ChangeCounter>();
        // A counter aimed at the full amount counts texels painted away, within the layer's dirt.
        const auto area = def.target == 255 ? ChangeCounter::Area::StartedDirty : ChangeCounter::Area::Covered;
        counters[static_cast<size_t>(i)]->Watch(*rig.surface, SurfaceLayerOf(i), static_cast<uint8_t>(def.target),
                                                static_cast<uint8_t>(def.threshold), area);
        const float start = static_cast<float>(counters[static_cast<size_t>(i)]->count);
        if (def.target == 255) {
            ChangeCounter areaCount;
            areaCount.Watch(*rig.surface, SurfaceLayerOf(i), 0, 0);
            refs[static_cast<size_t>(2 * i)] = start;
            refs[static_cast<size_t>(2 * i + 1)] = static_cast<float>(areaCount.count) * def.endShare;
        } else {
            refs[static_cast<size_t>(2 * i)] = start;
            refs[static_cast<size_t>(2 * i + 1)] = start * def.endShare;
        }
        if (i >= level.firstStep && refs[static_cast<size_t>(2 * i)] == refs[static_cast<size_t>(2 * i + 1)])
            Debug::LogError("CleaningRig: " + level.file + ": layers[" + std::to_string(i) + "] has no dirt to clean");
    }

    // Tools: tools/<Step>/<Tool>; each step object carries its painter and brush, the tool below it.
    GameObject* tools = GameObject::Create("tools", parent);
    const char* stepNames[3] = {"ScrapeStep", "BrushStep", "WaterStep"};
    const char* toolNames[3] = {"Scraper", "Brush", "Hose"};
    const glm::vec4 colours[3] = {{0.6f, 0.6f, 0.65f, 1}, {0.55f, 0.35f, 0.2f, 1}, {0.2f, 0.5f, 0.25f, 1}};
    std::vector<GameObject*> stepGos;
    GameObject* managerGo = GameObject::Create("ToolsManager", parent);
    rig.toolsManager = managerGo->AddComponent<ToolsManager>();
    for (int i = 0; i < 3; ++i) {
        GameObject* step = GameObject::Create(stepNames[i], tools->transform());
        auto* painter = step->AddComponent<ScreenPainter>();
        PaintBrush* brush = nullptr;
        if (i == 1) brush = step->AddComponent<DecalBrush>();
        else brush = step->AddComponent<SphereBrush>();
        brush->radius = level.brushRadii[static_cast<size_t>(i)];
        if (auto* decal = dynamic_cast<DecalBrush*>(brush)) decal->depth = brush->radius;
        painter->brush = brush;
        painter->surface = rig.surface;
        painter->layer = SurfaceLayerOf(i);
        painter->target = rig.dirtyGrave;
        static const char* kCursors[3] = {"art/cursors/scraper_cursor.png", "art/cursors/brush_cursor.png",
                                          "art/cursors/hose_cursor.png"};
        static const char* kParticles[3] = {"art/particles/moss_bit.png", "art/particles/dust_puff.png",
                                            "art/particles/water_drop.png"};
        GameObject* tool = MakeTool(toolNames[i], step->transform(), colours[i], LoadPicture(contentDir, kCursors[i]),
                                    LoadPicture(contentDir, kParticles[i]));
        auto* scrape = tool->AddComponent<Scrape>();
        scrape->screenPainter = painter;
        scrape->obj = tool->transform()->Find("obj")->gameObject();
        scrape->particleGo = tool->transform()->Find("particleGo")->gameObject();
        scrape->layerMask = 1 << level.layer;
        rig.painters[static_cast<size_t>(i)] = painter;
        rig.scrapes[static_cast<size_t>(i)] = scrape;
        stepGos.push_back(step);
        step->SetActive(false);  // saved hidden: a tool shows when its step begins
    }
    rig.toolsManager->scrapeGos = {rig.scrapes[0]->gameObject()};
    rig.toolsManager->brushGos = {rig.scrapes[1]->gameObject()};
    rig.toolsManager->waterGos = {rig.scrapes[2]->gameObject()};

    GameObject* simGo = GameObject::Create("SimController", parent);
    SimController* sim = simGo->AddComponent<SimController>();
    sim->meshFilter = filter;
    sim->meshes = {mesh, mesh};
    sim->paintSphere = dynamic_cast<SphereBrush*>(rig.painters[0]->brush);
    sim->stepGos = stepGos;
    sim->changeCounters = {counters[0], counters[1], counters[2]};
    sim->changeRefs = refs;
    sim->screenPainters = {rig.painters[0], rig.painters[1], rig.painters[2]};
    sim->graveObjs = {rig.dirtyGrave, rig.cleanGrave};
    sim->tools = tools;
    sim->toolsManager = rig.toolsManager;
    sim->lastStepIndex = level.lastStepIndex;
    sim->progressTextStrings = level.progressTextStrings;
    for (Scrape* s : rig.scrapes) s->controller = sim;
    rig.sim = sim;
    return rig;
}
