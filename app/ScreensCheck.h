// The layout check of every screen a player meets: walks through the game headless, as scripts
// do, stops at each screen, reads its interface with engine::CheckLayout and keeps a picture of
// it, at each screen size asked for, with one contact sheet per size. App layer.
//   gravecare screens --out DIR --sizes 1080x1920,1080x2400
// The walks are scripts of the headless runner whose first line names the starting record and
// whose `checkpoint NAME` lines are the screens.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "engine/screen/Screen.h"
#include "engine/ui/LayoutCheck.h"

namespace app {

struct ScreenSize {
    int width = 1080;
    int height = 1920;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
    bool operator==(const ScreenSize&) const = default;
};

// "1080x1920,1920x1080" as sizes; nothing with error set on a bad entry.
std::optional<std::vector<ScreenSize>> ParseScreenSizes(const std::string& text, std::string& error);
// Whether this build can draw the headless frame at that size.
bool ScreenSizeAvailable(ScreenSize size);

// One walk: a script (its first line may name the starting record) with a checkpoint per screen.
struct ScreenWalk {
    std::string name;
    std::string script;
    // Another program holds the store's write lock all the walk long (a second copy of the game
    // open on the same save folder): the record reads, and every save fails as busy.
    bool storeHeldElsewhere = false;
};
const std::vector<ScreenWalk>& ScreenWalks();

struct ScreenProblem {
    std::string screen;  // the checkpoint's name
    engine::LayoutProblem problem;
};

struct ScreensOptions {
    std::vector<ScreenSize> sizes{ScreenSize{}};
    std::string outDir;               // empty: no pictures are written
    std::vector<std::string> walks;   // empty: every walk
    std::vector<ScreenWalk> ownWalks; // when given, these instead of the game's walks
    std::vector<std::string> screens; // empty: every screen of the walks
    std::string workDir;              // where each walk's player store goes (a fresh folder per walk)
    engine::SafeInsets safeInsets;    // at every size: the edges a notch or gesture bar takes
};

struct ScreensResult {
    ScreenSize size;
    bool available = true;
    std::vector<std::string> screens;      // the screens read, in order
    std::vector<ScreenProblem> problems;
    std::vector<std::string> errors;       // a walk that could not be played to its end
    std::vector<std::string> pictures;     // files written
};

// Plays the walks at each size. progress (when set) hears one line per screen.
std::vector<ScreensResult> RunScreens(const ScreensOptions& options,
                                      const std::function<void(const std::string&)>& progress = {});

// One line for a problem: "SIZE SCREEN: PATH: RULE (DETAIL)".
std::string Describe(const ScreensResult& result, const ScreenProblem& problem);

}  // namespace app
