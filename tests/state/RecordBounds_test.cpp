// A record edited to values no play can reach starts the game at the nearest state it can play,
// saying in the log what it moved, instead of failing on a level or item that is not there.
#include <functional>
#include "game/scenes/GameScenes.h"
#include "tests/progression/FlowRun.h"

namespace {

struct Field {
    const char* name;
    // The right value may depend on how long the loaded lists are, so it is worked out from the
    // catalogues when the test runs, not when the record table is built.
    std::function<int(const Catalogs&)> expected;
};

// The record is written as name=value pairs that change only what they name. Each entry of fields
// is checked both right after the start and again after a reload.
struct BadRecord {
    const char* name;
    const char* record;
    std::vector<Field> fields;
    const char* line;  // what the warning says
};

// As a loadSceneIndex, which counts from 0, this is one past the last level. With 30 levels the
// highest values kept are levelUnlocked 31, playerLevel 31 and loadSceneIndex 30.
int Levels(const Catalogs& c) { return static_cast<int>(c.levels.normalLevels.size()); }
auto Is(int value) {
    return [value](const Catalogs&) { return value; };
}

// Levels count from 1 but loadSceneIndex from 0, so ALockedLevel, with levelUnlocked 2, comes back
// from index 6 to index 1.
std::vector<BadRecord> Records() {
    return {
        {"LevelsPastTheList", "playerLevel=999 levelUnlocked=999 loadSceneIndex=998",
         {{"levelUnlocked", [](const Catalogs& c) { return Levels(c) + 1; }},
          {"playerLevel", [](const Catalogs& c) { return Levels(c) + 1; }},
          {"loadSceneIndex", Levels}},
         "levelUnlocked 999 is past the"},
        {"LevelsBelowTheFirst", "playerLevel=0 levelUnlocked=-3 loadSceneIndex=-4",
         {{"levelUnlocked", Is(1)}, {"playerLevel", Is(1)}, {"loadSceneIndex", Is(0)}},
         "loadSceneIndex -4 is below the first level"},
        {"ALockedLevel", "playerLevel=2 levelUnlocked=2 loadSceneIndex=6", {{"loadSceneIndex", Is(1)}},
         "loadSceneIndex 6 is a level not yet unlocked"},
        {"NegativeCounts", "karmaPts=-500 bonusAdCount=2,-7", {{"karmaPts", Is(0)}}, "karmaPts -500 is negative"},
        {"ToolsPastTheCatalogue", "selectedScrape=40 selectedBrush=-1 selectedHose=7",
         {{"selectedScrape", [](const Catalogs& c) { return static_cast<int>(c.scrape.scrapeData.size()) - 1; }},
          {"selectedBrush", Is(0)},
          {"selectedHose", [](const Catalogs& c) { return static_cast<int>(c.water.waterData.size()) - 1; }}},
         "selectedScrape 40 is past the catalogue's"},
        {"AnUnknownSpecialLevel", "playerLevel=3 levelUnlocked=3 loadSceneIndex=2 isBonusLevel=true selectedBonusLev=17",
         {{"selectedBonusLev", Is(0)}, {"loadSceneIndex", Is(2)}},
         "selectedBonusLev 17 is not one of the"},
    };
}

// GoogleTest finds this by argument-dependent lookup, so a failing case shows its name instead of
// the raw bytes of the struct.
void PrintTo(const BadRecord& c, std::ostream* out) { *out << c.name; }

struct EditedRecord : FlowRun, ::testing::WithParamInterface<BadRecord> {};

}  // namespace

TEST_P(EditedRecord, StartsAtTheNearestPlayableState) {
    const BadRecord& c = GetParam();
    Start(c.record);
    Frames(4);
    const Catalogs& catalogs = *gamescenes::SharedCatalogs();
    const nlohmann::ordered_json report = Report();
    for (const Field& f : c.fields) EXPECT_EQ(report["record"][f.name], f.expected(catalogs)) << f.name;
    // One record sets this flag together with a special level that does not exist. The flag must
    // be dropped as well, so that the start falls back to the normal level at loadSceneIndex 2.
    EXPECT_FALSE(Record().isBonusLevel);
    for (int count : Record().bonusAdCount) EXPECT_GE(count, 0);
    const std::vector<std::string> warned = Lines("SaveManager:: the record's");
    // An assertion that stops the test, because warned.front() below needs at least one line.
    ASSERT_FALSE(warned.empty());
    bool said = false;
    // A record with several bad fields may log several warnings, so the wanted text may stand in
    // any of them.
    for (const std::string& line : warned) said = said || line.find(c.line) != std::string::npos;
    EXPECT_TRUE(said) << warned.front();
    EXPECT_TRUE(Lines("MenuManager: the record's level").empty()) << "the menu found the level it was sent to";
    EXPECT_NE(Scene(), "Boot");
    // The moved record is the stored one: the next start has nothing to move.
    SaveManager::Instance->Load();
    // Report is asked again after the load, so these values come from storage and not from what
    // the first start left in memory.
    for (const Field& f : c.fields) EXPECT_EQ(Report()["record"][f.name], f.expected(catalogs)) << f.name << " as stored";
}

INSTANTIATE_TEST_SUITE_P(State, EditedRecord, ::testing::ValuesIn(Records()),
                         [](const ::testing::TestParamInfo<BadRecord>& info) { return std::string(info.param.name); });
