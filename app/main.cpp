// gravecare: plays the game, runs a headless script, or repairs a player's store.
//   gravecare                                     play (with no display: the built-in demo, headless)
//   gravecare --headless --script F --report R.json [--save-dir D] [--seed N] [--ads MODE] [--timings T.json]
//             [--size WxH] [--safe-insets L,T,R,B]
//   gravecare store keys|get KEY|set KEY FILE [--force]|delete KEY|seed SCRIPT [--save-dir D]
//   gravecare check-content                       list every problem of the content folder
//   gravecare screens --out DIR --sizes WxH,... [--safe-insets L,T,R,B]   the layout check of every screen, with pictures
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <vector>
#include <nlohmann/json.hpp>
#include "app/GameApp.h"
#include "app/Report.h"
#include "app/ScreensCheck.h"
#include "app/Script.h"
#include "app/ScriptRecord.h"
#include "app/StoreTool.h"
#include "engine/store/SqliteStore.h"
#include "game/scenes/ContentFiles.h"
#include "game/scenes/GameScenes.h"

namespace {

// The file is closed even after a short write, and the close counts too: buffered bytes may reach
// the disk only then, so a full disk can show up there first.
bool WriteText(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && written;
}

// The frame has something on it: more than a handful of distinct colours.
bool LooksDrawn(const engine::Texture& frame) {
    // Looks at one pixel in seven, at most 296229 of the 2073600 in a 1080x1920 frame, and stops
    // at the sixteenth colour. A plain fill runs to the end with one colour and fails, as does a
    // frame with no pixels.
    std::set<uint32_t> colours;
    const engine::Rgba* t = frame.data();
    // Packs the three channels into one number, so red 1, green 2, blue 3 is 0x010203. Alpha is
    // left out: pixels that differ only there count as one colour.
    for (size_t i = 0, n = static_cast<size_t>(frame.width) * frame.height; i < n && colours.size() < 16; i += 7)
        colours.insert(uint32_t(t[i].r) << 16 | uint32_t(t[i].g) << 8 | t[i].b);
    return colours.size() >= 16;
}

// The game does not start on content it cannot play: every problem is printed, and nothing is
// opened or written (no window, no store) before the player has a game that runs.
bool ContentIsPlayable() {
    // Asks for the Start depth, where check-content asks for Full, because this runs ahead of each
    // game, demo and screen check.
    const auto errors = gamescenes::CheckContent(gamescenes::CheckDepth::Start);
    if (errors.empty()) return true;
    std::fprintf(stderr, "gravecare: the game cannot start: its content (%s) has %zu problem%s:\n",
                 gamescenes::ContentDir().c_str(), errors.size(), errors.size() == 1 ? "" : "s");
    for (const std::string& e : errors) std::fprintf(stderr, "  %s\n", e.c_str());
    return false;
}

// Returns 0 when the script played to its end, 2 when it stopped on the way, and 1 when the game
// could not start or a file could not be written. PlayDemo uses it without timings.
int RunHeadless(const app::RunOptions& options, const app::Script& script, const std::string& reportPath,
                app::RunnerTimings* timings = nullptr, const std::string& timingsPath = "") {
    app::GameApp game(options);
    // Only the pointer is handed over, so the caller's timings must outlive the game. It is null
    // unless main was given --timings.
    game.timings = timings;
    if (std::string error = game.Start(app::GameApp::Display::Headless); !error.empty()) {
        std::fprintf(stderr, "gravecare: %s\n", error.c_str());
        return 1;
    }
    std::string stopped = game.RunScript(script);
    int code = 0;
    if (!stopped.empty()) {
        std::fprintf(stderr, "gravecare: the script stopped at %s\n", stopped.c_str());
        // Kept rather than returned, so that a stopped run still writes its report and timings. If
        // one of those writes fails, its 1 replaces this 2.
        code = 2;
    }
    if (!reportPath.empty()) {
        std::string error;
        if (!app::WriteReport(game.engine, reportPath, error)) {
            std::fprintf(stderr, "gravecare: %s\n", error.c_str());
            return 1;
        }
    }
    if (timings) {
        std::printf("%s", timings->Text().c_str());
        if (!timingsPath.empty() && !WriteText(timingsPath, timings->Summary().dump(2) + "\n")) {
            std::fprintf(stderr, "gravecare: cannot write \"%s\"\n", timingsPath.c_str());
            return 1;
        }
    }
    return code;
}

// What the demo's run came to, from its report: levels finished (normal and special), karma, and
// each picture with where it is (or that it is missing).
void PrintDemoSummary(const std::string& reportPath, const std::vector<std::string>& shots) {
    std::ifstream in(reportPath);
    // The false turns off exceptions: a missing or broken report gives a discarded value that is
    // not an object, and the summary then prints zeros instead of ending the program.
    const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    int levels = 0, special = 0;
    long long karma = 0;
    if (report.is_object()) {
        // An event adds to one count at most: its "call" is tested first, and its "name" only if
        // that did not match. A missing field reads as an empty string and matches neither.
        for (const auto& e : report.value("events", nlohmann::json::array())) {
            if (e.value("call", "") == "MissionCompleted") ++levels;
            else if (e.value("name", "") == "specialLevelCompleted") ++special;
        }
        // The type of the 0LL default decides what value() returns, so the total is read as a long
        // long. Without a record it stays 0.
        if (report.contains("record")) karma = report["record"].value("karmaPts", 0LL);
    }
    std::printf("gravecare: no display, so the built-in demo played headless.\n"
                "  levels played: %d (and %d special), karma: %lld\n  screenshots:\n",
                levels, special, karma);
    // Whether a picture exists is looked up after the run, so a demo that stopped halfway lists
    // its later pictures as not written.
    for (const std::string& shot : shots)
        std::printf("    %s%s\n", shot.c_str(), std::filesystem::exists(shot) ? "" : "  (not written)");
    std::printf("  report: %s\n", reportPath.c_str());
}

// The play command with no window: the demo script of the content folder, played headless from
// a new player (or the given save folder), its pictures in out/demo.
int PlayDemo(const std::string& saveDir) {
    // Resolved against the folder the program was started in, and printed in full in the summary.
    const std::filesystem::path out = std::filesystem::absolute("out/demo");
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    app::RunOptions options;
    options.saveDir = saveDir.empty() ? (out / "save").string() : saveDir;
    options.quiet = true;
    // Deletes only the demo's own folder under out/demo, never one the player named, and must come
    // before RunHeadless starts the game on that folder.
    if (saveDir.empty()) std::filesystem::remove_all(out / "save", ec);  // the demo starts from a new player
    std::string error;
    auto script = app::LoadScript(gamescenes::ContentPath("demo.txt"), error);
    if (!script) {
        std::fprintf(stderr, "gravecare: the demo cannot play: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::string> shots;
    // Takes the commands by reference, since the script itself is changed: the runner then writes
    // each of these pictures where the summary will look for it.
    for (app::ScriptCommand& c : script->commands)
        if (c.kind == app::ScriptCommand::Kind::Shot) {
            // Only the file name is kept: "pics/a.png" becomes a.png in out/demo. Two shots with
            // the same file name in different folders would therefore share one file.
            c.text = (out / std::filesystem::path(c.text).filename()).string();
            shots.push_back(c.text);
        }
    const std::string report = (out / "report.json").string();
    const int code = RunHeadless(options, *script, report);
    // Printed whatever the exit code, so a demo that stopped still shows how far it came.
    PrintDemoSummary(report, shots);
    return code;
}

// The layout check of every screen: one line per screen, then one per problem; exit code 1 when
// any screen breaks a rule or a walk cannot reach its screens.
int CheckScreens(const std::string& out, const std::string& sizesText, const std::vector<std::string>& only,
                 const std::string& script, const std::string& insets) {
    // Both arguments are read before any walk plays, and a bad one returns 2, which keeps bad use
    // apart from the 1 of a failed check.
    std::string error;
    auto sizes = app::ParseScreenSizes(sizesText, error);
    if (!sizes) {
        std::fprintf(stderr, "gravecare screens: --sizes: %s\n", error.c_str());
        return 2;
    }
    app::ScreensOptions options;
    if (!insets.empty() && !engine::ParseSafeInsets(insets, options.safeInsets, error)) {
        std::fprintf(stderr, "gravecare screens: --safe-insets: %s\n", error.c_str());
        return 2;
    }
    options.sizes = *sizes;
    options.outDir = out;
    options.screens = only;
    // A script of the caller's own replaces the game's walks. The walk is named after the file
    // without folder or extension, so "walks/shop.txt" becomes "shop". Its text goes in unparsed,
    // because the starting record stands on a first line that the script parser drops as a
    // comment.
    if (!script.empty()) {
        std::ifstream in(script, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        options.ownWalks.push_back({std::filesystem::path(script).stem().string(), text.str()});
    }
    // The callback prints a line for each screen while the walks run; the problems follow once all
    // sizes are done.
    const auto results = app::RunScreens(options, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
    int problems = 0, errors = 0;
    for (const app::ScreensResult& r : results) {
        // A size this build cannot draw adds neither a problem nor an error, so by itself it
        // leaves the exit code at 0.
        if (!r.available) {
            std::printf("%s: not available in this build\n", r.size.Name().c_str());
            continue;
        }
        for (const app::ScreenProblem& p : r.problems) std::printf("%s\n", app::Describe(r, p).c_str());
        // Walk errors go to stderr and layout problems to stdout, so a caller who keeps only
        // stdout misses the walks that broke off.
        for (const std::string& e : r.errors) std::fprintf(stderr, "gravecare screens: %s %s\n", r.size.Name().c_str(), e.c_str());
        problems += static_cast<int>(r.problems.size());
        errors += static_cast<int>(r.errors.size());
        if (!out.empty())
            std::printf("%s: %zu screens, pictures in %s, contact sheet %s\n", r.size.Name().c_str(), r.screens.size(),
                        (std::filesystem::path(out) / r.size.Name()).c_str(),
                        (std::filesystem::path(out) / (r.size.Name() + "-sheet.png")).c_str());
    }
    // Counts layout problems only. A walk that could not finish can give "0 problems" together
    // with exit code 1.
    std::printf("gravecare screens: %d problem%s\n", problems, problems == 1 ? "" : "s");
    return problems > 0 || errors > 0 ? 1 : 0;
}

// Must differ from the 0, 1 and 3 that PlayWindow returns as exit codes: main takes it as the sign
// to fall back to the demo and never passes it on.
constexpr int kNoWindow = -1;

// A variable that is set but empty counts as no display. A yes only means that a display is named;
// opening the window can still fail, and PlayWindow reports that with kNoWindow.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

// The game in its window. frames > 0 stops after that many frames, then writes the last frame
// to shot (when given) and fails when it looks blank: the check that the window really draws.
int PlayWindow(const app::RunOptions& options, uint64_t frames, const std::string& shot) {
    app::GameApp game(options);
    if (std::string error = game.Start(app::GameApp::Display::Window); !error.empty()) {
        std::fprintf(stderr, "gravecare: the window could not be opened: %s\n", error.c_str());
        return kNoWindow;
    }
    game.RunWindow(frames);
    if (!shot.empty()) {
        // The picture is written before the blank test, so a frame that fails with 3 is still
        // there to look at. A picture that cannot be written returns 1.
        if (std::string error = game.Shot(shot); !error.empty()) {
            std::fprintf(stderr, "gravecare: %s\n", error.c_str());
            return 1;
        }
        auto frame = game.CaptureFrame();
        if (!frame || !LooksDrawn(*frame)) {
            std::fprintf(stderr, "gravecare: the window's frame looks blank (%s)\n", shot.c_str());
            return 3;
        }
        std::printf("gravecare: %llu frames in the window; last frame in %s\n",
                    static_cast<unsigned long long>(game.engine.time.frameCount), shot.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Read ahead of the argument parsing and the content check, so the starting point given to
    // RunnerTimings lies before both.
    const auto processStart = app::RunnerTimings::Clock::now();
#if defined(SIGXFSZ)
    // Under a file-size limit a write then fails and says so (the save is reported, a kept picture
    // refused) instead of ending the game on the spot.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    CLI::App cli{"Gravecare: clean and decorate graves."};
    // No subcommand at all means play, headless or in the window.
    cli.require_subcommand(0, 1);

    bool headless = false;
    std::string script;
    std::string report;
    std::string saveDir;
    std::string ads = "ready";
    // Optional, so that "--seed 0" differs from no seed given.
    std::optional<uint32_t> seed;
    cli.add_flag("--headless", headless, "run without a window, from a script");
    // A missing file already fails in the parse below. What the script says is checked later, by
    // LoadScript.
    cli.add_option("--script", script, "the script to play (with --headless)")->check(CLI::ExistingFile);
    cli.add_option("--report", report, "where to write the run's JSON report");
    cli.add_option("--save-dir", saveDir, "the player's store directory (default: the user data directory)");
    cli.add_option("--seed", seed, "seed of the random source");
    std::string timingsPath;
    cli.add_option("--timings", timingsPath,
                   "with --headless: time every frame's logic, painting, draw list and rasterising, print the "
                   "figures and write them here as JSON");
    uint64_t frames = 0;
    std::string shot;
    std::string scene;
    cli.add_option("--scene", scene, "go to this scene of the build list after the first scene (e.g. Demo)");
    cli.add_option("--frames", frames, "play this many frames in the window, then stop");
    cli.add_option("--shot", shot, "with --frames: write the last frame here (and fail if it is blank)");
    // The same four words are checked for the ads command in app/Script.cpp; a new mode has to be
    // added in both places.
    cli.add_option("--ads", ads, "what the ad stand-in answers: ready, none, fail or real")
        ->check(CLI::IsMember({"ready", "none", "fail", "real"}));
    std::string size;
    std::string insets;
    cli.add_option("--size", size, "the screen, WIDTHxHEIGHT pixels (headless: the device, default 1080x1920; "
                                   "window: its first size)");
    cli.add_option("--safe-insets", insets, "with --headless: the screen edges a notch or gesture bar takes, "
                                            "LEFT,TOP,RIGHT,BOTTOM pixels");

    CLI::App* storeCmd = cli.add_subcommand("store", "read and repair a player's store");
    std::string action;
    std::string key;
    std::string file;
    storeCmd->add_option("action", action, "keys, get, set, delete, or seed (the record a script's first line names)")
        ->required()
        ->check(CLI::IsMember({"keys", "get", "set", "delete", "seed"}));
    // Not marked as required, because the keys action works without one. The seed branch below
    // tests for it itself; the other actions pass it on to RunStoreTool as it is.
    storeCmd->add_option("key", key, "the key (for seed: the script)");
    storeCmd->add_option("file", file, "for set: the file whose text is stored");
    // Fills the same variable as the main option, so --save-dir works both before and after the
    // word store.
    storeCmd->add_option("--save-dir", saveDir, "the player's store directory");
    bool force = false;
    storeCmd->add_flag("--force", force, "for set system: store the text even when it does not read as a player record");

    CLI::App* checkCmd = cli.add_subcommand("check-content", "list every problem of the content folder");

    CLI::App* screensCmd = cli.add_subcommand("screens", "check the layout of every screen a player meets, with pictures");
    std::string screensOut;
    std::string screensSizes = "1080x1920";
    std::vector<std::string> screensOnly;
    screensCmd->add_option("--out", screensOut, "where the pictures and the contact sheets go");
    screensCmd->add_option("--sizes", screensSizes, "screen sizes to check, as 1080x1920,1920x1080");
    screensCmd->add_option("--only", screensOnly, "check only these screens (by name)");
    std::string screensScript;
    screensCmd->add_option("--script", screensScript, "walk this script instead (its checkpoints are the screens)")
        ->check(CLI::ExistingFile);
    std::string screensInsets;
    screensCmd->add_option("--safe-insets", screensInsets, "at every size: the screen edges a notch or gesture bar takes, "
                                                           "LEFT,TOP,RIGHT,BOTTOM pixels");

    // CLI11 leaves the parse by an exception for --help as well. exit prints the fitting text and
    // returns 0 for help; its various error codes all become 2, this program's code for bad use.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }

    // Handled before the content check, so a player's store can be read and repaired even when the
    // content folder is broken.
    if (storeCmd->parsed()) {
        // Only the store command works out the default folder here; the play path hands an empty
        // name on in its options.
        const std::string dir = saveDir.empty() ? engine::SqliteStore::DefaultSaveDir() : saveDir;
        if (action == "seed") {
            std::string error;
            // The script is read only when a key was given, and success returns at once. What
            // reaches the message is either the missing key, exit code 2, or a failed seed, exit
            // code 1.
            if (key.empty()) error = "seed needs the SCRIPT whose first line names the record";
            else if (app::SeedRecordFromScript(key, dir, error)) return 0;
            std::fprintf(stderr, "store: %s\n", error.c_str());
            return key.empty() ? 2 : 1;
        }
        return app::RunStoreTool(dir, action, key, file, std::cout, std::cerr, force);
    }

    // Also ahead of ContentIsPlayable, which would otherwise end the run on a start problem before
    // the full list could be made.
    if (checkCmd->parsed()) {
        // An engine with the headless backend's picture and font readers, so that every file is
        // read in full rather than only looked for.
        engine::Engine engine;
        auto backend = engine::MakeHeadlessBackend();
        std::string backendError;
        // Not fatal: the check goes on with less depth, and this warning does not change the exit
        // code.
        if (!backend->Init(engine, backendError))
            std::fprintf(stderr, "gravecare: pictures and fonts are only looked for, not read: %s\n", backendError.c_str());
        auto errors = gamescenes::CheckContent(gamescenes::CheckDepth::Full);
        for (const std::string& e : errors) std::printf("%s\n", e.c_str());
        if (errors.empty()) std::printf("content: no problems found in %s\n", gamescenes::ContentDir().c_str());
        return errors.empty() ? 0 : 1;
    }

    // What follows plays the game in some form, the screen check included, so it all waits for
    // playable content.
    if (!ContentIsPlayable()) return 1;
    if (screensCmd->parsed()) return CheckScreens(screensOut, screensSizes, screensOnly, screensScript, screensInsets);
    app::RunOptions options;
    options.saveDir = saveDir;
    options.seed = seed;
    options.adsMode = ads;
    options.scene = scene;
    // Without --size the options keep their own default. The type here is engine::ScreenSize, not
    // the app::ScreenSize that the screens command uses.
    if (!size.empty()) {
        engine::ScreenSize parsedSize;
        std::string error;
        if (!engine::ParseScreenSize(size, parsedSize, error)) {
            std::fprintf(stderr, "gravecare: --size: %s\n", error.c_str());
            return 2;
        }
        options.screenSize = parsedSize;
    }
    if (!insets.empty()) {
        std::string error;
        if (!engine::ParseSafeInsets(insets, options.safeInsets, error)) {
            std::fprintf(stderr, "gravecare: --safe-insets: %s\n", error.c_str());
            return 2;
        }
    }
    if (headless) {
        if (script.empty()) {
            std::fprintf(stderr, "gravecare: --headless needs --script FILE\n");
            return 2;
        }
        std::string error;
        // The whole script is parsed before a game is made, so a typo returns 2 with no store
        // opened and no report written.
        auto parsed = app::LoadScript(script, error);
        if (!parsed) {
            std::fprintf(stderr, "gravecare: %s\n", error.c_str());
            return 2;
        }
        if (timingsPath.empty()) return RunHeadless(options, *parsed, report);
        // Lives here, outside RunHeadless, and so outlasts the game that holds a pointer to it.
        app::RunnerTimings timings(processStart);
        return RunHeadless(options, *parsed, report, &timings, timingsPath);
    }
    if (HasDisplay()) {
        int code = PlayWindow(options, frames, shot);
        // Any real exit code ends the program here, a blank frame's 3 included. Only a window that
        // could not be opened goes on to the demo.
        if (code != kNoWindow) return code;
    }
    // Only the save folder is passed on. The demo sets up its own options, so --seed, --ads,
    // --size and --scene have no effect on it.
    return PlayDemo(saveDir);
}
