/*
 * Plays scripted walks through the headless game at each requested screen size and checks the
 * layout of the screens they stop at. RunScreens takes the sizes in turn and gives each chosen
 * walk to PlayWalk, which seeds a store folder, starts a game on it and runs the script one
 * command at a time. At a wanted checkpoint the same draw list is drawn without and with its
 * texts, and both pictures go to the layout check. Problems, errors and picture paths gather in
 * one result per size, while the frames gather in a list that becomes the contact sheet once the
 * walks are over.
 */
#include "app/ScreensCheck.h"
#include <sqlite3.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include "app/GameApp.h"
#include "app/ScriptRecord.h"
#include "engine/platform/Backend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextRenderer.h"
#include "engine/screen/Screen.h"
#include "game/scenes/GameScenes.h"

namespace app {

namespace fs = std::filesystem;

// The first entry that cannot be read rejects the whole list, with the reader's own message in
// error. A repeated size is kept once, at its first place, so it is not walked twice. Empty text
// gives no entries at all and ends in the error below.
std::optional<std::vector<ScreenSize>> ParseScreenSizes(const std::string& text, std::string& error) {
    std::vector<ScreenSize> sizes;
    std::stringstream in(text);
    std::string entry;
    while (std::getline(in, entry, ',')) {
        engine::ScreenSize read;
        if (!engine::ParseScreenSize(entry, read, error)) return std::nullopt;
        const ScreenSize size{read.width, read.height};
        if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
    }
    if (sizes.empty()) {
        error = "no screen size given";
        return std::nullopt;
    }
    return sizes;
}

// The headless device takes any size the screen setting reads.
bool ScreenSizeAvailable(ScreenSize) { return true; }

std::string Describe(const ScreensResult& result, const ScreenProblem& p) {
    std::string line = result.size.Name() + " " + p.screen + ": " + p.problem.path + ": " + p.problem.rule;
    if (!p.problem.detail.empty()) line += " (" + p.problem.detail + ")";
    return line;
}

namespace {

// Every character other than a letter, digit or hyphen becomes a hyphen, so a slash in a name
// cannot open a folder. Different names can come out alike: "a b" and "a/b" both give "a-b". The
// cast is needed because isalnum is undefined for negative char values.
std::string FileWord(const std::string& name) {
    std::string out;
    for (char c : name) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '-';
    return out;
}

// A thumbnail of a frame: each thumbnail pixel the mean of the frame's pixels under it.
void Shrink(const engine::Texture& from, engine::Texture& sheet, int atX, int atY, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The source span of one thumbnail pixel, end excluded. From 1080 wide to 300, pixel 0
            // covers columns 0 to 2 and pixel 1 covers 3 to 6. The end is at least one past the
            // start, so a frame smaller than its thumbnail still gives a pixel to read and n is
            // never 0 in the division.
            const int fx0 = x * from.width / w, fx1 = std::max(fx0 + 1, (x + 1) * from.width / w);
            const int fy0 = y * from.height / h, fy1 = std::max(fy0 + 1, (y + 1) * from.height / h);
            unsigned r = 0, g = 0, b = 0, n = 0;
            // Every second row and column is read, about a quarter of the pixels: the span 3 to 6
            // reads columns 3 and 5.
            for (int fy = fy0; fy < fy1; fy += 2)
                for (int fx = fx0; fx < fx1; fx += 2, ++n) {
                    const engine::Rgba& t = from.At(fx, fy);
                    r += t.r;
                    g += t.g;
                    b += t.b;
                }
            sheet.At(atX + x, atY + y) = {static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n), 255};
        }
}

// White glyphs of the caption laid onto the sheet.
void Caption(engine::Texture& sheet, const std::string& words, int atX, int atY, int maxWidth) {
    auto* renderer = engine::Engine::Current().Service<engine::TextRenderer>();
    if (!renderer) return;
    engine::TexturePtr glyphs = renderer->Render(gamescenes::ContentPath("fonts/DejaVuSans.ttf"), 22, words, 0);
    if (!glyphs) return;
    // Glyphs are cut at the thumbnail's width and at the sheet's edges, so a long name neither
    // runs into the next cell nor writes outside the sheet.
    for (int y = 0; y < glyphs->height && atY + y < sheet.height; ++y)
        for (int x = 0; x < glyphs->width && x < maxWidth && atX + x < sheet.width; ++x) {
            // Coverage mixes the sheet's colour towards white: a channel of 40 under alpha 128
            // becomes (40 * 127 + 255 * 128) / 255 = 147.
            const unsigned a = glyphs->At(x, y).a;
            engine::Rgba& t = sheet.At(atX + x, atY + y);
            t.r = static_cast<uint8_t>((t.r * (255 - a) + 255 * a) / 255);
            t.g = static_cast<uint8_t>((t.g * (255 - a) + 255 * a) / 255);
            t.b = static_cast<uint8_t>((t.b * (255 - a) + 255 * a) / 255);
        }
}

// A checkpoint kept for the contact sheet. The frame is held here because the sheet is made after
// the game that drew it is gone.
struct Shot {
    std::string name;
    engine::TexturePtr frame;
    bool failed = false;
};

// The screens of one size side by side, six to a row, each named under its picture; a red edge
// marks a screen that broke a rule.
bool WriteContactSheet(const std::vector<Shot>& shots, ScreenSize size, const std::string& path, std::string& error) {
    if (shots.empty()) return true;
    constexpr int kColumns = 6;
    const int thumbW = 300;
    // Keeps the screen's proportions: 1080x1920 gives 300 * 1920 / 1080 = 533 rows.
    const int thumbH = thumbW * size.height / size.width;
    const int cellW = thumbW + 20, cellH = thumbH + 50;
    // Rounds up, so seven shots take (7 + 5) / 6 = 2 rows. With 320x583 cells the sheet is then
    // 1940x1186; fewer than six shots make it narrower.
    const int rows = (static_cast<int>(shots.size()) + kColumns - 1) / kColumns;
    engine::Texture sheet(cellW * std::min<int>(kColumns, static_cast<int>(shots.size())) + 20, cellH * rows + 20,
                          engine::Rgba{40, 40, 46, 255});
    for (size_t i = 0; i < shots.size(); ++i) {
        const int x = 20 + static_cast<int>(i % kColumns) * cellW, y = 20 + static_cast<int>(i / kColumns) * cellH;
        // The edge is a filled red block reaching 4 pixels past the picture on each side, so it
        // must be laid before the thumbnail that covers its middle. The 20 pixel margins keep it
        // inside the sheet.
        if (shots[i].failed)
            for (int yy = y - 4; yy < y + thumbH + 4; ++yy)
                for (int xx = x - 4; xx < x + thumbW + 4; ++xx) sheet.At(xx, yy) = {220, 40, 40, 255};
        if (shots[i].frame) Shrink(*shots[i].frame, sheet, x, y, thumbW, thumbH);
        Caption(sheet, shots[i].name, x, y + thumbH + 10, thumbW);
    }
    auto* loader = engine::Engine::Current().Service<engine::ImageLoader>();
    if (!loader) {
        error = "no picture writer to write " + path;
        return false;
    }
    std::error_code ec;
    fs::remove(path, ec);  // a check's sheet is written anew each run
    return loader->SavePng(sheet, path, error);
}

// An empty list of names asks for everything.
bool Wanted(const std::vector<std::string>& names, const std::string& name) {
    return names.empty() || std::find(names.begin(), names.end(), name) != names.end();
}

// The store's write lock taken by a connection of its own, as a second copy of the game open on
// the same folder would hold it: readers go on, every write of the game fails as busy.
class HeldStoreLock {
public:
    bool Take(const fs::path& saveDir, std::string& error) {
        const std::string path = (saveDir / "store.db").string();
        // The open flags do not create a file, so the store must exist before the lock is taken.
        // BEGIN IMMEDIATE claims the write lock at once, where a plain BEGIN would wait for the
        // first write.
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = "cannot hold the write lock of " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
            return false;
        }
        return true;
    }
    // Runs after a failed Take as well: SQLite usually hands back a connection even when opening
    // fails, and it still has to be closed. The transaction wrote nothing, so the rollback only
    // gives up the lock.
    ~HeldStoreLock() {
        if (!db) return;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

private:
    sqlite3* db = nullptr;
};

// One walk at one size: its record seeded into a fresh store, then played a command at a time,
// each checkpoint read and kept.
void PlayWalk(const ScreenWalk& walk, const ScreensOptions& options, ScreensResult& result, std::vector<Shot>& shots,
              const std::function<void(const std::string&)>& progress) {
    const std::string where = "walk " + walk.name;
    std::string error;
    auto script = ParseScript(walk.script, walk.name, error);
    if (!script) {
        result.errors.push_back(where + ": " + error);
        return;
    }
    // The process id keeps two checks running at once out of each other's stores; the size and
    // walk name separate the walks within one run.
    const fs::path saveDir = fs::path(options.workDir.empty() ? fs::temp_directory_path().string() : options.workDir) /
                             ("gravecare-screens-" + std::to_string(::getpid()) + "-" + result.size.Name() + "-" + walk.name);
    std::error_code ec;
    fs::remove_all(saveDir, ec);
    fs::create_directories(saveDir, ec);
    if (!SeedRecordFromText(walk.script, walk.name, saveDir.string(), error)) {
        result.errors.push_back(where + ": " + error);
        return;
    }
    // Taken after the seeding, which has to write to the store itself, and declared outside the
    // game's block so that the lock outlasts the game, including any saving done as it shuts down.
    HeldStoreLock lock;
    if (walk.storeHeldElsewhere && !lock.Take(saveDir, error)) {
        result.errors.push_back(where + ": " + error);
        return;
    }
    // No seed is given, so the game falls back on its fixed one and a walk meets the same random
    // sequence on each run.
    RunOptions run;
    run.saveDir = saveDir.string();
    run.quiet = true;
    run.screenSize = engine::ScreenSize{result.size.width, result.size.height};
    run.safeInsets = options.safeInsets;
    {
        GameApp game(run);
        if (std::string started = game.Start(GameApp::Display::Headless); !started.empty()) {
            result.errors.push_back(where + ": " + started);
            return;
        }
        const fs::path folder = fs::path(options.outDir) / result.size.Name();
        if (!options.outDir.empty()) fs::create_directories(folder, ec);
        for (const ScriptCommand& command : script->commands) {
            // Each other command runs as a script of its own on the same game, so a finger held
            // down stays down for the next one. Only checkpoints at the top level are read here;
            // one inside a while block goes to the game and lands in its report instead.
            if (command.kind != ScriptCommand::Kind::Checkpoint) {
                if (std::string stopped = game.RunScript(Script{{command}}); !stopped.empty()) {
                    result.errors.push_back(where + ": " + stopped);
                    // Later commands count on this one having worked, so the walk ends here.
                    // Screens already read stay in the result.
                    break;
                }
                continue;
            }
            // The walk plays on past a screen nobody asked for, since later ones are reached
            // through it.
            if (!Wanted(options.screens, command.text)) continue;
            engine::Backend* display = game.display();
            const engine::DrawList& list = engine::RenderSystem::Get().BuildFrame();
            // No game step runs between the two drawings, so the pictures differ only by the
            // texts. The full one comes last because the screenshot below writes what was
            // presented last.
            display->Present(engine::WithoutTexts(list));
            engine::TexturePtr bare = display->CaptureFrame();
            display->Present(list);
            engine::TexturePtr frame = display->CaptureFrame();
            if (!bare || !frame) {
                result.errors.push_back(where + ": no frame drawn at " + command.text);
                break;
            }
            // Problems pile up over all walks of the size; the count before the check tells which
            // belong to this screen.
            const size_t before = result.problems.size();
            for (engine::LayoutProblem& p : engine::CheckLayout(list, *frame, *bare))
                result.problems.push_back({command.text, std::move(p)});
            result.screens.push_back(command.text);
            shots.push_back({command.text, frame, result.problems.size() != before});
            if (!options.outDir.empty()) {
                char number[8];
                // The number counts shots over all walks of this size, starting at 01, so two
                // screens whose names turn into the same word still get files of their own.
                std::snprintf(number, sizeof number, "%02zu-", shots.size());
                const std::string png = (folder / (number + FileWord(command.text) + ".png")).string();
                if (display->SaveScreenshot(png, error)) result.pictures.push_back(png);
                else result.errors.push_back(where + ": " + error);
            }
            if (progress)
                progress(result.size.Name() + " " + command.text + ": " +
                         (result.problems.size() == before ? "ok" : std::to_string(result.problems.size() - before) + " problems"));
        }
    }
    // Waits for the block above to end, when the game has closed its store.
    fs::remove_all(saveDir, ec);
}

}  // namespace

// Gives one result per size, in the order asked. Failures are recorded in that result and the
// remaining walks and sizes still run. The progress callback may be empty.
std::vector<ScreensResult> RunScreens(const ScreensOptions& options, const std::function<void(const std::string&)>& progress) {
    std::vector<ScreensResult> results;
    for (const ScreenSize& size : options.sizes) {
        ScreensResult result;
        result.size = size;
        result.available = ScreenSizeAvailable(size);
        if (!result.available) {
            results.push_back(std::move(result));
            continue;
        }
        std::vector<Shot> shots;
        // A caller's own walks replace the built-in ones rather than adding to them.
        for (const ScreenWalk& walk : options.ownWalks.empty() ? ScreenWalks() : options.ownWalks)
            if (Wanted(options.walks, walk.name)) PlayWalk(walk, options, result, shots, progress);
        // A screen asked for by name that no walk reached is a check that did not happen.
        for (const std::string& name : options.screens)
            if (std::find(result.screens.begin(), result.screens.end(), name) == result.screens.end())
                result.errors.push_back("no walk reached the screen \"" + name + "\"");
        // Captions and the PNG writer are looked up through the current engine, and each walk's
        // game took its engine with it, so the sheet needs another.
        if (!options.outDir.empty() && !shots.empty()) {
            // An engine of its own with the headless backend's text and picture services.
            engine::Engine engine;
            auto backend = engine::MakeHeadlessBackend();
            std::string error;
            if (!backend->Init(engine, error)) {
                result.errors.push_back("contact sheet: " + error);
            } else {
                const std::string sheet = (fs::path(options.outDir) / (size.Name() + "-sheet.png")).string();
                if (WriteContactSheet(shots, size, sheet, error)) result.pictures.push_back(sheet);
                else result.errors.push_back("contact sheet: " + error);
            }
        }
        results.push_back(std::move(result));
    }
    return results;
}

}  // namespace app
