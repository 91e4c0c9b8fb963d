// `gravecare check-content`: the game's own content folder passes every check (the build list,
// the catalogues, the settings, the level files and every file they need); a small content
// folder broken one way at a time is named by exactly one line saying file, entry and field; and
// a copy with damaged files has each one named, without the check itself failing on them.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include "engine/core/Engine.h"
#include "engine/platform/Backend.h"
#include "game/scenes/ContentFiles.h"
#include "game/scenes/ContentRules.h"
#include "game/state/Catalogs.h"
#include "game/state/ContentFiles.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// A content folder that the game reads instead of its own while the test runs.
struct ContentCopy {
    // Folder that GRAVECARE_CONTENT names for as long as the object lives. Each helper below takes
    // a path relative to it, so nothing here writes to the game's own content.
    fs::path dir;
    // Points the game at a folder of its own, without creating it: SmallContent does that by
    // filling it. The process id in the name keeps test processes running at the same time out of
    // each other's folders.
    explicit ContentCopy(const std::string& name) : dir(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        // An earlier process with the same id may have stopped before its destructor ran. Files
        // left from it would mix with the new copy and add lines to the check's answer.
        fs::remove_all(dir);
        ::setenv("GRAVECARE_CONTENT", dir.c_str(), 1);
    }
    // The variable is cleared, not put back to an earlier value, so two copies must not live at
    // once: the end of one would take the content folder away from the other. The looping tests
    // therefore make each copy inside the loop body.
    ~ContentCopy() {
        ::unsetenv("GRAVECARE_CONTENT");
        // remove_all deletes a symbolic link itself and does not follow it, so the self-referring
        // link one test makes is cleaned up like a plain file.
        fs::remove_all(dir);
    }
    // Keeps the first `keep` bytes. A value above the file's size would lengthen it with zero
    // bytes instead, so `keep` must be smaller than the file for this to be damage. A file that
    // does not exist makes resize_file throw.
    void CutShort(const std::string& relative, uintmax_t keep) { fs::resize_file(dir / relative, keep); }
    // Adds the text at the end as it stands, so a caller working on a file of lines must bring its
    // own line end.
    void Append(const std::string& relative, const std::string& text) {
        std::ofstream(dir / relative, std::ios::app) << text;
    }
    // Changes the first occurrence only. When `from` does not occur, find gives npos and replace
    // throws std::out_of_range, so a case whose text has gone stale fails loudly and does not go
    // on to check an undamaged file.
    void Replace(const std::string& relative, const std::string& from, const std::string& to) {
        std::ifstream in(dir / relative);
        // The stream buffer iterator takes every byte, whitespace and zeros included, which lets
        // the same helper work on a PNG as well as on JSON.
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // The replacement may have another length. Swapping "PNG" for "GIF" keeps the length, so
        // all later bytes of that picture stay where they were and only its signature is wrong.
        text.replace(text.find(from), from.size(), to);
        // The text is already in memory, so truncating the file is harmless to it. The temporary
        // stream closes at the end of this statement, which puts the whole file on disk before the
        // check reads it.
        std::ofstream(dir / relative, std::ios::trunc) << text;
    }
    // Reads a JSON file, lets `change` alter it in memory and writes it all back. Formatting and
    // key order are not kept, so a later Replace on the same file cannot count on its original
    // layout.
    void Edit(const std::string& relative, const std::function<void(Json&)>& change) {
        // A file that is missing or is not JSON throws here, before anything has been overwritten.
        Json doc = Json::parse(std::ifstream(dir / relative));
        change(doc);
        std::ofstream(dir / relative, std::ios::trunc) << doc.dump(2);
    }
};

// The small folder of tests/data/content-small (three levels, a special level, the shortest
// catalogues the game takes) with the pictures, sounds, fonts and model it names from content/.
struct SmallContent : ContentCopy {
    // The base class has already emptied the place and set the variable when this body runs. It
    // then fills the folder in two layers: whole parts of the game's content first, the small test
    // data over them.
    explicit SmallContent(const std::string& name) : ContentCopy(name) {
        for (const char* part : {"art/tools", "art/flowers", "art/candles", "art/special", "art/levels", "art/cursors",
                                 "art/particles", "art/backgrounds", "sounds", "fonts", "models", "graves"}) {
            // Creates parents too: copying "art/tools" straight into an empty folder would fail,
            // as copy makes only the last folder of the path.
            fs::create_directories(dir / part);
            fs::copy(fs::path(GC_SOURCE_DIR "/content") / part, dir / part, fs::copy_options::recursive);
        }
        // This copy must come second and overwrite, so that where both hold a file the small
        // version wins. Without overwrite_existing a file present in both would make copy throw.
        fs::copy(GC_TEST_DATA_DIR "/content-small", dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
};

// The engine check-content runs in: the headless backend's picture and font readers.
struct ReadingEngine {
    // Declared before the backend, which is initialised with a reference to it. Members are
    // destroyed in reverse order, so the engine is still there while the backend goes.
    engine::Engine engine;
    std::unique_ptr<engine::Backend> backend = engine::MakeHeadlessBackend();
    // Uses EXPECT because gtest's ASSERT macros return from the function, which a constructor does
    // not allow. A failed Init is therefore reported and the test still goes on.
    ReadingEngine() {
        std::string error;
        EXPECT_TRUE(backend->Init(engine, error)) << error;
    }
};

// Joins the errors, one per line, and gives "" for none. Comparing two joined texts checks number,
// order and wording at once, and a failure prints the lines themselves.
std::string Lines(const std::vector<std::string>& errors) {
    std::string all;
    for (const std::string& e : errors) all += e + "\n";
    return all;
}

// Searches all the errors for a piece of text, whichever line holds it. It says nothing of how
// many lines there are, so it suits a folder with several damages where Lines with an exact
// comparison does not.
bool Names(const std::vector<std::string>& errors, const std::string& part) {
    return Lines(errors).find(part) != std::string::npos;
}

// One way to break the small folder and the whole answer the check must give to it.
struct BrokenCase {
    // Becomes part of both the test's name and the temporary folder's name, so it must be unique
    // and hold only letters, digits and underscores.
    const char* name;
    // Also decides whether the test sets up an engine: Full has one, Start has none.
    gamescenes::CheckDepth depth;
    // Runs on a freshly filled folder inside the test, not while the list of cases is built.
    std::function<void(ContentCopy&)> breakIt;
    // The complete output in order, not a selection: one extra line from the check fails the case.
    std::vector<std::string> expected;
};

// gtest prints a parameter through this operator when a case fails. Without it the report would
// show the struct as raw bytes.
std::ostream& operator<<(std::ostream& out, const BrokenCase& c) { return out << c.name; }

using gamescenes::CheckDepth;
const auto kFull = CheckDepth::Full;
const auto kStart = CheckDepth::Start;

// Each case has to break one rule and leave the others whole, since its expected line is compared
// with the full output. Limits are tried from just outside: erasing one of two scrapers leaves 1
// where 2 to 30 are wanted, and 21 special levels is one more than the 20 allowed.
std::vector<BrokenCase> BrokenCases() {
    // Builds a breaker that changes the first question only, which is why the expected lines of
    // these cases all say wsiData[0].
    const auto quiz = [](std::function<void(Json&)> change) {
        // The outer lambda copies `change` because it outlives this call inside the case. The
        // inner one may hold a reference, as Edit runs it before returning.
        return [change](ContentCopy& c) { c.Edit("catalogs/quiz.json", [&](Json& d) { change(d["wsiData"][0]); }); };
    };
    // Keeps the bare pointer to the file name, so callers must pass text that lives as long as the
    // case does, as string literals do.
    const auto edit = [](const char* file, std::function<void(Json&)> change) {
        return [file, change](ContentCopy& c) { c.Edit(file, change); };
    };
    // Replaces the whole build list, because position matters to these cases. With Level02 at
    // positions 2 and 6, for instance, the line names scenes[6] as the repeat and scenes[2] as the
    // first.
    const auto scenes = [](std::vector<std::string> list) {
        return [list](ContentCopy& c) { c.Edit("build.json", [&](Json& d) { d["scenes"] = list; }); };
    };
    return {
        {"QuizAnswerOutsideItsAnswers", kFull, quiz([](Json& q) { q["rightAnsIndex"] = 4; }),
         {"content/catalogs/quiz.json: wsiData[0]: rightAnsIndex: must name one of its 3 answers"}},
        {"QuizAnswerNoButtonShows", kFull,
         quiz([](Json& q) {
             // Five answers make index 4 a valid one, the last. Only the count is then wrong,
             // against four buttons, whereas the case before keeps three answers and gets index 4
             // refused.
             q["ans"] = {"Moss", "Lichen", "Grime", "Dust", "Water and a soft brush"};
             q["rightAnsIndex"] = 4;
         }),
         {"content/catalogs/quiz.json: wsiData[0]: ans: holds 5 answers; the quiz shows 4 answer buttons"}},
        {"QuizOfOneAnswer", kFull, quiz([](Json& q) { q["ans"] = {"Water and a soft brush"}; q["rightAnsIndex"] = 0; }),
         {"content/catalogs/quiz.json: wsiData[0]: ans: holds 1 answer; a question needs at least 2"}},
        {"NoQuestionForTheQuizAfterLevel3", kFull, edit("catalogs/quiz.json", [](Json& d) { d["wsiData"] = Json::array(); }),
         {"content/catalogs/quiz.json: wsiData: holds 0 questions, the quizzes need 1: the one after level 3 asks wsiData[0]"}},
        {"OneOwnedScraper", kFull, edit("catalogs/tools.json", [](Json& d) { d["scrape"]["scrapeData"].erase(1); }),
         {"content/catalogs/tools.json: scrapeData: holds 1 entries; it must hold 2 to 30"}},
        {"NoVideoBrush", kFull, edit("catalogs/tools.json", [](Json& d) { d["brush"]["brushDataRV"] = Json::array(); }),
         {"content/catalogs/tools.json: brushDataRV: holds 0 entries; it must hold 1 to 30"}},
        {"ThreeFlowers", kFull, edit("catalogs/decorations.json", [](Json& d) { d["flowersData"].erase(3); }),
         {"content/catalogs/decorations.json: flowersData: holds 3 entries; it must hold 4 to 30"}},
        {"NoSpecialLevel", kFull, edit("catalogs/levels.json", [](Json& d) { d["bonusLevels"] = Json::array(); }),
         {"content/catalogs/levels.json: bonusLevels: holds 0 entries; it must hold 1 to 20"}},
        {"MoreSpecialLevelsThanButtons", kFull,
         edit("catalogs/levels.json", [](Json& d) { d["bonusLevels"] = Json(std::vector<Json>(21, d["bonusLevels"][0])); }),
         {"content/catalogs/levels.json: bonusLevels: holds 21 entries; it must hold 1 to 20"}},
        {"LevelSceneNotBuilt", kFull, edit("catalogs/levels.json", [](Json& d) { d["normalLevels"][1]["scene"] = "Level09"; }),
         {"content/catalogs/levels.json: normalLevels[1]: scene: \"Level09\" is not in the build list"}},
        {"QuizPlayedAsALevel", kFull, edit("catalogs/levels.json", [](Json& d) { d["normalLevels"][2]["scene"] = "Quiz"; }),
         {"content/catalogs/levels.json: normalLevels[2]: scene: \"Quiz\" is no level scene"}},
        {"NoQuizScene", kFull, edit("catalogs/levels.json", [](Json& d) { d.erase("minigameScene"); }),
         {"content/catalogs/levels.json: minigameScene: must be an object naming the quiz scene, which the level flow loads"}},
        {"QuizSceneIsALevel", kFull, edit("catalogs/levels.json", [](Json& d) { d["minigameScene"]["scene"] = "Level02"; }),
         {"content/catalogs/levels.json: minigameScene: scene: \"Level02\" is not the quiz scene, \"Quiz\""}},
        {"FirstSceneNotFirst", kFull, scenes({"Level01", "Level02", "Level03", "Special01", "Quiz", "Boot"}),
         {"content/build.json: scenes[0]: \"Level01\" must be the first scene, \"Boot\", which opens the game"}},
        {"BuildIndex1NoLevel", kFull, scenes({"Boot", "Quiz", "Level01", "Level02", "Level03", "Special01"}),
         {"content/build.json: scenes[1]: \"Quiz\" is no level scene: the first scene hands over to a level scene, whose menu "
          "moves on to the saved level"}},
        {"SceneListedTwice", kFull, scenes({"Boot", "Level01", "Level02", "Level03", "Special01", "Quiz", "Level02"}),
         {"content/build.json: scenes[6]: \"Level02\" is listed twice (scenes[2])"}},
        {"SceneWithoutLevelFile", kFull, scenes({"Boot", "Level01", "Level02", "Level03", "Special01", "Quiz", "Level04"}),
         {"content/build.json: scenes[6]: \"Level04\" plays levels/level04.json, which does not exist"}},
        {"SpecialItemPastTheCatalogue", kFull,
         edit("levels/special01.json", [](Json& d) { d["decorations"]["spIndex"] = 3; }),
         {"content/levels/special01.json: decorations.spIndex: 3 is outside SpItemData (1 item)"}},
        {"NoSpotForLevel3sFlower", kFull,
         edit("levels/level03.json", [](Json& d) { d["decorations"]["flowerSpots"] = Json::array(); }),
         {"content/levels/level03.json: decorations.flowerSpots: holds 0 spots; its decoration steps place up to 1 flower"}},
        {"OneSpotForTwoCandles", kFull,
         edit("levels/special01.json",
              [](Json& d) {
                  // Two candle steps against the single candle spot set next. The special step
                  // stays in the list, so the candles are the only shortage reported.
                  d["decorations"]["steps"] = {"candle", "candle", "special"};
                  // The outer braces are the list and the inner ones a single spot of three
                  // coordinates. With one pair of braces it would be a list of three bare numbers.
                  d["decorations"]["candleSpots"] = {{0.0, 1.8, 2.6}};
              }),
         {"content/levels/special01.json: decorations.candleSpots: holds 1 spot; its decoration steps place up to 2 candles"}},
        {"NoSpotsForTheSpecialItems", kFull,
         edit("levels/special01.json", [](Json& d) { d["decorations"]["specialSpots"] = Json::array(); }),
         {"content/levels/special01.json: decorations.specialSpots: holds 0 spots; its decoration steps place up to 2 "
          "special items"}},
        {"PictureMissing", kFull,
         edit("catalogs/decorations.json", [](Json& d) { d["flowersData"][2]["flower"] = "art/flowers/flower_gone.png"; }),
         {"content/catalogs/decorations.json: flowersData[2]: flower: \"art/flowers/flower_gone.png\" does not exist"}},
        {"PictureDoesNotDecode", kFull, [](ContentCopy& c) { c.CutShort("art/special/angel.png", 300); },
         {"content/catalogs/specialItems.json: SpItemData[0]: iconNormal: \"art/special/angel.png\" cannot be read as a "
          "picture"}},
        {"PictureCutAfterItsHeaderAtStart", kStart, [](ContentCopy& c) { c.CutShort("art/special/angel.png", 40); },
         {"content/catalogs/specialItems.json: SpItemData[0]: iconNormal: \"art/special/angel.png\" cannot be read as a "
          "picture (cut short after its header)"}},
        {"PictureNoPngAtStart", kStart, [](ContentCopy& c) { c.Replace("art/cursors/brush_cursor.png", "PNG", "GIF"); },
         {"the cleaning tools: \"art/cursors/brush_cursor.png\" cannot be read as a picture (not a PNG file)"}},
        {"BackdropMissing", kStart, [](ContentCopy& c) { fs::remove(c.dir / "art/backgrounds/cemetery_dusk.png"); },
         {"the cemetery backdrops: \"art/backgrounds/cemetery_dusk.png\" does not exist"}},
        {"SoundMissing", kStart, [](ContentCopy& c) { fs::remove(c.dir / "sounds/buyItem.wav"); },
         {"content/sounds/buyItem.wav: the game plays it; it does not exist"}},
        {"FontMissing", kStart, [](ContentCopy& c) { fs::remove(c.dir / "fonts/DejaVuSans-Bold.ttf"); },
         {"content/fonts/DejaVuSans-Bold.ttf: the game draws its texts with it; it does not exist"}},
        // Numbers a level or a catalogue may hold only within what the game can play: each is
        // refused at a start, before anything is written.
        {"LevelWithoutItsGrave", kStart, edit("levels/level02.json", [](Json& d) { d.erase("grave"); }),
         {"content/levels/level02.json: grave: is missing: it says where the grave stands and which way it faces"}},
        {"BrushFarTooWide", kStart, edit("levels/level02.json", [](Json& d) { d["brushRadii"] = {0.3, 1e12, 0.3}; }),
         {"content/levels/level02.json: brushRadii[1]: must be a number from 0.01 to 5 (metres)"}},
        {"GraveFarAway", kStart, edit("levels/level02.json", [](Json& d) { d["grave"]["position"] = {0.0, 1e12, 3.0}; }),
         {"content/levels/level02.json: grave.position: must be three numbers from -100 to 100"}},
        {"GraveOfAKilometre", kStart, edit("levels/level02.json", [](Json& d) { d["grave"]["scale"] = 1000.0; }),
         {"content/levels/level02.json: grave.scale: must be 0.1 to 10"}},
        {"FacingAFarPoint", kStart,
         edit("levels/level02.json", [](Json& d) { d["grave"]["viewDirection"] = {0.0, -1e30, -1.0}; }),
         {"content/levels/level02.json: grave.viewDirection: must be three numbers from -100 to 100"}},
        {"FlowerSpotFarAway", kStart,
         edit("levels/level03.json", [](Json& d) { d["decorations"]["flowerSpots"][0] = {1e12, 1.8, 2.6}; }),
         {"content/levels/level03.json: decorations.flowerSpots[0]: must be three numbers from -100 to 100"}},
        {"AreaFarAway", kStart,
         edit("levels/level03.json", [](Json& d) { d["decorations"]["area"] = {{"min", {-1e12, 1.8}}, {"max", {1.0, 3.0}}}; }),
         {"content/levels/level03.json: decorations.area.min: must be two numbers from -100 to 100"}},
        {"NegativeToolPrice", kStart,
         edit("catalogs/tools.json", [](Json& d) { d["scrape"]["scrapeData"][1]["karmaPtsReq"] = -100000; }),
         {"content/catalogs/tools.json: scrapeData[1]: karmaPtsReq: must be a whole number from 0 to 1000000"}},
        {"FlowerPriceAtTheCountersBottom", kStart,
         edit("catalogs/decorations.json", [](Json& d) { d["flowersData"][1]["karmaPtsReq"] = INT32_MIN; }),
         {"content/catalogs/decorations.json: flowersData[1]: karmaPtsReq: must be a whole number from 0 to 1000000"}},
        {"CandlePricePastTheCounter", kStart,
         edit("catalogs/decorations.json", [](Json& d) { d["candlesData"][2]["karmaPtsReq"] = 18446744073709551615ull; }),
         {"content/catalogs/decorations.json: candlesData[2]: karmaPtsReq: must be a whole number from 0 to 1000000"}},
        {"VideoHoseBeforeTheFirstLevel", kStart,
         edit("catalogs/tools.json", [](Json& d) { d["water"]["waterDataRV"][0]["levelUnlockAt"] = -3; }),
         {"content/catalogs/tools.json: waterDataRV[0]: levelUnlockAt: must be a whole number from 0 to 1000"}},
        // Just past each bound: a bound drawn wider than it says is caught too.
        {"BrushJustTooWide", kStart, edit("levels/level02.json", [](Json& d) { d["brushRadii"] = {0.3, 5.01, 0.3}; }),
         {"content/levels/level02.json: brushRadii[1]: must be a number from 0.01 to 5 (metres)"}},
        {"BrushJustTooNarrow", kStart, edit("levels/level02.json", [](Json& d) { d["brushRadii"] = {0.3, 0.3, 0.0099}; }),
         {"content/levels/level02.json: brushRadii[2]: must be a number from 0.01 to 5 (metres)"}},
        {"GraveJustPastTheEdge", kStart, edit("levels/level02.json", [](Json& d) { d["grave"]["position"] = {0.0, 100.01, 3.0}; }),
         {"content/levels/level02.json: grave.position: must be three numbers from -100 to 100"}},
        {"GraveJustPastTheOtherEdge", kStart,
         edit("levels/level02.json", [](Json& d) { d["grave"]["position"] = {-100.01, 0.0, 3.0}; }),
         {"content/levels/level02.json: grave.position: must be three numbers from -100 to 100"}},
        {"GraveJustTooLarge", kStart, edit("levels/level02.json", [](Json& d) { d["grave"]["scale"] = 10.01; }),
         {"content/levels/level02.json: grave.scale: must be 0.1 to 10"}},
        {"GraveJustTooSmall", kStart, edit("levels/level02.json", [](Json& d) { d["grave"]["scale"] = 0.099; }),
         {"content/levels/level02.json: grave.scale: must be 0.1 to 10"}},
        {"FacingJustPastTheEdge", kStart,
         edit("levels/level02.json", [](Json& d) { d["grave"]["viewDirection"] = {0.0, -100.01, -1.0}; }),
         {"content/levels/level02.json: grave.viewDirection: must be three numbers from -100 to 100"}},
        {"FlowerSpotJustPastTheEdge", kStart,
         edit("levels/level03.json", [](Json& d) { d["decorations"]["flowerSpots"][0] = {100.01, 1.8, 2.6}; }),
         {"content/levels/level03.json: decorations.flowerSpots[0]: must be three numbers from -100 to 100"}},
        {"AreaJustPastTheEdge", kStart,
         edit("levels/level03.json", [](Json& d) { d["decorations"]["area"] = {{"min", {-100.01, 1.8}}, {"max", {1.0, 3.0}}}; }),
         {"content/levels/level03.json: decorations.area.min: must be two numbers from -100 to 100"}},
        {"ToolPriceJustPastTheMost", kStart,
         edit("catalogs/tools.json", [](Json& d) { d["scrape"]["scrapeData"][1]["karmaPtsReq"] = 1000001; }),
         {"content/catalogs/tools.json: scrapeData[1]: karmaPtsReq: must be a whole number from 0 to 1000000"}},
        {"ToolPriceJustBelowFree", kStart,
         edit("catalogs/tools.json", [](Json& d) { d["scrape"]["scrapeData"][1]["karmaPtsReq"] = -1; }),
         {"content/catalogs/tools.json: scrapeData[1]: karmaPtsReq: must be a whole number from 0 to 1000000"}},
        {"VideoHoseJustPastTheLastLevel", kStart,
         edit("catalogs/tools.json", [](Json& d) { d["water"]["waterDataRV"][0]["levelUnlockAt"] = 1001; }),
         {"content/catalogs/tools.json: waterDataRV[0]: levelUnlockAt: must be a whole number from 0 to 1000"}},
        {"ToolReachJustTooFar", kStart, edit("catalogs/tools.json", [](Json& d) { d["scrape"]["scrapeData"][1]["reach"] = 2.01; }),
         {"content/catalogs/tools.json: scrapeData[1]: reach: must be a number from 0.5 to 2 (1: the step's own brush)"}},
        {"ToolReachJustTooShort", kStart, edit("catalogs/tools.json", [](Json& d) { d["brush"]["brushData"][0]["reach"] = 0.49; }),
         {"content/catalogs/tools.json: brushData[0]: reach: must be a number from 0.5 to 2 (1: the step's own brush)"}},
    };
}

// Holds no state: each case makes its own engine and folder in the test body, so no damage carries
// over to the next case.
class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

}  // namespace

// Makes no ContentCopy, so the check reads the game's own content. The engine is set up first
// because a full check decodes pictures and fonts.
TEST(CheckContent, TheGamesContentHasNoProblems) {
    ReadingEngine reading;
    auto errors = gamescenes::CheckContent(gamescenes::CheckDepth::Full);
    EXPECT_TRUE(errors.empty()) << Lines(errors);
}

// The baseline for the broken cases: they expect one line each, which means something only if the
// same folder unbroken gives none.
TEST(CheckContent, TheSmallContentHasNoProblems) {
    ReadingEngine reading;
    SmallContent content("gravecare-small-content");
    EXPECT_EQ(Lines(gamescenes::CheckContent(gamescenes::CheckDepth::Full)), "");
}

TEST_P(BrokenContent, IsNamedByOneLine) {
    // One run per case, in this order: the engine if the depth needs it, a fresh folder, the
    // damage, then the check on it.
    const BrokenCase& c = GetParam();
    // At a start no engine is up yet: nothing is decoded, not even by the catalogues' reader.
    std::optional<ReadingEngine> reading;
    // Left empty for a start check, so a case at that depth also shows that the check manages with
    // no backend initialised.
    if (c.depth == kFull) reading.emplace();
    SmallContent content(std::string("gravecare-broken-") + c.name);
    c.breakIt(content);
    // An exact comparison, so a fault that is reported twice, or drags a second complaint along,
    // fails as surely as one that is overlooked.
    EXPECT_EQ(Lines(gamescenes::CheckContent(c.depth)), Lines(c.expected));
}

// The function at the end names each test after its case, where gtest would otherwise number them
// and a new case in the middle would shift the numbers.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenContent, ::testing::ValuesIn(BrokenCases()),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// Which decoration steps a level plays, by its lastStepIndex and the player's level: none on
// levels 1 and 2; step 3 alone, or nothing, on levels 3 and 4; then a final step, 4 up to level
// 6 and 4 or 5 after.
TEST(CheckContent, DecorationStepsOfAPlay) {
    using Plays = std::vector<std::vector<int>>;
    // Plays{{}} is one play without any step, which differs from a list with no plays at all.
    EXPECT_EQ(gamescenes::DecorationPlays(1, 2), Plays{{}});
    EXPECT_EQ(gamescenes::DecorationPlays(0, 3), Plays{{}});
    // The first argument is lastStepIndex: with 1 step 3 is played, while the line above passes 0
    // and gets none.
    EXPECT_EQ(gamescenes::DecorationPlays(1, 4), Plays{{3}});
    EXPECT_EQ(gamescenes::DecorationPlays(0, 5), Plays{{4}});
    // The extra parentheses are needed because the preprocessor would split the macro's arguments
    // at the comma inside the braces.
    EXPECT_EQ(gamescenes::DecorationPlays(1, 6), (Plays{{3, 4}}));
    // Two inner lists mean two possible plays, one ending in step 4 and one in step 5, not one
    // play of both steps.
    EXPECT_EQ(gamescenes::DecorationPlays(0, 7), (Plays{{4}, {5}}));
    // Step 3 leads each of the two plays here, and the choice between 4 and 5 remains as it is at
    // level 7.
    EXPECT_EQ(gamescenes::DecorationPlays(1, 30), (Plays{{3, 4}, {3, 5}}));
}

// A level's scene reference reads as its name where a name is wanted (the game loads by name and
// compares it with the active scene's) and as its build index where a number is.
TEST(CheckContent, SceneFieldConvertsToItsNameAndIndex) {
    const SceneField special("Special02", 13);
    // These two take a plain string and a plain int, so passing a SceneField makes the compiler
    // convert it implicitly. If the conversions became explicit the test would no longer compile.
    const auto name = [](const std::string& s) { return s; };
    const auto index = [](int i) { return i; };
    EXPECT_EQ(name(special), "Special02");
    EXPECT_EQ(index(special), 13);
    // An unset reference must not look like a scene: 0 would be the first scene of the build list,
    // so the index is -1 and the name empty.
    const SceneField unset;
    EXPECT_EQ(name(unset), "");
    EXPECT_EQ(index(unset), -1);
}

// A level's model is read whole at a start too: a coordinate that is not a number, or a texture
// layout whose triangles would keep a level load mapping for minutes, is refused by both checks
// with the level, the field and the model named; a plain laid-out model passes both.
TEST(CheckContent, RefusesAModelItCannotPlayAtAStartAndInFull) {
    // A square facing the camera, its texture laid over it once.
    const std::string square = "v -0.5 0 0\nv 0.5 0 0\nv 0.5 1 0\nv -0.5 1 0\n"
                               "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";
    // Starts from the same corners as the plain model, so that the number of faces is the only
    // difference between the one that passes and the one that is refused.
    std::string overlapping = square;
    // Every face uses the same four corners and texture points, so they lie exactly on one
    // another. The refusal expected below counts 40 times over, against a most of 16.
    for (int i = 0; i < 20; ++i) overlapping += "f 1/1 2/2 3/3 4/4\n";  // the whole texture, twenty times
    // Each problem is a piece of the expected line. For a bad coordinate it ends in the row of the
    // model that holds it: 2 for the nan vertex and 3 for 1e39, which is beyond the largest float,
    // about 3.4e38.
    const struct {
        const char* name;
        std::string obj;
        std::string problem;  // "" for a model that passes
    } cases[] = {
        {"LaidOut", square + "f 1/1 2/2 3/3 4/4\n", ""},
        {"NotANumber", "v -0.5 0 0\nv nan 0 0\nv 0.5 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nf 1/1 2/2 3/3\n",
         "content/models/bad.obj:2:"},
        {"Infinite", "v -0.5 0 0\nv 0.5 0 0\nv 0.5 1e39 0\nvt 0 0\nvt 1 0\nvt 1 1\nf 1/1 2/2 3/3\n",
         "content/models/bad.obj:3:"},
        {"LayoutOverlapsItself", overlapping,
         "its triangles cover its 64x64 texture 40 times over (at most 16): its texture layout overlaps itself"},
    };
    for (const auto& c : cases)
        for (CheckDepth depth : {kStart, kFull}) {
            // Adds the model and the depth to any failure in this round; otherwise the eight
            // rounds of the loop could not be told apart.
            SCOPED_TRACE(std::string(c.name) + (depth == kStart ? " at a start" : " in full"));
            std::optional<ReadingEngine> reading;
            if (depth == kFull) reading.emplace();
            // Both depths use the same folder name, which works because the first copy is
            // destroyed at the end of its round.
            SmallContent content(std::string("gravecare-model-") + c.name);
            // The models folder exists already from the copy, and the temporary stream closes
            // here, so the model is complete before the check opens it.
            std::ofstream(content.dir / "models/bad.obj") << c.obj;
            // A model is reached through a level naming it, so level 2 is pointed at the new file.
            // That also fixes the level and field the error must begin with.
            content.Edit("levels/level02.json", [](Json& d) { d["grave"]["model"] = "models/bad.obj"; });
            const auto errors = gamescenes::CheckContent(depth);
            if (c.problem.empty()) {
                EXPECT_EQ(Lines(errors), "");
                continue;
            }
            // Must be ASSERT: with no errors, reading errors[0] below would go past the end of the
            // list.
            ASSERT_EQ(errors.size(), 1u) << Lines(errors);
            // Searching backwards from position 0 can match only at the very start, so this asks
            // whether the line begins with the level and the field.
            EXPECT_EQ(errors[0].rfind("content/levels/level02.json: grave.model: ", 0), 0u) << errors[0];
            EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
        }
}

// The menu shows each normal level's own grave: the catalogue names a picture of its own for every
// normal level, and the build has drawn each one differently (a shape, a stone or a backdrop apart).
TEST(CheckContent, EveryNormalLevelHasAMenuPictureOfItsOwn) {
    const Json levels = Json::parse(std::ifstream(GC_SOURCE_DIR "/content/catalogs/levels.json"));
    // Keyed by the whole content of a picture file, with the scene that first used it as the
    // value. Equal means equal byte for byte; nothing is decoded.
    std::map<std::string, std::string> levelOfPicture;
    for (const Json& level : levels["normalLevels"]) {
        const std::string scene = level["scene"], path = level["unlockedSprite"];
        // ContentFile turns the catalogue's relative path into the file to open, as these pictures
        // may be drawn by the build and not lie in the content folder itself.
        std::ifstream in(ContentFile(GC_SOURCE_DIR "/content", path), std::ios::binary);
        // Stops at a picture that does not open. Its bytes would read as empty, and a second one
        // would then be taken for a duplicate of the first.
        ASSERT_TRUE(in) << scene << ": " << path;
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // emplace leaves an existing entry alone and returns it, so on a repeat `at` still gives
        // the earlier scene for the message.
        const auto [at, added] = levelOfPicture.emplace(bytes, scene);
        EXPECT_TRUE(added) << scene << " shows the same picture as " << at->second;
    }
}

// The levels' menu pictures are found among the pictures the build draws, and one that was not
// drawn is named like any other missing picture, at a start and in full.
TEST(CheckContent, NamesAMenuPictureTheBuildDidNotDraw) {
    for (CheckDepth depth : {kStart, kFull}) {
        std::optional<ReadingEngine> reading;
        if (depth == kFull) reading.emplace();
        SmallContent content("gravecare-menu-pictures");
        // Lies inside the temporary copy, so it is removed together with it.
        const fs::path drawn = content.dir / "drawn";
        fs::create_directories(drawn / "art/levels/graves");
        // Only the first level's picture is put there. The second level's is named in the
        // catalogue below but absent, which is the one fault the check should find.
        fs::copy_file(ContentFile(GC_SOURCE_DIR "/content", "art/levels/graves/level01.png"),
                      drawn / "art/levels/graves/level01.png");
        ::setenv("GRAVECARE_GENERATED", drawn.c_str(), 1);
        content.Edit("catalogs/levels.json", [](Json& d) {
            d["normalLevels"][0]["unlockedSprite"] = "art/levels/graves/level01.png";
            d["normalLevels"][1]["unlockedSprite"] = "art/levels/graves/level02.png";
        });
        // The text is kept so that the variable can be cleared straight after the check, before
        // the folder it names is deleted and later tests run.
        const std::string lines = Lines(gamescenes::CheckContent(depth));
        ::unsetenv("GRAVECARE_GENERATED");
        // The exact comparison covers both halves: the second level's picture is named, and the
        // first one's, present among the drawn ones, is not.
        EXPECT_EQ(lines, "content/catalogs/levels.json: normalLevels[1]: unlockedSprite: \"art/levels/graves/level02.png\" "
                         "does not exist\n")
            << (depth == kStart ? "at a start" : "in full");
    }
}

// All the damage goes into one folder and gets a single check, so this also shows that one
// unreadable file does not keep the later ones from being reported.
TEST(CheckContent, NamesEveryMissingTruncatedOrAbsurdFile) {
    ReadingEngine reading;
    SmallContent content("gravecare-damaged-content");
    // SmallContent does not bring this folder along, so it is added here before a level refers to
    // a picture in it.
    fs::copy(GC_SOURCE_DIR "/content/art/grave", content.dir / "art/grave");
    // Makes level 1 use the stone picture, so that its damage is reported under that level's
    // grave.stone field.
    content.Edit("levels/level01.json", [](Json& d) { d["grave"]["stone"] = "art/grave/stone_clean.png"; });
    content.CutShort("art/grave/stone_clean.png", 400);
    content.CutShort("sounds/error.wav", 2000);
    // Leaves the font in place but empty, which must be reported as unreadable and not as a file
    // that does not exist.
    content.CutShort("fonts/DejaVuSans-Bold.ttf", 0);
    // 1e30 still fits in a float, unlike the 1e39 of the model test, so this vertex is a finite
    // number that is merely absurdly far away.
    content.Append("models/grave.obj", "v 0 0 1e30\n");
    // A name longer than the file system allows, and a loop of links: content errors, not an abort.
    content.Replace("catalogs/levels.json", "art/levels/level_normal.png", "art/" + std::string(300, 'n') + ".png");
    // The link's target is its own name, taken relative to the folder it lies in, so resolving it
    // never ends and the system gives up with an error.
    fs::create_directory_symlink("loop", content.dir / "art/loop");
    content.Replace("catalogs/levels.json", "art/levels/level_locked.png", "art/loop/loop/x.png");

    const auto errors = gamescenes::CheckContent(gamescenes::CheckDepth::Full);
    const std::string all = Lines(errors);
    // From here on each damage is looked for by a piece of its line, since several are reported
    // together and their order is not what is tested. The full list is printed with any miss.
    EXPECT_TRUE(Names(errors, "grave.stone: \"art/grave/stone_clean.png\" cannot be read as a picture")) << all;
    EXPECT_TRUE(Names(errors, "sounds/error.wav: truncated")) << all;
    EXPECT_TRUE(Names(errors, "DejaVuSans-Bold.ttf: cannot be read as a font")) << all;
    EXPECT_TRUE(Names(errors, "grave.model:")) << all;
    EXPECT_TRUE(Names(errors, "grave.obj:")) << all;
    // Builds the same 300-letter name again, so the message is shown to carry the long name uncut.
    EXPECT_TRUE(Names(errors, std::string(300, 'n') + ".png\" does not exist")) << all;
    EXPECT_TRUE(Names(errors, "art/loop/loop/x.png\" does not exist")) << all;
}
