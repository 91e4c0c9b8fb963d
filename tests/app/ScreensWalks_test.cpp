// The layout check's own faults: a walk of one's own that could check nothing, or whose record
// line is refused, is an error that leaves no store behind, and a screen of any shape makes a
// contact sheet of a bounded size.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include "app/ScreensCheck.h"

namespace fs = std::filesystem;

namespace {

fs::path FreshDir(const char* name) {
    const fs::path dir = fs::temp_directory_path() / ("gravecare-walks-" + std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

bool Mentions(const std::vector<std::string>& errors, const std::string& words) {
    for (const std::string& e : errors)
        if (e.find(words) != std::string::npos) return true;
    return false;
}

// A PNG's width and height, from its header.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const auto word = [&](int at) {
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 | uint32_t(header[at + 2]) << 8 | header[at + 3];
    };
    return {word(16), word(20)};
}

}  // namespace

TEST(ScreensWalks, AWalkThatChecksNothingOrCannotSeedItsRecordFailsAndLeavesNoStore) {
    const struct {
        const char* name;
        const char* script;
        const char* error;
    } walks[] = {
        {"no-screens", "wait 1\nframes 3\n", "no checkpoint line"},
        {"screens-only-in-a-block", "while Nowhere 1\n  checkpoint hidden\nend\n", "no checkpoint line"},
        {"bad-record", "# record: karmaPts=lots\ncheckpoint start\n", "bad-record:1:"},
    };
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.name);
        const fs::path work = FreshDir("work");
        app::ScreensOptions options;
        options.workDir = work.string();
        options.ownWalks = {{walk.name, walk.script}};
        const auto results = app::RunScreens(options);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(Mentions(results[0].errors, walk.error)) << (results[0].errors.empty() ? "" : results[0].errors[0]);
        EXPECT_TRUE(results[0].screens.empty());
        EXPECT_TRUE(fs::is_empty(work)) << "the walk's store is gone with it";
        fs::remove_all(work);
    }
}

TEST(ScreensWalks, AScreenOfAnyShapeMakesABoundedContactSheet) {
    const fs::path out = FreshDir("sheet");
    app::ScreensOptions options;
    options.sizes = {{16, 16384}, {1080, 1920}};
    options.screens = {"level-start"};
    options.outDir = out.string();
    options.workDir = out.string();
    const auto results = app::RunScreens(options);
    ASSERT_EQ(results.size(), 2u);
    for (const app::ScreensResult& r : results) {
        SCOPED_TRACE(r.size.Name());
        // How far a walk gets on a screen 16 pixels wide is not this test's question.
        ASSERT_EQ(r.screens, std::vector<std::string>{"level-start"});
        const fs::path sheet = out / (r.size.Name() + "-sheet.png");
        ASSERT_TRUE(fs::exists(sheet));
        const auto [w, h] = PngSize(sheet);
        EXPECT_EQ(w, 340u) << "one thumbnail of 300 pixels and the edges";
        EXPECT_LE(h, 800u + 70u) << "a thumbnail at most 800 pixels tall";
        EXPECT_GE(h, 100u);
    }
    EXPECT_EQ(PngSize(out / "1080x1920-sheet.png").second, 533u + 70u) << "a phone's thumbnail as it always was";
    fs::remove_all(out);
}
