/*
 * Reads the JSON catalogues of tools, decorations, special items, quiz questions and levels into
 * one Catalogs object. Problems are collected as lines of text and reading goes on: a bad field
 * gets a fallback value and its entry stays in the list, so the error list, not the returned
 * pointer, tells whether the content is good. ReadCatalogs gives each file its own Reader, and the
 * Readers of one pass share the caller's error list. Load may make two passes: one that only
 * gathers picture paths so they can be decoded ahead, then the one whose catalogues and errors the
 * caller gets.
 */
#include "game/state/Catalogs.h"
#include "engine/render/AssetCache.h"
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include "engine/core/Engine.h"
#include "engine/render/TextRenderer.h"
#include "game/state/ContentFiles.h"
#include "game/state/SaveState.h"

namespace {

using Json = nlohmann::json;

// Reads one catalogue file and remembers where each problem is.
class Reader {
public:
    // With pictures, a picture is only named there, not loaded.
    Reader(std::string contentDir, std::string file, std::vector<std::string>& errors,
           std::vector<std::string>* pictures = nullptr)
        : dir(std::move(contentDir)), name(std::move(file)), errors(errors), pictures(pictures) {}

    // On false one message has been added and doc must not be read. Whatever doc held before is
    // overwritten.
    bool Open(Json& doc) {
        std::ifstream in(dir + "/" + name);
        if (!in) return Fail("", "", "the file cannot be opened");
        // The last argument turns parse exceptions off, so malformed text comes back as a
        // discarded value, tested before the object check to give the clearer message.
        doc = Json::parse(in, nullptr, false);
        if (doc.is_discarded()) return Fail("", "", "not valid JSON");
        if (!doc.is_object()) return Fail("", "", "must be a JSON object");
        return true;
    }

    // Joins the parts that are not empty, as in "content/catalogs/tools.json: brushData[2]: name:
    // is missing". It returns false so that Open can report and leave in one statement.
    bool Fail(const std::string& entry, const std::string& field, const std::string& what) {
        std::string line = "content/" + name;
        if (!entry.empty()) line += ": " + entry;
        if (!field.empty()) line += ": " + field;
        errors.push_back(line + ": " + what);
        return false;
    }

    // Null only when the key is absent or not a list. A wrong count is reported but the list is
    // still returned, so its entries get checked in the same run; callers must loop over its real
    // size and not count on minCount. The pointer refers into doc and dies when doc is read anew.
    const Json* List(const Json& doc, const std::string& key, size_t minCount, size_t maxCount) {
        if (!doc.contains(key) || !doc[key].is_array()) {
            Fail(key, "", "must be a list");
            return nullptr;
        }
        const size_t n = doc[key].size();
        if (n < minCount || n > maxCount)
            Fail(key, "", "holds " + std::to_string(n) + " entries; it must hold " +
                              (minCount == maxCount ? std::to_string(minCount)
                                                    : std::to_string(minCount) + " to " + std::to_string(maxCount)));
        return &doc[key];
    }

    // A number written as 3.0 is a floating value to the JSON library and is refused, as is a
    // quoted one. Failure gives 0.
    int Int(const Json& e, const std::string& entry, const char* field) {
        if (!e.contains(field) || !e[field].is_number_integer()) {
            Fail(entry, field, "must be a whole number");
            return 0;
        }
        auto v = e[field].get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) {
            Fail(entry, field, "is out of range");
            return 0;
        }
        return static_cast<int>(v);
    }

    // A whole number from lo to hi: what the game can count with and show.
    int Int(const Json& e, const std::string& entry, const char* field, long long lo, long long hi) {
        if (e.contains(field) && e[field].is_number_integer()) {
            // The library keeps non-negative numbers as unsigned. One above INT64_MAX would turn
            // negative if read as long long (18446744073709551615 would become -1), so it is held
            // at INT64_MAX and the bounds below judge it as too large.
            const long long v = e[field].is_number_unsigned() && e[field].get<unsigned long long>() > INT64_MAX
                                    ? INT64_MAX
                                    : e[field].get<long long>();
            // The cast loses nothing as long as the caller's lo and hi fit an int themselves.
            if (v >= lo && v <= hi) return static_cast<int>(v);
        }
        Fail(entry, field, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        // The fallback is the lowest allowed value, so the record still holds a number in range.
        return static_cast<int>(lo);
    }

    // A JSON null counts as absent. An optional field that is absent passes silently, but one of
    // the wrong type is reported even when optional.
    std::string Text(const Json& e, const std::string& entry, const char* field, bool optional = false) {
        if (!e.contains(field) || e[field].is_null()) {
            if (!optional) Fail(entry, field, "is missing");
            return "";
        }
        if (!e[field].is_string()) {
            Fail(entry, field, "must be a text");
            return "";
        }
        return e[field].get<std::string>();
    }

    // A picture path relative to the content folder; it must stay inside it and exist.
    Picture Pic(const Json& e, const std::string& entry, const char* field, bool optional = false) {
        Picture picture;
        picture.path = Text(e, entry, field, optional);
        // An absent optional picture ends here without a message; for a missing required one, Text
        // has already added it.
        if (picture.path.empty()) return picture;
        std::filesystem::path rel(picture.path);
        // The search covers the whole text, not single folder names, so a file called "a..b.png"
        // is refused too.
        if (rel.is_absolute() || picture.path.find("..") != std::string::npos) {
            Fail(entry, field, "\"" + picture.path + "\" must be a path inside the content folder");
            picture.path.clear();
            return picture;
        }
        // In the content folder, or among the pictures the build draws beside it (the levels' own).
        const std::string full = ContentFile(dir, picture.path);
        // The non-throwing form: a name longer than the file system allows, or a loop of links,
        // is a content error like any other.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(full, ec)) {
            // The system's own reason is added only when it says more than that the file is
            // absent.
            Fail(entry, field, "\"" + picture.path + "\" does not exist" +
                                   (ec && ec != std::errc::no_such_file_or_directory ? " (" + ec.message() + ")" : ""));
            return picture;
        }
        // The gathering pass stops here, after the same path checks, and leaves the sprite unset.
        // A picture named by two entries is listed twice.
        if (pictures) {
            pictures->push_back(full);
            return picture;
        }
        picture.sprite = LoadSprite(full);
        // A null sprite is an error only when something could have decoded it. Without an engine
        // or an image loader the catalogues still read, with paths but no sprites.
        if (!picture.sprite && HasLoader()) Fail(entry, field, "\"" + picture.path + "\" cannot be read as a picture");
        return picture;
    }

private:
    // The order matters: Current is asked for only once an engine is known to exist.
    static bool HasLoader() {
        return engine::Engine::HasCurrent() && engine::Engine::Current().Service<engine::ImageLoader>() != nullptr;
    }
    engine::SpritePtr LoadSprite(const std::string& full) {
        if (!engine::Engine::HasCurrent()) return nullptr;
        auto* loader = engine::Engine::Current().Service<engine::ImageLoader>();
        if (!loader) return nullptr;
        // The lookup creates a null entry for a new path. A failed load leaves it null, so the
        // next entry naming that picture tries again; a loaded one is shared by the entries of
        // this file.
        auto& cached = sprites[full];
        // Through the run's asset cache: read back from its folder of decoded pictures, and
        // shared with the screens that show the same picture.
        if (!cached) cached = engine::AssetCache::Get().LoadSprite(full);
        return cached;
    }

    std::string dir;
    std::string name;
    // Belongs to the caller and must outlive the Reader; messages are appended, never cleared.
    std::vector<std::string>& errors;
    std::vector<std::string>* pictures;
    std::map<std::string, engine::SpritePtr> sprites;
};

// Prices are karma a player pays, so never below nothing; a million is more than a whole game
// of levels and quizzes pays, and still fits every price badge. An item unlocks at a level the
// level list can hold.
constexpr long long kMostPrice = 1000000;
constexpr long long kMostLevel = 1000;

// The name used in messages, counted from 0: the third brush is "brushData[2]".
std::string Entry(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }

// A tool's optional reach: a number from ToolReach::kMin to kMax, 1 when absent.
float ReadReach(Reader& r, const Json& e, const std::string& entry) {
    if (!e.contains("reach")) return 1.0f;
    const Json& v = e["reach"];
    // Anything that is not a number becomes -1, below the allowed range, so the one test below
    // reports both kinds of mistake.
    const double reach = v.is_number() ? v.get<double>() : -1.0;
    if (!(reach >= ToolReach::kMin && reach <= ToolReach::kMax)) {
        // The limits are spelled out by hand here and must be changed together with kMin and kMax.
        r.Fail(entry, "reach", "must be a number from 0.5 to 2 (1: the step's own brush)");
        return 1.0f;
    }
    return static_cast<float>(reach);
}

// Fills the two lists of one tool kind and their reaches. Reaches sit in separate vectors matched
// by position. That position is also what the tool lists and choice screens use to look up the
// saved owned flags, so reordering entries in the file changes which tools a player owns.
template <class Record>
void ReadTools(Reader& r, const Json& doc, const char* owned, const char* video, std::vector<Record>& ownedOut,
               std::vector<Record>& videoOut, ToolReach& reach) {
    auto read = [&](const char* key, size_t minCount, std::vector<Record>& out, std::vector<float>& reachOut) {
        const Json* list = r.List(doc, key, minCount, SaveState::kItemCount);
        if (!list) return;
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& e = (*list)[i];
            const std::string entry = Entry(key, i);
            Record rec;
            rec.name = r.Text(e, entry, "name");
            rec.levelUnlockAt = r.Int(e, entry, "levelUnlockAt", 0, kMostLevel);
            rec.karmaPtsReq = r.Int(e, entry, "karmaPtsReq", 0, kMostPrice);
            rec.icon = r.Pic(e, entry, "icon");
            // Record and reach are both added even when a field failed; skipping either would
            // shift the reaches against their tools.
            out.push_back(std::move(rec));
            reachOut.push_back(ReadReach(r, e, entry));
        }
    };
    // A choice screen offers entry 0 as the default and draws the one for sale from the entries
    // after it, hence at least two; its video slot needs one.
    read(owned, 2, ownedOut, reach.owned);
    read(video, 1, videoOut, reach.video);
}

// The scene's position in scenes becomes its index, so the caller must pass them in build order:
// with {"A", "B"}, "B" gets 1. An unknown name is reported and gives an empty field.
SceneField ReadScene(Reader& r, const Json& e, const std::string& entry, const std::vector<std::string>& scenes) {
    const std::string name = r.Text(e, entry, "scene");
    // Text has already reported a missing name; going on would add a second message for the same
    // mistake.
    if (name.empty()) return {};
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == name) return SceneField(name, static_cast<int>(i));
    r.Fail(entry, "scene", "\"" + name + "\" is not in the build list");
    return {};
}

void ReadLevels(Reader& r, const Json& doc, const char* key, size_t maxCount, const std::vector<std::string>& scenes,
                std::vector<LevelData>& out) {
    // Both lists need an entry: a player starts at normal level 1, and the bonus bar offers a
    // special level after level 2.
    const Json* list = r.List(doc, key, 1, maxCount);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        const std::string entry = Entry(key, i);
        LevelData level;
        level.levName = r.Text(e, entry, "levName");
        level.unlockedSprite = r.Pic(e, entry, "unlockedSprite");
        level.lockedSprite = r.Pic(e, entry, "lockedSprite", true);
        level.scene = ReadScene(r, e, entry, scenes);
        // Added even when fields failed, so the levels after it keep their positions.
        out.push_back(std::move(level));
    }
}


// The catalogues read whole; with pictures, their pictures only named there.
std::shared_ptr<Catalogs> ReadCatalogs(const std::string& contentDir, const std::vector<std::string>& scenes,
                                       std::vector<std::string>& errors, std::vector<std::string>* pictures) {
    auto c = std::make_shared<Catalogs>();
    // One document serves all the files in turn, so a list taken from it is good only inside its
    // own block.
    Json doc;
    {
        Reader r(contentDir, "catalogs/tools.json", errors, pictures);
        if (r.Open(doc)) {
            auto part = [&](const char* key) -> const Json& {
                // Static because the lambda returns a reference, which must outlive the call.
                // Reading goes on with this empty object, so a missing "brush" gives three
                // messages: one for the part and one for each of its two lists.
                static const Json empty = Json::object();
                if (!doc.contains(key) || !doc[key].is_object()) {
                    r.Fail(key, "", "must be an object");
                    return empty;
                }
                return doc[key];
            };
            ReadTools(r, part("scrape"), "scrapeData", "scrapeDataRV", c->scrape.scrapeData, c->scrape.scrapeDataRV,
                      c->scrape.reach);
            ReadTools(r, part("brush"), "brushData", "brushDataRV", c->brush.brushData, c->brush.brushDataRV, c->brush.reach);
            ReadTools(r, part("water"), "waterData", "waterDataRV", c->water.waterData, c->water.waterDataRV, c->water.reach);
        }
    }
    {
        Reader r(contentDir, "catalogs/decorations.json", errors, pictures);
        if (r.Open(doc)) {
            if (const Json* list = r.List(doc, "flowersData", 4, SaveState::kItemCount))
                for (size_t i = 0; i < list->size(); ++i) {
                    const std::string entry = Entry("flowersData", i);
                    FlowersData f;
                    f.levelUnlockAt = r.Int((*list)[i], entry, "levelUnlockAt", 0, kMostLevel);
                    f.karmaPtsReq = r.Int((*list)[i], entry, "karmaPtsReq", 0, kMostPrice);
                    f.flower = r.Pic((*list)[i], entry, "flower");
                    c->flowers.flowersData.push_back(std::move(f));
                }
            // Read whether or not the flowers were in order, so one run reports the problems of
            // both lists.
            if (const Json* list = r.List(doc, "candlesData", 4, SaveState::kItemCount))
                for (size_t i = 0; i < list->size(); ++i) {
                    const std::string entry = Entry("candlesData", i);
                    CandlesData d;
                    d.levelUnlockAt = r.Int((*list)[i], entry, "levelUnlockAt", 0, kMostLevel);
                    d.karmaPtsReq = r.Int((*list)[i], entry, "karmaPtsReq", 0, kMostPrice);
                    d.candle = r.Pic((*list)[i], entry, "candle");
                    // Optional: a candle without it is accepted and keeps an empty text.
                    d.candleGo = r.Text((*list)[i], entry, "candleGo", true);
                    c->candles.candlesData.push_back(std::move(d));
                }
        }
    }
    {
        Reader r(contentDir, "catalogs/specialItems.json", errors, pictures);
        if (r.Open(doc))
            if (const Json* list = r.List(doc, "SpItemData", 1, 1000))
                for (size_t i = 0; i < list->size(); ++i) {
                    const std::string entry = Entry("SpItemData", i);
                    ::SpItemData item;
                    item.iconNormal = r.Pic((*list)[i], entry, "iconNormal");
                    item.iconVip = r.Pic((*list)[i], entry, "iconVip");
                    item.taskSprite = r.Pic((*list)[i], entry, "taskSprite", true);
                    c->specialItems.SpItemData.push_back(std::move(item));
                }
    }
    {
        Reader r(contentDir, "catalogs/quiz.json", errors, pictures);
        if (r.Open(doc))
            // How many questions the quizzes need depends on the levels: the content check counts.
            if (const Json* list = r.List(doc, "wsiData", 0, 1000))
                for (size_t i = 0; i < list->size(); ++i) {
                    const Json& e = (*list)[i];
                    const std::string entry = Entry("wsiData", i);
                    WSIData q;
                    q.dialog = r.Text(e, entry, "dialog");
                    // An absent, wrongly typed or empty list all end in the same message below.
                    if (e.contains("ans") && e["ans"].is_array() && !e["ans"].empty()) {
                        for (size_t a = 0; a < e["ans"].size(); ++a) {
                            // An answer that is not a text is dropped, which moves the later ones
                            // down: ["A", 7, "C"] keeps two, and a rightAnsIndex of 2 is then
                            // reported as well.
                            if (e["ans"][a].is_string()) q.ans.push_back(e["ans"][a].get<std::string>());
                            else r.Fail(entry, "ans[" + std::to_string(a) + "]", "must be a text");
                        }
                    } else {
                        r.Fail(entry, "ans", "must be a list of answers");
                    }
                    // Read without bounds because the limit depends on this question's answers. A
                    // failed read gives 0, which passes the check below when there are answers, so
                    // the mistake is reported once.
                    q.rightAnsIndex = r.Int(e, entry, "rightAnsIndex");
                    // Counts from 0, so three answers allow 0 to 2. With no answers kept the list
                    // itself has been reported already and the check is skipped.
                    if (!q.ans.empty() && (q.rightAnsIndex < 0 || q.rightAnsIndex >= static_cast<int>(q.ans.size())))
                        r.Fail(entry, "rightAnsIndex", "must name one of its " + std::to_string(q.ans.size()) + " answers");
                    c->quiz.wsiData.push_back(std::move(q));
                }
    }
    {
        Reader r(contentDir, "catalogs/levels.json", errors, pictures);
        if (r.Open(doc)) {
            // The same limit as kMostLevel, which bounds the unlock levels; change the two
            // together.
            ReadLevels(r, doc, "normalLevels", 1000, scenes, c->levels.normalLevels);
            ReadLevels(r, doc, "bonusLevels", SaveState::kBonusLevelCount, scenes, c->levels.bonusLevels);
            if (doc.contains("minigameScene") && doc["minigameScene"].is_object())
                c->minigameScene = ReadScene(r, doc["minigameScene"], "minigameScene", scenes);
            else
                r.Fail("minigameScene", "", "must be an object naming the quiz scene, which the level flow loads");
        }
    }
    return c;
}

}  // namespace

// Messages are appended to errors, so a caller that tests for an empty list must pass one in
// empty. The result is never null, even when files could not be opened.
std::shared_ptr<Catalogs> Catalogs::Load(const std::string& contentDir, const std::vector<std::string>& scenes,
                                         std::vector<std::string>& errors) {
    // The catalogues' hundred-odd pictures (tools, decorations, level buttons) decode side by side
    // first, rather than one after another as the entries are read: a first start, which finds
    // none of them decoded yet, would otherwise wait for every one in turn.
    if (engine::Engine::HasCurrent()) {
        auto* loader = engine::Engine::Current().Service<engine::ImageLoader>();
        // A loader tied to one thread gets no early pass; its pictures are loaded one by one
        // during the real read.
        if (loader && loader->DecodesOnAnyThread()) {
            // The first pass finds the same mistakes as the second, so its messages are thrown
            // away; passing errors instead would list them twice.
            std::vector<std::string> ignored, pictures;
            ReadCatalogs(contentDir, scenes, ignored, &pictures);
            // These are the same full paths that LoadSprite later asks this cache for; the two
            // must stay alike for the early decoding to be of use.
            engine::AssetCache::Get().Preload(pictures);
        }
    }
    return ReadCatalogs(contentDir, scenes, errors, nullptr);
}
