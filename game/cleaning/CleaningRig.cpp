#include "game/cleaning/CleaningRig.h"
#include "game/cleaning/DirtLayers.h"
#include "game/cleaning/GraveEngraving.h"
#include "game/state/ContentFiles.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <glm/gtc/type_ptr.hpp>
#include <nlohmann/json.hpp>
#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/paint/AtlasBox.h"
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/LayerFade.h"
#include "engine/paint/PositionMapCache.h"
#include "engine/render/AssetCache.h"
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

// Every authored length and place is kept to a range the game can play: the world around the
// grave is a few metres across, and a number far outside it overflows the conversions to texels
// and screen points after it.
constexpr float kMostPlace = 100.0f;  // metres from the world's origin, for positions and spots

// A number as a message shows it: "0.01", "100".
std::string Shown(double v) {
    // %g writes at most six significant digits and drops trailing zeros, so the longest result
    // fits the buffer easily.
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Field readers that share one convention: an absent key returns true and leaves out as it was, so
// the default stands, while a present but wrong value returns false with the error set. That lets
// callers chain reads with || and stop at the first bad field. Both members are references, so the
// file name and the error string must outlive the reader.
struct Reader {
    const std::string& file;
    std::string& error;
    bool Fail(const std::string& where, const std::string& what) {
        // Only the first failure is kept, which is why the error string must be empty when reading
        // starts. A bad decoration size in a file named a.json reads "a.json: decorations.size:
        // must be 0.01 to 10". The constant false lets callers return the call itself.
        if (error.empty()) error = file + ": " + where + ": " + what;
        return false;
    }
    bool Int(const json& obj, const char* key, const std::string& where, int& out, int lo, int hi) {
        if (!obj.contains(key)) return true;
        const json& v = obj[key];
        if (!v.is_number_integer()) return Fail(where + "." + key, "must be a whole number");
        // Taken as 64 bits so that a number such as 3000000000 fails the range test below instead
        // of changing its value in a cast to int.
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
        // Written as a negated "inside the range" test because comparisons with NaN are false: a
        // NaN is refused here, where a test for d < lo || d > hi would let it through.
        if (!(d >= lo && d <= hi)) return Fail(where + "." + key, "must be " + Shown(lo) + " to " + Shown(hi));
        out = static_cast<float>(d);
        return true;
    }
    bool String(const json& obj, const char* key, const std::string& where, std::string& out) {
        if (!obj.contains(key)) return true;
        if (!obj[key].is_string()) return Fail(where + "." + key, "must be a text");
        out = obj[key].get<std::string>();
        return true;
    }
    // Each of a list's numbers within -most..most; false with "must be N numbers from -most to most".
    bool Numbers(const json& v, const std::string& field, float* out, size_t count, float most) {
        const std::string what = (count == 2 ? "two" : "three") + std::string(" numbers from ") + Shown(-most) + " to " +
                                 Shown(most);
        if (!v.is_array() || v.size() != count) return Fail(field, "must be " + what);
        for (size_t i = 0; i < count; ++i) {
            // A value that is not a number becomes NaN, which fails the range test below, so one
            // check covers both the wrong type and the wrong size. Numbers before the bad one have
            // already been written to out; callers must drop the target when this returns false.
            const double d = v[i].is_number() ? v[i].get<double>() : NAN;
            if (!(d >= -most && d <= most)) return Fail(field, "must be " + what);
            out[i] = static_cast<float>(d);
        }
        return true;
    }
    bool Vec2(const json& obj, const char* key, const std::string& where, glm::vec2& out, float most = kMostPlace) {
        if (!obj.contains(key)) return true;
        return Numbers(obj[key], where + "." + key, glm::value_ptr(out), 2, most);
    }
    bool Spots(const json& obj, const char* key, const std::string& where, std::vector<glm::vec3>& out) {
        if (!obj.contains(key)) return true;
        const json& v = obj[key];
        if (!v.is_array()) return Fail(where + "." + key, "must be a list of [x, y, z] spots");
        // A list in the file replaces the default spots rather than adding to them. An empty list
        // is accepted and leaves no spots.
        out.clear();
        for (size_t i = 0; i < v.size(); ++i) {
            glm::vec3 p{0.0f};
            if (!Numbers(v[i], where + "." + key + "[" + std::to_string(i) + "]", glm::value_ptr(p), 3, kMostPlace)) return false;
            out.push_back(p);
        }
        return true;
    }
    bool Vec3(const json& obj, const char* key, const std::string& where, glm::vec3& out, float most = kMostPlace) {
        if (!obj.contains(key)) return true;
        return Numbers(obj[key], where + "." + key, glm::value_ptr(out), 3, most);
    }
};

// Shared with every other holder of the picture: read it, never paint into it.
TexturePtr LoadPicture(const std::string& contentDir, const std::string& relative) {
    if (relative.empty()) return nullptr;
    return AssetCache::Get().LoadTexture(ContentFile(contentDir, relative));
}

const char* const kCursors[3] = {"art/cursors/scraper_cursor.png", "art/cursors/brush_cursor.png",
                                 "art/cursors/hose_cursor.png"};
const char* const kParticles[3] = {"art/particles/moss_bit.png", "art/particles/dust_puff.png",
                                   "art/particles/water_drop.png"};

Texture MakeStone(int size) {
    Texture stone(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Dividing by size makes the noise coordinates run from 0 to 24 and 0 to 96 across the
            // picture at any resolution, so the grain keeps its proportions. At 512 texels the
            // coarse pattern has a cell about every 21 texels and the fine one about every 5.
            float n = LatticeNoise(glm::vec3(x, y, 0) * (24.0f / size), 3) * 0.6f +
                      LatticeNoise(glm::vec3(x, y, 0) * (96.0f / size), 4) * 0.4f;
            // Noise from 0 to 1 gives greys from 110 to 160; the small addition to blue below
            // cools the tone.
            auto g = static_cast<uint8_t>(110 + 50 * n);
            stone.At(x, y) = {g, g, static_cast<uint8_t>(g + 6), 255};
        }
    stone.name = "stone";
    return stone;
}

// The stone's wet look without a wet picture: darker and a little richer, as water leaves it.
Texture MakeWetLook(const Texture& stone) {
    Texture wet(stone);
    for (int t = 0; t < wet.width * wet.height; ++t) {
        Rgba& c = wet.data()[t];
        const int grey = (c.r + c.g + c.b) / 3;
        // Each channel drops to four fifths while its distance from the grey average shrinks less,
        // which deepens the colour. A plain grey of 150 becomes 120; the colour 200, 150, 100 has
        // grey 150 and becomes 166, 120, 73. The clamp is needed for strong colours: a channel of
        // 0 beside a grey of 100 would come out at -13.
        const auto darker = [grey](uint8_t v) { return static_cast<uint8_t>(std::clamp((v * 7 - grey) * 2 / 15, 0, 255)); };
        c = {darker(c.r), darker(c.g), darker(c.b), 255};
    }
    return wet;
}

// The clean grave right after washing is still wet where the hose reached: it shows the painted
// surface (the dirt is gone by then) until the stone has dried, then its own picture.
class DryingGrave : public Behaviour {
public:
    MeshRenderer* renderer = nullptr;
    TexturePtr dry;
    std::shared_ptr<PaintSurface> surface;
    LayerFade* drying = nullptr;
    // Choosing the texture here as well as in LateUpdate means the grave has the right picture
    // from the moment it is enabled, not only after its first frame.
    void OnEnable() override { Show(); }
    void LateUpdate() override { Show(); }

private:
    void Show() {
        // The builder fills the fields in after adding the component, so nothing is touched until
        // renderer, drying and surface are set. The choice is made again each frame, which is how
        // the switch to the dry picture happens once holding() turns false.
        if (renderer && drying && surface) renderer->texture = drying->holding() ? surface->texture() : dry;
    }
};

// The tool held under the finger: its cursor picture when the content has one (the picture's
// working point, 64 texels in from its top-left corner, sits on the touched point), else a box.
GameObject* MakeTool(const std::string& name, Transform* parent, glm::vec4 colour, TexturePtr cursor,
                     TexturePtr particle) {
    GameObject* tool = GameObject::Create(name, parent);
    // Held leaning forward at rest, so it visibly turns towards the stone it touches.
    tool->transform()->localRotation = Transform::FromEuler({35.0f, 0.0f, 0.0f});
    // The child names "obj" and "particleGo" are a contract with BuildCleaningRig, which looks
    // both up by name to wire the Scrape component. Rename them in both places or not at all.
    GameObject* model = GameObject::Create("obj", tool->transform());
    if (cursor) {
        // The pivot is a fraction of the picture with y counted from the bottom, hence the
        // subtraction. For a 256 by 256 cursor it is 0.25, 0.75.
        const glm::vec2 pivot{64.0f / static_cast<float>(cursor->width), 1.0f - 64.0f / static_cast<float>(cursor->height)};
        // About 0.6 world units across: a hand-sized tool before a 1.2-unit stone.
        auto sprite = Sprite::Create(cursor, pivot, static_cast<float>(cursor->width) / 0.6f);
        auto* renderer = model->AddComponent<SpriteRenderer>();
        renderer->sprite = sprite;
        renderer->sortingOrder = 10;
    } else {
        model->transform()->localScale = {0.25f, 0.25f, 0.9f};
        // The offset is half the 0.9 length, so a box centred on its own origin reaches from the
        // tool's point backwards instead of straddling it.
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

// Fills out field by field, so after a failure it may hold a mix of new and default values.
// ParseCleaningLevel passes part of its local level, which is dropped in that case.
bool ParseDecorations(const json& d, Reader& r, DecorationDef& out) {
    if (!d.is_object()) return r.Fail("decorations", "must be an object");
    if (d.contains("steps")) {
        const json& steps = d["steps"];
        if (!steps.is_array() || steps.size() != 3) return r.Fail("decorations.steps", "must name the decorations of steps 3, 4 and 5");
        for (size_t i = 0; i < 3; ++i) {
            // An entry that is not a text turns into an empty string and is refused by the same
            // test as an unknown name.
            const std::string kind = steps[i].is_string() ? steps[i].get<std::string>() : "";
            if (kind != "flower" && kind != "candle" && kind != "special")
                return r.Fail("decorations.steps[" + std::to_string(i) + "]", "must be \"flower\", \"candle\" or \"special\"");
            out.steps[i] = kind;
        }
    }
    if (!r.Int(d, "spIndex", "decorations", out.spIndex, 0, 1000) || !r.Vec3(d, "spawn", "decorations", out.spawn) ||
        !r.Float(d, "size", "decorations", out.size, 0.01f, 10.0f) ||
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
        // Equal corners are accepted, so an area may shrink to a line or a point. Since min and
        // max are both required above, a new corner is never compared with a default one.
        if (out.areaMin.x > out.areaMax.x || out.areaMin.y > out.areaMax.y)
            return r.Fail("decorations.area", "min must not lie above or right of max");
    }
    // Spots are optional, but a list that has any must have exactly two, because the position in
    // the list tells the normal item from the premium one.
    if (!out.specialSpots.empty() && out.specialSpots.size() != 2)
        return r.Fail("decorations.specialSpots", "must give two spots (the normal and the premium item)");
    return true;
}

}  // namespace

bool ParseCleaningLevel(const std::string& text, const std::string& name, CleaningLevel& out, std::string& error) {
    // Cleared first because Reader::Fail keeps an existing message: a leftover from an earlier
    // call would hide this call's error.
    error.clear();
    // The false turns exceptions off: malformed text gives a discarded value, which is checked
    // below with the case of valid JSON that is not an object.
    json doc = json::parse(text, nullptr, false);
    Reader r{name, error};
    if (doc.is_discarded() || !doc.is_object()) return r.Fail("(file)", "is not a JSON object");
    // Everything is read into this local level and moved to out at the very end, so a failed parse
    // leaves the caller's level untouched.
    CleaningLevel level;
    level.file = name;
    if (!r.Int(doc, "lastStepIndex", "level", level.lastStepIndex, -1000, 1000)) return false;
    // Without its grave block a level would put its grave where no camera looks, so it is not optional.
    if (!doc.contains("grave"))
        return r.Fail("grave", "is missing: it says where the grave stands and which way it faces");
    {
        const json& g = doc["grave"];
        if (!g.is_object()) return r.Fail("grave", "must be an object");
        if (!r.String(g, "model", "grave", level.model) || !r.String(g, "stone", "grave", level.stone) ||
            !r.Int(g, "textureSize", "grave", level.textureSize, 64, 4096) ||
            !r.Vec3(g, "position", "grave", level.position) || !r.Float(g, "scale", "grave", level.scale, 0.1f, 10.0f) ||
            !r.Vec3(g, "viewDirection", "grave", level.viewDirection) || !r.Int(g, "layer", "grave", level.layer, 0, 31))
            return false;
        // BuildCleaningRig normalizes this direction, and a zero vector has no direction: the
        // division by its length would give NaN and spoil the drawing of the dirt.
        if (glm::length(level.viewDirection) < 1e-6f) return r.Fail("grave.viewDirection", "must not be zero");
    }
    if (!doc.contains("layers") || !doc["layers"].is_array() || doc["layers"].size() != 3)
        return r.Fail("layers", "must list three dirt layers (scraping, brushing, washing)");
    // The list has a fixed length and order, and the index is the step number. A layer may leave
    // out its fields and keep the defaults, but it cannot be left out itself.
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
        // A brush wider than a few graves paints nothing more, and its radius in texels overflows.
        for (size_t i = 0; i < 3; ++i) {
            // As in Reader::Numbers, a value that is not a number becomes NaN and fails the range
            // test.
            const double radius = b[i].is_number() ? b[i].get<double>() : NAN;
            if (!(radius >= 0.01 && radius <= 5.0))
                return r.Fail("brushRadii[" + std::to_string(i) + "]", "must be a number from 0.01 to 5 (metres)");
            level.brushRadii[i] = static_cast<float>(radius);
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
    // The grave's look: which shape, stone, engraving and dirt this level's grave has.
    if (doc.contains("graveLook")) {
        const json& g = doc["graveLook"];
        if (!g.is_object()) return r.Fail("graveLook", "must be an object");
        GraveLookDef& look = level.look;
        if (!r.String(g, "shape", "graveLook", look.shape) || !r.String(g, "stone", "graveLook", look.stone) ||
            !r.Int(g, "engraving", "graveLook", look.engraving, -1, 9999) ||
            !r.Int(g, "dirtSeed", "graveLook", look.dirtSeed, -1000000, 1000000) ||
            !r.String(g, "backdrop", "graveLook", look.backdrop))
            return false;
        const auto oneOf = [](const std::vector<std::string>& names) {
            std::string list;
            for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
            return list;
        };
        const auto known = [](const std::vector<std::string>& names, const std::string& name) {
            return std::find(names.begin(), names.end(), name) != names.end();
        };
        // Stone and engraving only have an effect through a shape, since the file names are made
        // from shape and stone together. Without this check they would be ignored silently. A
        // backdrop or a dirt seed is accepted on its own.
        if (look.shape.empty() && (g.contains("stone") || look.engraving >= 0))
            return r.Fail("graveLook.shape", "must be given with a stone or an engraving");
        if (!look.shape.empty()) {
            // The names become parts of file paths, so only those in the two lists pass. If the
            // stone is not given, its default is checked in the same way.
            if (!known(GraveShapes(), look.shape))
                return r.Fail("graveLook.shape", "must be one of " + oneOf(GraveShapes()));
            if (!known(GraveStones(), look.stone))
                return r.Fail("graveLook.stone", "must be one of " + oneOf(GraveStones()));
            // A look overrules grave.model and grave.stone, even when the file gives both. Shape
            // gothic with stone whiteMarble yields models/graves/gothic.obj and
            // art/graves/gothic_whiteMarble_clean.png.
            const GraveLookFiles files = FilesOfLook(look);
            level.model = files.model;
            level.stone = files.clean;
        }
    }
    out = std::move(level);
    return true;
}

const std::vector<std::string>& GraveShapes() {
    // Adding a name here makes levels with it parse. Its model, its layout and a clean and a wet
    // picture for each stone must then exist under the names FilesOfLook makes.
    static const std::vector<std::string> kShapes = {"rounded", "gothic", "slab", "cross", "obelisk", "double"};
    return kShapes;
}

const std::vector<std::string>& GraveStones() {
    static const std::vector<std::string> kStones = {"greyGranite", "whiteMarble", "redSandstone", "blackGranite"};
    return kStones;
}

// Collects the problems of a level's look instead of stopping at the first, so one run shows
// everything there is to repair. An empty list means nothing was found. It looks for the files but
// does not load the model or the pictures.
std::vector<std::string> CheckGraveLook(const CleaningLevel& level, const std::string& contentDir) {
    std::vector<std::string> problems;
    const GraveLookDef& look = level.look;
    const auto need = [&](const std::string& relative, const char* field, const std::string& hint) {
        std::error_code ec;
        // The form with an error code does not throw; a path that cannot be examined counts as
        // absent and is reported.
        if (!std::filesystem::exists(ContentFile(contentDir, relative), ec))
            problems.push_back(level.file + ": graveLook." + field + ": " + relative + " is missing" + hint);
    };
    if (!look.backdrop.empty()) need(look.backdrop, "backdrop", "");
    if (look.shape.empty()) return problems;
    const GraveLookFiles files = FilesOfLook(look);
    const std::string drawn = " (the build draws the graves into " + GeneratedDir() + ")";
    need(files.model, "shape", drawn);
    need(files.clean, "stone", drawn);
    need(files.wet, "stone", drawn);
    glm::vec4 plaque;
    std::string error;
    if (!LoadGravePlaque(ContentFile(contentDir, files.layout), plaque, error))
        problems.push_back(level.file + ": graveLook.shape: " + error);
    GraveEngraving engraving;
    if (look.engraving >= 0 &&
        !LoadGraveEngraving(ContentFile(contentDir, kEngravingsFile), look.engraving, engraving, error))
        problems.push_back(level.file + ": graveLook.engraving: " + error);
    return problems;
}

std::string WetPictureOf(const CleaningLevel& level, const std::string& contentDir) {
    std::string wet;
    if (!level.look.shape.empty()) {
        wet = FilesOfLook(level.look).wet;
    } else if (const size_t at = level.stone.rfind("_clean."); at != std::string::npos) {
        wet = level.stone.substr(0, at) + "_wet." + level.stone.substr(at + 7);
    }
    std::error_code ec;
    // An absent file gives an empty name, the same answer as no wet picture at all, so the builder
    // falls back to darkening the stone.
    if (wet.empty() || !std::filesystem::is_regular_file(ContentFile(contentDir, wet), ec)) return "";
    return wet;
}

GraveLookFiles FilesOfLook(const GraveLookDef& look) {
    const std::string picture = "art/graves/" + look.shape + "_" + look.stone;
    return {"models/graves/" + look.shape + ".obj", "models/graves/" + look.shape + ".json", picture + "_clean.png",
            picture + "_wet.png"};
}

bool LoadCleaningLevel(const std::string& path, CleaningLevel& out, std::string& error) {
    std::string text;
    // The && stops before parsing when the file cannot be read; ParseCleaningLevel would otherwise
    // clear the reading error. The path doubles as the file name in messages.
    return ReadContentText(path, text, error) && ParseCleaningLevel(text, path, out, error);
}

// Lists what BuildCleaningRig will ask LoadPicture for, so it can be preloaded. Keep the two in
// step: a picture added to the rig but not here is not part of the preload. Empty names are left
// out.
std::vector<std::string> PicturesOfRig(const CleaningLevel& level, const std::string& contentDir) {
    std::vector<std::string> paths;
    const auto add = [&](const std::string& relative) {
        if (!relative.empty()) paths.push_back(ContentFile(contentDir, relative));
    };
    add(level.stone);
    add(WetPictureOf(level, contentDir));
    for (const CleaningLayerDef& l : level.layers) add(l.mask);
    for (int i = 0; i < 3; ++i) {
        add(kCursors[i]);
        add(kParticles[i]);
    }
    return paths;
}

namespace {

// Where position maps are kept, packed, beside the generated graves. The browser's files live in
// memory for one visit: writing a map there would only cost time.
std::string PositionsDir() {
#if defined(__EMSCRIPTEN__)
    return "";
#else
    return GeneratedDir() + "/cache";
#endif
}

}  // namespace

void StartCleaningRig(const CleaningLevel& level, const std::string& contentDir) {
    AssetCache::Get().Preload(PicturesOfRig(level, contentDir));
    // A model that is not there is left to the build, which says so once.
    std::error_code ec;
    const std::string model = level.model.empty() ? std::string() : ContentFile(contentDir, level.model);
    if (model.empty() || !std::filesystem::is_regular_file(model, ec)) return;
    if (MeshPtr mesh = AssetCache::Get().LoadMesh(model))
        PositionMapCache::Start(mesh, level.textureSize, level.textureSize, PositionsDir());
}

CleaningRig BuildCleaningRig(const CleaningLevel& level, const std::string& contentDir, Transform* parent) {
    CleaningRig rig;
    AssetCache::Get().Preload(PicturesOfRig(level, contentDir));
    MeshPtr mesh;
    if (!level.model.empty()) {
        mesh = AssetCache::Get().LoadMesh(ContentFile(contentDir, level.model));
        if (!mesh)
            Debug::LogError("CleaningRig: " + level.file + ": grave.model '" + level.model +
                            "' not loaded; the grave is a plain box");
    }
    if (!mesh) mesh = MakeAtlasBox({1.6f, 2.2f, 0.4f}, 6);
    // The map of where each texel lies on the model is read back from the cache beside the
    // generated graves (or built, when this model was not mapped before) on workers while the
    // pictures decode, begun with the scene when StartCleaningRig was called; it is taken once
    // they are in.
    PositionMapCache::Start(mesh, level.textureSize, level.textureSize, PositionsDir());
    TexturePtr stonePicture = LoadPicture(contentDir, level.stone);
    if (!level.stone.empty() && !stonePicture)
        Debug::LogWarning("CleaningRig: " + level.file + ": grave.stone '" + level.stone + "' not loaded; a grey stone is used");
    // The stone as washing leaves it: its wet picture, else the stone darkened.
    TexturePtr wetPicture = LoadPicture(contentDir, WetPictureOf(level, contentDir));
    // The level's own inscription, carved into the stone's copy (the cached picture is shared)
    // and into the wet look's own picture below.
    std::function<void(Texture&)> carve;
    if (stonePicture && !level.look.shape.empty() && level.look.engraving >= 0) {
        GraveEngraving engraving;
        glm::vec4 plaque;
        std::string error;
        const GraveLookFiles files = FilesOfLook(level.look);
        if (LoadGraveEngraving(ContentFile(contentDir, kEngravingsFile), level.look.engraving, engraving, error) &&
            LoadGravePlaque(ContentFile(contentDir, files.layout), plaque, error)) {
            carve = [plaque, engraving, font = ContentFile(contentDir, "fonts/DejaVuSans.ttf")](Texture& picture) {
                CarveGraveEngraving(picture, plaque, engraving, font);
            };
            stonePicture = std::make_shared<Texture>(*stonePicture);
            carve(*stonePicture);
        } else {
            Debug::LogError("CleaningRig: " + level.file + ": graveLook.engraving: " + error);
        }
    }
    Texture stone = stonePicture ? Texture(0, 0) : MakeStone(level.textureSize);
    const Texture& stoneRef = stonePicture ? *stonePicture : stone;
    // The wet look lies over the dirt with nothing of it anywhere yet: the hose lays it. Made
    // from the carved stone, it carries the inscription already.
    Texture wet = wetPicture ? Texture(*wetPicture) : MakeWetLook(stoneRef);
    if (wetPicture && carve) carve(wet);
    wetPicture.reset();
    for (int t = 0; t < wet.width * wet.height; ++t) wet.data()[t].a = 0;
    rig.surface =
        std::make_shared<PaintSurface>(mesh, PositionMapCache::Get(*mesh, level.textureSize, level.textureSize, PositionsDir()),
                                       stoneRef);

    // The washing dirt is laid first, so it lies lowest: the moss scraped first is on top, as on
    // a real stone. Steps before the level's first step have no dirt to lay.
    const glm::vec3 view = glm::normalize(level.viewDirection);
    // The layers are drawn on worker threads, their texels shared out among them: each reads only
    // the map, its own definition and its own mask, and the engine is not touched until they are done.
    std::vector<DirtLayerJob> jobs(3);
    std::array<TexturePtr, 3> masks;
    for (size_t i = 0; i < 3; ++i) {
        CleaningLayerDef& def = jobs[i].def;
        def = level.layers[i];
        masks[i] = LoadPicture(contentDir, def.mask);
        jobs[i].mask = masks[i].get();
        if (!def.mask.empty() && !masks[i])
            Debug::LogWarning("CleaningRig: " + level.file + ": layers[" + std::to_string(i) + "].mask '" + def.mask +
                              "' not loaded; a noise pattern is used");
        // A level's dirt seed reshapes every pattern drawn from noise and scatters its spots.
        if (!masks[i] && level.look.dirtSeed != 0) {
            def.seed += level.look.dirtSeed * 7919;
            jobs[i].spots = ScatterSpots(static_cast<int>(i), def.seed, rig.surface->map());
        }
    }
    std::vector<Texture> drawn = DrawDirtLayers(jobs, rig.surface->map(), view, DirtWorkers());
    for (int i = 0; i < level.firstStep && i < 3; ++i)
        for (int t = 0; t < drawn[static_cast<size_t>(i)].width * drawn[static_cast<size_t>(i)].height; ++t)
            drawn[static_cast<size_t>(i)].data()[t].a = 0;
    std::vector<std::pair<std::string, Texture>> dirts;
    for (int i = 2; i >= 0; --i) dirts.emplace_back(jobs[static_cast<size_t>(i)].def.name, std::move(drawn[static_cast<size_t>(i)]));
    dirts.emplace_back("wet", std::move(wet));
    // The masks are read once: let them go before the surface lays its layers out.
    for (size_t i = 0; i < 3; ++i) {
        masks[i].reset();
        if (!jobs[i].def.mask.empty()) AssetCache::Get().Release(ContentFile(contentDir, jobs[i].def.mask));
    }
    rig.surface->AddLayers(std::move(dirts));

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
    // The clean grave shows the stone picture itself: nothing paints on it.
    auto* cleanRenderer = rig.cleanGrave->AddComponent<MeshRenderer>();
    cleanRenderer->texture = stonePicture ? stonePicture : std::make_shared<Texture>(std::move(stone));
    // Washed stone dries back by itself, on the dirty grave while washing and on the clean one after.
    GameObject* dryingGo = GameObject::Create("stoneDrying", parent);
    rig.drying = dryingGo->AddComponent<LayerFade>();
    rig.drying->surface = rig.surface;
    rig.drying->layer = kWetLayer;
    rig.drying->seconds = kDryingSeconds;
    auto* drying = rig.cleanGrave->AddComponent<DryingGrave>();
    drying->renderer = cleanRenderer;
    drying->dry = cleanRenderer->texture;
    drying->surface = rig.surface;
    drying->drying = rig.drying;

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
        if (i == 2) painter->alsoLayer = kWetLayer;  // the hose leaves the stone wet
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
