// The layout check of the game's own screens, played headless at each screen size a player may
// have: every screen the walks reach must read well, or the test names the screen, the element
// and the rule. Sizes this build cannot draw are skipped, said so by name.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>
#include <unistd.h>
#include "app/ScreensCheck.h"

namespace {

// A screen a player may have: its size and the edges a notch and a gesture bar take. The
// 1170x2532 phone is always notched (47 and 34 points at three pixels a point).
struct Shape {
    app::ScreenSize size;
    engine::SafeInsets insets{};
    std::string Name() const {
        return size.Name() + (insets.left || insets.top || insets.right || insets.bottom ? "_notched" : "");
    }
};
// Shapes print by name in the test list.
void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.Name(); }

const Shape kShapes[] = {{{1080, 1920}}, {{1080, 2400}}, {{1170, 2532}, {0, 141, 0, 102}}, {{1536, 2048}}, {{1920, 1080}}};

// The screens read at every size: each kind a player meets (the play band with its choices and
// lists, a decoration step, the finish, unlock and bonus frames, the quiz both ways, the menu,
// settings, the ads and the popups, the enlarged picture, a cleaning step's auto-clean and skip buttons, the menu once every grave
// is clean, a list purchase and a save that fails). The decoration strips are read by `gravecare screens`.
const std::vector<std::string> kScreens = {
    "level-start", "scrape-choices", "scrape-list", "rewarded-video", "interstitial", "brush-choices", "brush-list",
    "water-choices", "water-list", "finish", "finish-rewarded", "rate-us", "unlock", "unlock-offer", "bonus-bar",
    "quiz", "quiz-wrong", "quiz-right", "menu-page-1", "menu-page-2", "settings", "popup-not-enough-karma",
    "popup-no-video", "popup-list-not-enough-karma", "special-item-step", "flower-step", "flower-picked",
    "candle-step", "flower-step-level9", "popup-item-bought", "picture-enlarged", "auto-clean", "skip-button", "all-cleaned-menu",
    "list-item-bought", "save-failed"};

// What the game's screens are still being brought up to: a rule, the end of an element's path and
// a screen (each empty: any). What matches is printed, not failed; an entry leaves this list once
// every screen at every size here passes it.
struct StillToMend {
    const char* rule;
    const char* element;
    const char* screen;
};
// Every screen passes every rule now: the list is empty, and a new entry needs a reason beside it.
const std::vector<StillToMend> kStillToMend = {};

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool StillBeingMended(const app::ScreenProblem& p) {
    for (const StillToMend& m : kStillToMend)
        if ((!*m.rule || p.problem.rule == m.rule) && EndsWith(p.problem.path, m.element) && (!*m.screen || p.screen == m.screen))
            return true;
    return false;
}

class Screens : public ::testing::TestWithParam<Shape> {};

}  // namespace

TEST_P(Screens, EveryScreenReadsWell) {
    const app::ScreenSize size = GetParam().size;
    if (!app::ScreenSizeAvailable(size)) GTEST_SKIP() << size.Name() << " is not available in this build";
    app::ScreensOptions options;
    options.sizes = {size};
    options.safeInsets = GetParam().insets;
    options.screens = kScreens;
    options.workDir = std::filesystem::temp_directory_path().string();
    const auto results = app::RunScreens(options);
    ASSERT_EQ(results.size(), 1u);
    const app::ScreensResult& r = results[0];
    for (const std::string& e : r.errors) ADD_FAILURE() << "a walk stopped: " << e;
    for (const app::ScreenProblem& p : r.problems) {
        if (StillBeingMended(p)) std::cout << "to mend: " << app::Describe(r, p) << "\n";
        else ADD_FAILURE() << app::Describe(r, p);
    }
    // A walk that went another way would read fewer screens and pass: each one asked for is there.
    for (const std::string& name : options.screens)
        EXPECT_NE(std::find(r.screens.begin(), r.screens.end(), name), r.screens.end()) << name << " was not reached";
}

INSTANTIATE_TEST_SUITE_P(AtEachSize, Screens, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return "s" + info.param.Name(); });

TEST(ScreenSizes, ReadsTheListAndRefusesWhatIsNoSize) {
    std::string error;
    auto sizes = app::ParseScreenSizes("1080x1920,1920x1080,1080x1920", error);
    ASSERT_TRUE(sizes) << error;
    EXPECT_EQ(*sizes, (std::vector<app::ScreenSize>{{1080, 1920}, {1920, 1080}})) << "a size named twice is read once";
    for (const char* bad : {"", "1080", "1080x", "x1920", "1080x1920x3", "1080*1920", "10x1920", "1080x99999"}) {
        SCOPED_TRACE(bad);
        error.clear();
        EXPECT_FALSE(app::ParseScreenSizes(bad, error));
        EXPECT_NE(error, "");
    }
}
