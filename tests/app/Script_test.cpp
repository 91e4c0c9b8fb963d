// The headless runner: script parsing and its messages, timing of waits and drags, and a run
// from the first scene to the first level with its report.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sqlite3.h>
#include <unistd.h>
#include "app/GameApp.h"
#include "app/Report.h"
#include "app/Script.h"
#include "app/ScriptRecord.h"
#include "app/StoreTool.h"
#include "tests/app/ExampleRun.h"
#include "tests/fuzz/ScriptPromises.h"
#include "tests/progression/FlowRun.h"
#include "engine/paint/ChangeCounter.h"
#include "engine/store/SqliteStore.h"
#include "game/cleaning/SimController.h"
#include "engine/render/AssetCache.h"
#include "engine/render/PictureCache.h"
#include "game/scenes/GameScenes.h"
#include "game/state/Catalogs.h"
#include "game/state/ContentFiles.h"
#include "game/state/SaveHelper.h"
#include "game/state/SaveManager.h"

namespace {

// The level's finish screen opened: a normal level's completion reached the analytics.
bool FinishScreenOpened(const nlohmann::ordered_json& report) {
    for (auto& e : report["events"])
        if (e["call"] == "MissionCompleted") return true;
    return false;
}

std::string TempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("gravecare-test-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// A quiet headless run on a fresh record in a save folder of its own, on a screen of `size`.
app::RunOptions QuietRun(const std::string& name, std::optional<engine::ScreenSize> size = std::nullopt) {
    app::RunOptions options;
    options.saveDir = TempDir(name);
    options.quiet = true;
    options.screenSize = size;
    return options;
}

// The example that cleans the first level, without its closing screenshot (that is for people).
std::optional<app::Script> CleanLevelOne() {
    std::string error;
    auto script = app::LoadScript(GC_SOURCE_DIR "/scripts/examples/clean-level-1.txt", error);
    EXPECT_TRUE(script) << error;
    if (script) script->commands.pop_back();
    return script;
}

}  // namespace

TEST(Script, RefusesBadLinesNamingTheLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"wait 1\njump 3\n", "s.txt:2: unknown command \"jump\""},
        {"wait soon\n", "s.txt:1: \"soon\" is not a number"},
        {"press 0.5\n", "s.txt:1: expected \"press X Y\""},
        {"# fine\n\nmove 1.5 0\n", "s.txt:3: screen positions are fractions from 0 to 1"},
        {"frames 2.5\n", "s.txt:1: frames takes a whole number of frames"},
        {"ads sometimes\n", "s.txt:1: ads takes ready, none, fail or real"},
        {"wait -1\n", "s.txt:1: a wait cannot be negative"},
        {"wait 1e300\n", "s.txt:1: a wait is at most a day (86400 seconds)"},
        {"wait 86400.01\n", "s.txt:1: a wait is at most a day (86400 seconds)"},
        {"frames 1e12\n", "s.txt:1: frames is at most a day of play (5184000)"},
        {"drag 0 0 1 1 1e300\n", "s.txt:1: a drag takes from 0 seconds to a day (86400 seconds)"},
        {"tap\x01\xff x\n", "s.txt:1: unknown command \"tap\\x01\\xff\""},
        {"checkpoint\n", "s.txt:1: expected \"checkpoint NAME\""},
        {"flick 0.1 0.2\n", "s.txt:1: expected \"flick X1 Y1 X2 Y2 [X Y ...]\""},
        {"flick 0.1 0.2 0.3 0.4 0.5\n", "s.txt:1: expected \"flick X1 Y1 X2 Y2 [X Y ...]\""},
        {"flick 0.1 0.2 0.3 0.4 0.5 1.5\n", "s.txt:1: screen positions are fractions from 0 to 1"},
        {"flick 0 0 0 x\n", "s.txt:1: \"x\" is not a number"},
        {"wait 1\nend\n", "s.txt:2: end without a while"},
        {"while A 2\nwait 1\nwhile B 2\nend\n", "s.txt:1: while without an end"},
        {"while A\n", "s.txt:1: expected \"while PATH ROUNDS\""},
        {"while A 0\nend\n", "s.txt:1: while takes a whole number of rounds from 1 to 10000"},
        {"while A 2.5\nend\n", "s.txt:1: while takes a whole number of rounds from 1 to 10000"},
        {"while A lots\nend\n", "s.txt:1: \"lots\" is not a number"},
        {"while A 2\nend now\n", "s.txt:2: expected \"end\""},
        {"while A 2\n  jump\nend\n", "s.txt:2: unknown command \"jump\""},
        {"while A 1\nwhile A 1\nwhile A 1\nwhile A 1\nwhile A 1\nwhile A 1\nwhile A 1\nwhile A 1\nwhile A 1\n",
         "s.txt:9: while blocks nest at most 8 deep"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(app::ParseScript(c.text, "s.txt", error).has_value()) << c.text;
        EXPECT_EQ(error, c.message);
    }
    std::string error;
    std::string farFlick = "flick";
    for (int i = 0; i <= app::kMaxFlickPoints; ++i) farFlick += " 0.5 0.5";
    EXPECT_FALSE(app::ParseScript(farFlick, "s.txt", error));
    EXPECT_EQ(error, "s.txt:1: a flick goes through at most 64 points");
    EXPECT_FALSE(app::LoadScript("/nonexistent/script.txt", error));
    EXPECT_NE(error.find("not a readable file"), std::string::npos) << error;
    EXPECT_FALSE(app::LoadScript(std::filesystem::temp_directory_path().string(), error)) << "a folder is no script";

    // A 10 MB word is quoted by its first 80 characters only.
    const std::string huge(10 * 1024 * 1024, 'w');
    EXPECT_FALSE(app::ParseScript("wait " + huge + "\n", "s.txt", error));
    EXPECT_EQ(error, "s.txt:1: \"" + std::string(80, 'w') + "...\" is not a number");
}

TEST(Script, ADayOfPlayIsTheLongestStretch) {
    std::string error;
    auto script = app::ParseScript("wait 86400\nframes 5184000\ndrag 0 0 1 1 86400\n", "s.txt", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->commands.size(), 3u);
}

TEST(Script, ParsesCommandsWithComments) {
    std::string error;
    auto script = app::ParseScript(
        "wait 0.5 # settle\ndrag 0.1 0.2 0.3 0.4 1\ntap Canvas/Play\nkey d\nflick 0 0.5 0.5 0.25 1 0.5\n", "s", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands.size(), 5u);
    EXPECT_EQ(script->commands[1].numbers, (std::vector<double>{0.1, 0.2, 0.3, 0.4, 1}));
    EXPECT_EQ(script->commands[2].text, "Canvas/Play");
    EXPECT_EQ(script->commands[3].line, 4);
    EXPECT_EQ(script->commands[4].kind, app::ScriptCommand::Kind::Flick);
    EXPECT_EQ(script->commands[4].numbers, (std::vector<double>{0, 0.5, 0.5, 0.25, 1, 0.5}));
}

// The script fuzz target stops on any accepted script that breaks what the reader promises: the
// promises hold for every script the reader takes (blocks as deep as it allows among them) and
// catch each way a script could break them.
TEST(Script, AcceptedScriptsKeepTheReadersPromises) {
    std::string nested;
    for (int i = 0; i < app::kMaxWhileDepth; ++i) nested += "while Block" + std::to_string(i) + " 2\n";
    nested += "  wait 1\n  frames 5184000\n  drag 0 1 1 0 86400\n";
    for (int i = 0; i < app::kMaxWhileDepth; ++i) nested += "end\n";
    std::vector<std::pair<std::string, std::string>> accepted = {
        {"blocks nested as deep as allowed", nested},
        {"empty blocks nested as deep as allowed", "while A 1\nwhile A 1\nwhile A 1\nwhile A 1\nwhile A 1\nwhile A 1\n"
                                                   "while A 1\nwhile A 10000\nend\nend\nend\nend\nend\nend\nend\nend\n"},
    };
    for (const char* folder : {"/scripts/examples", "/tests/fuzz/corpus/script", "/tests/playthrough"})
        for (const auto& entry : std::filesystem::directory_iterator(GC_SOURCE_DIR + std::string(folder))) {
            if (entry.path().extension() != ".txt") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            accepted.emplace_back(entry.path().string(), text.str());
        }
    for (const auto& [name, text] : accepted) {
        std::string error;
        auto script = app::ParseScript(text, "s.txt", error);
        ASSERT_TRUE(script) << name << ": " << error;
        EXPECT_EQ(app::BrokenScriptPromise(*script), "") << name;
    }

    using Kind = app::ScriptCommand::Kind;
    const auto command = [](Kind kind, int line, std::vector<double> numbers, std::string text = "") {
        return app::ScriptCommand{kind, line, std::move(numbers), std::move(text), {}};
    };
    // Nine blocks on lines 1 to 9, each holding the next.
    app::ScriptCommand tooDeep = command(Kind::While, app::kMaxWhileDepth + 1, {1}, "A");
    for (int line = app::kMaxWhileDepth; line >= 1; --line) {
        app::ScriptCommand outer = command(Kind::While, line, {1}, "A");
        outer.body.push_back(std::move(tooDeep));
        tooDeep = std::move(outer);
    }
    app::ScriptCommand underWait = command(Kind::Wait, 1, {1});
    underWait.body.push_back(command(Kind::Wait, 2, {1}));
    const struct {
        const char* name;
        app::ScriptCommand command;
    } broken[] = {
        {"a wait past a day", command(Kind::Wait, 1, {app::kMaxScriptSeconds + 0.01})},
        {"a negative wait", command(Kind::Wait, 1, {-0.5})},
        {"part of a frame", command(Kind::Frames, 1, {2.5})},
        {"frames past a day", command(Kind::Frames, 1, {app::kMaxScriptFrames + 1})},
        {"a press off the screen", command(Kind::Press, 1, {0.5, 1.01})},
        {"a drag past a day", command(Kind::Drag, 1, {0, 0, 1, 1, app::kMaxScriptSeconds + 1})},
        {"a move with one number", command(Kind::Move, 1, {0.5})},
        {"a tap with no path", command(Kind::Tap, 1, {})},
        {"a path with a blank", command(Kind::Tap, 1, {}, "Canvas/a b")},
        {"a release with a word", command(Kind::Release, 1, {}, "now")},
        {"an unknown ads mode", command(Kind::Ads, 1, {}, "sometimes")},
        {"no rounds", command(Kind::While, 1, {0}, "A")},
        {"rounds past the bound", command(Kind::While, 1, {app::kMaxWhileRounds + 1}, "A")},
        {"lines under a wait", underWait},
        {"blocks one deeper than allowed", tooDeep},
    };
    for (const auto& b : broken) {
        app::Script script;
        script.commands.push_back(b.command);
        EXPECT_NE(app::BrokenScriptPromise(script), "") << b.name;
    }
    app::Script outOfOrder;
    outOfOrder.commands = {command(Kind::Wait, 2, {1}), command(Kind::Wait, 2, {1})};
    EXPECT_NE(app::BrokenScriptPromise(outOfOrder), "") << "two commands on one line";
}

// A while block repeats while its object is on screen, names its own line when the object stays
// past its rounds and a body line when that one fails; checkpoints keep the scene and the record.
using ScriptBlocks = FlowRun;

TEST_F(ScriptBlocks, WhileBlocksRepeatAndCheckpointsKeepTheRecord) {
    Start("playerLevel=1 levelUnlocked=1");
    app::GameApp& game = *this->game;
    const uint64_t started = game.engine.time.frameCount;
    std::string error;
    auto script = app::ParseScript(
        "wait 1\ncheckpoint first\nwhile Nowhere 3\n  tap Nowhere\nend\n"
        "while SimController 2\n  while SimController 1\n    frames 5\n  end\nend\n",
        "s", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(game.RunScript(*script), "line 7: while \"SimController\": still on screen after 1 rounds");
    EXPECT_EQ(game.engine.time.frameCount - started, 60u + 5u)
        << "an absent object runs no round; the inner block ran once before it stopped";
    auto failing = app::ParseScript("while SimController 5\n  wait 0.1\n  tap Nowhere\nend\ncheckpoint later\n", "s", error);
    EXPECT_EQ(game.RunScript(*failing).rfind("line 3: tap: no active object", 0), 0u);
    auto point = app::ParseScript("checkpoint later\n", "s", error);
    ASSERT_EQ(game.RunScript(*point), "");
    const auto report = app::BuildReport(game.engine);
    ASSERT_TRUE(report.contains("checkpoints"));
    const auto& first = report["checkpoints"]["first"];
    EXPECT_EQ(first["scene"], "Level01");
    EXPECT_EQ(first["record"], report["record"]) << "nothing changed the record since";
    EXPECT_EQ(first["scenesLoaded"], 2);
    EXPECT_EQ(report["checkpoints"]["later"]["events"], report["events"].size());
}

TEST(HeadlessRun, PlaysFromFirstSceneToFirstLevelAndReports) {
    app::RunOptions options;
    options.saveDir = TempDir("run");
    options.quiet = true;
    app::GameApp game(options);
    ASSERT_EQ(game.Start(), "");
    std::string error;
    auto script = app::ParseScript("wait 2\nkey d\n", "s", error);
    EXPECT_EQ(game.RunScript(*script), "");
    EXPECT_EQ(game.engine.time.frameCount, 121u) << "wait 2 is 120 frames at 1/60 s";
    auto report = app::BuildReport(game.engine);
    EXPECT_EQ(report["scene"], "Level01");
    EXPECT_EQ(report["scenesLoaded"], (nlohmann::ordered_json{"Boot", "Level01"}));
    EXPECT_EQ(report["record"]["firstTime"], false);
    EXPECT_EQ(report["record"].size(), 26u);
    ASSERT_EQ(report["events"].size(), 3u);
    EXPECT_EQ(report["events"][0].dump(), R"({"call":"LevelUp","id":1,"params":null})");
    EXPECT_EQ(report["events"][1].dump(),
              R"({"call":"MissionStarted","id":1,"params":{"missionStartedType":"new","CoinBalance":0}})");
    EXPECT_EQ(report["events"][2]["name"], "rvImpression") << "the hose choice with its video offer opened at 2 s";
    std::vector<std::string> keys;
    for (auto& [k, v] : report.items()) keys.push_back(k);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"scene", "record", "events", "log", "sounds", "popups", "ads", "scenesLoaded", "mixer"}));
    std::vector<std::string> volumes;
    for (auto& [name, value] : report["mixer"].items()) volumes.push_back(name + "=" + value.dump());
    EXPECT_EQ(volumes, (std::vector<std::string>{"musicVol=0.0", "sfxVol=0.0", "masterVol=0.0"}));

    auto later = app::ParseScript("tap Nowhere\n", "s", error);
    EXPECT_NE(game.RunScript(*later).find("line 1:"), std::string::npos);
}

// The first scene's catalogues read their pictures through the folder of decoded pictures, as
// every later scene does, so a start does not inflate them all again.
TEST(HeadlessRun, TheFirstScenesCataloguePicturesGoThroughTheDecodedPictureFolder) {
    // The generated assets as they are, with a cache folder of this test's own.
    const std::string real = GeneratedDir();
    const std::string generated = TempDir("generated");
    for (const auto& part : std::filesystem::directory_iterator(real))
        if (part.path().filename() != "cache")
            std::filesystem::create_symlink(std::filesystem::absolute(part.path()), generated + "/" + part.path().filename().string());
    ::setenv("GRAVECARE_GENERATED", generated.c_str(), 1);
    struct PutBack {
        std::string generated;
        ~PutBack() {
            ::unsetenv("GRAVECARE_GENERATED");
            std::error_code ec;
            std::filesystem::remove_all(generated, ec);
        }
    } putBack{generated};
    {
        app::RunOptions options;
        options.saveDir = TempDir("generated-save");
        options.quiet = true;
        app::GameApp game(options);
        ASSERT_EQ(game.Start(app::GameApp::Display::Headless), "");
        // The first scene's start-up reads the catalogues in its first frame.
        std::string error;
        ASSERT_EQ(game.RunScript(*app::ParseScript("frames 1\n", "s", error)), "") << error;
        engine::AssetCache::Get().FinishWrites();  // the folder is filled on workers
        const auto catalogs = gamescenes::SharedCatalogs();
        std::vector<engine::SpritePtr> icons;
        for (const auto& tools : {catalogs->scrape.scrapeData, catalogs->scrape.scrapeDataRV})
            for (const ScrapeData& tool : tools) icons.push_back(tool.icon.sprite);
        ASSERT_FALSE(icons.empty());
        for (const engine::SpritePtr& icon : icons) {
            ASSERT_TRUE(icon);
            std::string file;
            uint64_t key = 0;
            ASSERT_TRUE(engine::PictureCache::FileOf(generated + "/cache", icon->name, file, key)) << icon->name;
            EXPECT_TRUE(std::filesystem::exists(file)) << icon->name << " is kept decoded in " << file;
        }
    }
}

TEST(StoreTool, GetPrintsExactlyWhatSetStored) {
    const std::string dir = TempDir("store");
    const std::string file = dir + "/record.xml";
    const std::string text = "<SaveState>\n  <karmaPts>5</karmaPts>\n</SaveState>\n\n";
    { std::ofstream(file, std::ios::binary) << text; }
    std::ostringstream out, err;
    EXPECT_EQ(app::RunStoreTool(dir, "set", "system", file, out, err), 0) << err.str();
    EXPECT_EQ(app::RunStoreTool(dir, "get", "system", "", out, err), 0);
    EXPECT_EQ(out.str(), text);
    out.str("");
    EXPECT_EQ(app::RunStoreTool(dir, "keys", "", "", out, err), 0);
    EXPECT_EQ(out.str(), "system\n");
    EXPECT_EQ(app::RunStoreTool(dir, "delete", "system", "", out, err), 0);
    EXPECT_EQ(app::RunStoreTool(dir, "get", "system", "", out, err), 1);
    EXPECT_EQ(app::RunStoreTool(dir, "delete", "system", "", out, err), 1);
    EXPECT_EQ(app::RunStoreTool(dir, "set", "system", dir + "/missing", out, err), 1);
}

// Every way a `set` could replace the player's record with nothing, or with a text the game would
// set aside at its next start, is refused, and the stored record stays as it was.
TEST(StoreTool, SetRefusesWhatWouldLoseTheRecord) {
    const std::string dir = TempDir("store-refuse");
    SaveState progress;
    progress.karmaPts = 777;
    const std::string record = SaveHelper::Serialize(progress);
    { std::ofstream(dir + "/record.xml", std::ios::binary) << record; }
    { std::ofstream(dir + "/damaged.xml", std::ios::binary) << record.substr(0, record.size() / 2); }
    std::filesystem::create_directories(dir + "/folder");
    std::ostringstream out, err;
    ASSERT_EQ(app::RunStoreTool(dir, "set", "system", dir + "/record.xml", out, err), 0) << err.str();

    const struct Case {
        const char* name;
        std::string file;
        const char* message;
    } cases[] = {
        {"a folder", dir + "/folder", "is not a regular file"},
        {"a device", "/dev/null", "is not a regular file"},
        {"a missing file", dir + "/missing.xml", "cannot be opened"},
        {"half a record", dir + "/damaged.xml", "does not read as a player record"},
    };
    for (const Case& c : cases) {
        err.str("");
        EXPECT_EQ(app::RunStoreTool(dir, "set", "system", c.file, out, err), 1) << c.name;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.name << ": " << err.str();
        out.str("");
        app::RunStoreTool(dir, "get", "system", "", out, err);
        EXPECT_EQ(out.str(), record) << c.name << " left the record alone";
    }
    // Forced, or under another key, any text of a regular file is stored.
    EXPECT_EQ(app::RunStoreTool(dir, "set", "system", dir + "/damaged.xml", out, err, true), 0) << err.str();
    EXPECT_EQ(app::RunStoreTool(dir, "set", "notes", dir + "/damaged.xml", out, err), 0) << err.str();
}

// A game that holds the store (running, or killed while holding it) does not keep the tool out.
TEST(StoreTool, GetAndKeysReadAStoreAnotherProcessHolds) {
    const std::string dir = TempDir("store-held");
    const std::string file = dir + "/record.xml";
    { std::ofstream(file, std::ios::binary) << SaveHelper::Serialize(SaveState{}); }
    std::ostringstream out, err;
    ASSERT_EQ(app::RunStoreTool(dir, "set", "system", file, out, err), 0) << err.str();
    sqlite3* holder = nullptr;
    sqlite3_open((dir + "/store.db").c_str(), &holder);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(app::RunStoreTool(dir, "get", "system", "", out, err), 0) << err.str();
    EXPECT_EQ(out.str(), SaveHelper::Serialize(SaveState{}));
    out.str("");
    EXPECT_EQ(app::RunStoreTool(dir, "keys", "", "", out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "system\n");
    sqlite3_close(holder);
}

// A save folder whose path the system cannot even look up is refused with a message, by every
// store action and by the game, whether it is given or comes from the data-home setting; the
// run ends cleanly instead of dying on the lookup, and nothing is made anywhere.
TEST(StoreTool, RefusesASaveFolderWhosePathCannotBeLookedUp) {
    const std::string dir = TempDir("store-lookup");
    std::filesystem::create_symlink("loop", dir + "/loop");
    const std::string record = dir + "/record.xml";
    { std::ofstream(record, std::ios::binary) << SaveHelper::Serialize(SaveState{}); }
    const std::string longName = dir + "/" + std::string(300, 'x');
    const struct {
        const char* name;
        std::string saveDir;     // given with --save-dir
        std::string dataHome;    // or where the data-home setting points
        const char* message;
    } cases[] = {
        {"a name over 255 bytes", longName, "", "File name too long"},
        {"a loop of links", dir + "/loop", "", "Too many levels of symbolic links"},
        {"a folder under a loop", dir + "/loop/save", "", "Too many levels of symbolic links"},
        {"a data home with a name over 255 bytes", "", longName, "File name too long"},
        {"a data home in a loop", "", dir + "/loop", "Too many levels of symbolic links"},
    };
    const char* oldHome = std::getenv("XDG_DATA_HOME");
    const std::string keptHome = oldHome ? oldHome : "";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.dataHome.empty()) ::setenv("XDG_DATA_HOME", c.dataHome.c_str(), 1);
        const std::string saveDir = c.saveDir.empty() ? engine::SqliteStore::DefaultSaveDir() : c.saveDir;
        for (const char* action : {"keys", "get", "set", "delete"}) {
            std::ostringstream out, err;
            EXPECT_EQ(app::RunStoreTool(saveDir, action, "system", record, out, err), 1) << action;
            EXPECT_NE(err.str().find("cannot look up the save directory"), std::string::npos) << action << ": " << err.str();
            EXPECT_NE(err.str().find(c.message), std::string::npos) << action << ": " << err.str();
        }
        app::RunOptions options;
        options.saveDir = c.saveDir;
        options.quiet = true;
        app::GameApp game(options);
        const std::string refused = game.Start();
        EXPECT_NE(refused.find("cannot look up the save directory"), std::string::npos) << refused;
        EXPECT_NE(refused.find(c.message), std::string::npos) << refused;
        if (oldHome) ::setenv("XDG_DATA_HOME", keptHome.c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
    }
    std::vector<std::string> made;
    for (auto& entry : std::filesystem::directory_iterator(dir)) made.push_back(entry.path().filename().string());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"loop", "record.xml"}));
}

// The first level played by a script in the headless backend, from the tool choice to the finish
// screen: the tool panel answers a tap, the strokes clean the stone, the step machine finishes.
TEST(HeadlessRun, FirstLevelCanBeCleanedByAScript) {
    app::GameApp game(QuietRun("level1"));
    ASSERT_EQ(game.Start(app::GameApp::Display::Headless), "");
    auto script = CleanLevelOne();
    ASSERT_TRUE(script);
    EXPECT_EQ(game.RunScript(*script), "");
    EXPECT_EQ(game.engine.FindByPath("finishUi/finishGo/continueBtnGo") != nullptr, true)
        << "the level reached its finish screen and its continue";
    EXPECT_EQ(SaveManager::Instance->state.karmaPts, 100) << "the finish screen pays the level's karma";
    EXPECT_EQ(game.engine.FindByPath("finishUi/finishGo") != nullptr, true);
}

// The first level scrubbed on screens of other shapes, where the grave comes clean before the
// script's last strokes and the finish screen comes up under the finger: the strokes that land on
// its video button start no video, and a tap on it once the screen is up still does.
class FinishMidScrub : public ::testing::TestWithParam<engine::ScreenSize> {};

TEST_P(FinishMidScrub, StrokesOverTheVideoButtonStartNoVideoButATapDoes) {
    const engine::ScreenSize size = GetParam();
    app::GameApp game(QuietRun("midscrub-" + std::to_string(size.width) + "x" + std::to_string(size.height), size));
    ASSERT_EQ(game.Start(app::GameApp::Display::Headless), "");
    auto script = CleanLevelOne();
    ASSERT_TRUE(script);
    const size_t drags = static_cast<size_t>(std::count_if(script->commands.begin(), script->commands.end(), [](auto& c) {
        return c.kind == app::ScriptCommand::Kind::Drag;
    }));
    auto videoClicks = [&] {
        auto report = app::BuildReport(game.engine);
        return std::count_if(report["events"].begin(), report["events"].end(), [](auto& e) {
            return e["name"] == "rvClicked" && e["params"]["location"] == "karmaMultiplier";
        });
    };
    // Stroke by stroke, so that it shows the finish came up while the script still scrubbed.
    size_t strokesAfterFinish = 0;
    for (const app::ScriptCommand& c : script->commands) {
        const bool finished = game.engine.FindByPath("finishUi/finishGo") != nullptr;
        ASSERT_EQ(game.RunScript(app::Script{{c}}), "");
        if (finished && c.kind == app::ScriptCommand::Kind::Drag) ++strokesAfterFinish;
    }
    ASSERT_GT(strokesAfterFinish, 0u) << "the grave came clean only with the last of " << drags << " strokes";
    EXPECT_EQ(videoClicks(), 0) << strokesAfterFinish << " strokes after the finish screen set off its video";
    EXPECT_TRUE(game.engine.FindByPath("mulitiplierKarmaBtnGo")) << "the finish screen waits for the player";

    std::string error;
    auto tap = app::ParseScript("tap mulitiplierKarmaBtnGo\nwait 1\n", "tap.txt", error);
    ASSERT_TRUE(tap) << error;
    ASSERT_EQ(game.RunScript(*tap), "");
    EXPECT_EQ(videoClicks(), 1) << "a deliberate tap starts the video";
}

INSTANTIATE_TEST_SUITE_P(Shapes, FinishMidScrub,
                         ::testing::Values(engine::ScreenSize{1080, 2640}, engine::ScreenSize{1080, 2880},
                                           engine::ScreenSize{540, 1920}, engine::ScreenSize{600, 2400}),
                         [](const auto& info) {
                             return "s" + std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// A flick the platform delivers within one frame (press, a move and the release) washes its whole
// way across the first grave: a stroke over the same row a frame at a time finds it clean.
TEST(HeadlessRun, AFlickWithinOneFrameWashesTheWholeRow) {
    app::GameApp game(QuietRun("flick"));
    ASSERT_EQ(game.Start(app::GameApp::Display::Headless), "");
    auto dirt = [] {
        int count = 0;
        for (const engine::ChangeCounter* counter : SimController::instance->changeCounters) count += counter->count;
        return count;
    };
    auto play = [&](const char* lines) {
        std::string error;
        auto script = app::ParseScript(lines, "flick.txt", error);
        ASSERT_TRUE(script) << error;
        ASSERT_EQ(game.RunScript(*script), "");
    };
    play("wait 3\n");
    ASSERT_TRUE(SimController::instance);
    const int before = dirt();
    play("flick 0.22 0.45 0.78 0.45\nwait 0.5\n");
    const int byFlick = before - dirt();
    play("drag 0.22 0.45 0.78 0.45 0.5\nwait 0.5\n");
    const int byStroke = before - byFlick - dirt();
    EXPECT_GT(byFlick, 0);
    EXPECT_LT(byStroke, byFlick / 10) << "the flick washed " << byFlick << " texels, a stroke over its row " << byStroke
                                      << " more";
}

// The video choice of the scraper screen, end to end through the facade and the stand-in's
// overlay: with a video the funnel is logged in order, "buyItem" plays and the step cleans itself
// on to brushing; without one the player hears the error with "No Ads" and the step waits.
TEST(HeadlessRun, VideoToolFollowsTheFunnel) {
    struct Case {
        const char* ads;
        std::vector<std::string> funnel;
        bool movedOn;
        std::string sound;
    } cases[] = {
        {"ready", {"rvImpression", "rvClicked", "rvWatched"}, true, "buyItem"},
        {"none", {"rvImpression", "rvClicked"}, false, "error"},
    };
    for (const Case& c : cases) {
        app::RunOptions options;
        options.saveDir = TempDir(std::string("video-") + c.ads);
        options.quiet = true;
        options.adsMode = c.ads;
        {
            auto opened = engine::SqliteStore::Open(options.saveDir);
            ASSERT_TRUE(opened.store) << opened.error;
            SaveState record;
            record.playerLevel = record.levelUnlocked = 3;
            record.firstTime = false;
            ASSERT_TRUE(opened.store->SetString("system", SaveHelper::Serialize(record)));
        }
        app::GameApp game(options);
        ASSERT_EQ(game.Start(app::GameApp::Display::Headless), "");
        std::string error;
        auto script = app::ParseScript("wait 2.5\ntap scrapeSelect/selectItemsGo/videoBtn\nwait 9\n", "s", error);
        EXPECT_EQ(game.RunScript(*script), "") << c.ads;
        auto report = app::BuildReport(game.engine);
        std::vector<std::string> funnel;
        for (auto& e : report["events"])
            if (e["call"] == "LogCustomEvent" && e["params"]["location"] == "scrapeSelect") funnel.push_back(e["name"]);
        EXPECT_EQ(funnel, c.funnel) << c.ads;
        EXPECT_EQ(SimController::instance->currentStep, c.movedOn ? 1 : 0) << c.ads;
        bool heard = false;
        for (auto& s : report["sounds"]) heard |= s == c.sound;
        EXPECT_TRUE(heard) << c.ads << " " << c.sound;
        EXPECT_EQ(report["popups"].empty(), c.movedOn) << c.ads;
        EXPECT_EQ(report["record"]["selectedScrape"], 0) << "the screens never save the tool";
        int rewarded = 0;
        for (auto& ad : report["ads"]) {
            if (ad["kind"] != "rewarded") continue;
            ++rewarded;
            EXPECT_EQ(ad["shown"], true) << "a ready video comes on screen";
        }
        EXPECT_EQ(rewarded, c.movedOn ? 1 : 0) << "no request without a ready video";
    }
}

// A player on level 3 cleans all three steps in the real scene: each step's panel, the
// interstitial between steps (closing by itself), and the finish. The script names its record.
TEST(HeadlessRun, ThreeStepLevelCanBeCleanedByAScript) {
    std::string failure;
    auto report = RunExample("scripts/examples/clean-three-steps.txt", "level3", &failure);
    ASSERT_EQ(failure, "");
    EXPECT_EQ(report["record"]["playerLevel"], 3) << "the record named on the script's first line";
    std::vector<std::string> interstitials;
    for (auto& ad : report["ads"])
        if (ad["kind"] == "interstitial") interstitials.push_back(ad["location"]);
    EXPECT_EQ(interstitials, (std::vector<std::string>{"scrapeStepCompleted", "brushStepCompleted", "waterStepCompleted"}));
    EXPECT_TRUE(FinishScreenOpened(report));
}

// The debug key D in a real game: the stored record goes, the player plays on with the live one,
// and nothing saves it back before the next change (not even the end of the run).
TEST(HeadlessRun, KeyDEmptiesTheStoreAndTheGamePlaysOnWithTheLiveRecord) {
    std::string failure, dir;
    auto report = RunExample("scripts/examples/reset-record.txt", "reset", &failure, "ready", &dir);
    ASSERT_EQ(failure, "");
    EXPECT_EQ(report["record"]["playerLevel"], 2);
    EXPECT_EQ(report["record"]["karmaPts"], 300);
    auto opened = engine::SqliteStore::OpenReadOnly(dir);
    ASSERT_TRUE(opened.store) << opened.error;
    const engine::StoreRead stored = opened.store->Read(SaveManager::kKey);
    EXPECT_FALSE(stored.failed()) << stored.error;
    EXPECT_FALSE(stored.found()) << stored.text;
    opened.store.reset();
    std::filesystem::remove_all(dir);
}

TEST(ScriptRecord, FirstLineNamesTheStartingRecord) {
    EXPECT_EQ(app::RecordLineOf("# record: karmaPts=5\nwait 1\n"), std::optional<std::string>(" karmaPts=5"));
    EXPECT_EQ(app::RecordLineOf("# plays\n# record: karmaPts=5\n"), std::nullopt) << "only the first line counts";
    std::string error;
    auto record = app::RecordFromFields(" playerLevel=7 scrapeUnlocked=1,1,0 autoComplete=true bonusAdCount=2", error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(record->playerLevel, 7);
    EXPECT_FALSE(record->firstTime) << "a named record is a returning player's";
    EXPECT_TRUE(record->scrapeUnlocked[1]);
    EXPECT_FALSE(record->scrapeUnlocked[2]);
    EXPECT_EQ(record->scrapeUnlocked.size(), 30u) << "the rest of the array keeps its defaults";
    EXPECT_TRUE(record->autoComplete);
    EXPECT_EQ(record->bonusAdCount[0], 2);
    struct Case {
        const char* fields;
        const char* message;
    } bad[] = {
        {"level=3", "the record has no field \"level\""},
        {"karmaPts", "record field \"karmaPts\" is not NAME=VALUE"},
        {"karmaPts=lots", "record field karmaPts cannot take \"lots\""},
        {"musicOn=2", "record field musicOn cannot take \"2\""},
        {"bonusAdCount=1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1", "record field bonusAdCount cannot take \"1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\""},
    };
    for (const Case& c : bad) {
        EXPECT_FALSE(app::RecordFromFields(c.fields, error)) << c.fields;
        EXPECT_EQ(error, c.message);
    }
}
