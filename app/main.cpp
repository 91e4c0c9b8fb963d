// gravecare: plays the game, runs a headless script, or repairs a player's store.
//   gravecare                                     play (with no display: the built-in demo, headless)
//   gravecare --headless --script F --report R.json [--save-dir D] [--seed N] [--ads MODE]
//   gravecare store keys|get KEY|set KEY FILE|delete KEY [--save-dir D]
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include "app/GameApp.h"
#include "app/Report.h"
#include "app/Script.h"
#include "app/StoreTool.h"
#include "engine/store/SqliteStore.h"

namespace {

// What the play command shows when no window can be opened: the first scenes, a few seconds.
constexpr const char* kDemoScript =
    "# the built-in demo: the first scene hands over to the first level\n"
    "wait 3\n";

int RunHeadless(const app::RunOptions& options, const app::Script& script, const std::string& reportPath) {
    app::GameApp game(options);
    if (std::string error = game.Start(); !error.empty()) {
        std::fprintf(stderr, "gravecare: %s\n", error.c_str());
        return 1;
    }
    std::string stopped = game.RunScript(script);
    int code = 0;
    if (!stopped.empty()) {
        std::fprintf(stderr, "gravecare: the script stopped at %s\n", stopped.c_str());
        code = 2;
    }
    if (!reportPath.empty()) {
        std::string error;
        if (!app::WriteReport(game.engine, reportPath, error)) {
            std::fprintf(stderr, "gravecare: %s\n", error.c_str());
            return 1;
        }
    }
    return code;
}

int PlayDemo(const std::string& saveDir) {
    const std::filesystem::path out = std::filesystem::absolute("out/demo");
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    app::RunOptions options;
    options.saveDir = saveDir.empty() ? (out / "save").string() : saveDir;
    options.quiet = true;
    std::string error;
    auto script = app::ParseScript(kDemoScript, "demo", error);
    const std::string report = (out / "report.json").string();
    int code = RunHeadless(options, *script, report);
    std::printf("gravecare: no game window in this build; played the built-in demo headless.\n"
                "  report: %s\n",
                report.c_str());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Gravecare: clean and decorate graves."};
    cli.require_subcommand(0, 1);

    bool headless = false;
    std::string script;
    std::string report;
    std::string saveDir;
    std::string ads = "ready";
    std::optional<uint32_t> seed;
    cli.add_flag("--headless", headless, "run without a window, from a script");
    cli.add_option("--script", script, "the script to play (with --headless)")->check(CLI::ExistingFile);
    cli.add_option("--report", report, "where to write the run's JSON report");
    cli.add_option("--save-dir", saveDir, "the player's store directory (default: the user data directory)");
    cli.add_option("--seed", seed, "seed of the random source");
    cli.add_option("--ads", ads, "what the ad stand-in answers: ready, none, fail or real")
        ->check(CLI::IsMember({"ready", "none", "fail", "real"}));

    CLI::App* storeCmd = cli.add_subcommand("store", "read and repair a player's store");
    std::string action;
    std::string key;
    std::string file;
    storeCmd->add_option("action", action, "keys, get, set or delete")
        ->required()
        ->check(CLI::IsMember({"keys", "get", "set", "delete"}));
    storeCmd->add_option("key", key, "the key");
    storeCmd->add_option("file", file, "for set: the file whose text is stored");
    storeCmd->add_option("--save-dir", saveDir, "the player's store directory");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }

    if (storeCmd->parsed()) {
        const std::string dir = saveDir.empty() ? engine::SqliteStore::DefaultSaveDir() : saveDir;
        return app::RunStoreTool(dir, action, key, file, std::cout, std::cerr);
    }

    app::RunOptions options;
    options.saveDir = saveDir;
    options.seed = seed;
    options.adsMode = ads;
    if (headless) {
        if (script.empty()) {
            std::fprintf(stderr, "gravecare: --headless needs --script FILE\n");
            return 2;
        }
        std::string error;
        auto parsed = app::LoadScript(script, error);
        if (!parsed) {
            std::fprintf(stderr, "gravecare: %s\n", error.c_str());
            return 2;
        }
        return RunHeadless(options, *parsed, report);
    }
    return PlayDemo(saveDir);
}
