// Grave inscriptions: the repository's list reads entry by entry, bad entries are named with file,
// entry and field, carving changes the plaque and nothing else (gilded on a dark stone), and each
// line is drawn at about the size it is carved at (the text renderer keeps what it drew).
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <set>
#include "engine/core/Engine.h"
#include "engine/render/TextRenderer.h"
#include "game/cleaning/CleaningRig.h"
#include "game/cleaning/GraveEngraving.h"

using namespace engine;

namespace {

// Every line renders as a solid block, so a carve's reach is exact.
struct BlockText : TextRenderer {
    // The block's width follows the byte count, not the glyphs: the 7 bytes of "At rest" at
    // pixelSize 20 give 7 * 20 / 2 = 70 by 20 texels. Font and wrap are ignored, so no font file
    // has to exist.
    TexturePtr Render(const std::string&, int pixelSize, const std::string& utf8, int) override {
        return std::make_shared<Texture>(static_cast<int>(utf8.size()) * pixelSize / 2, pixelSize, Rgba{255, 255, 255, 255});
    }
};

// Remembers the size of every line it draws.
struct SizedText : BlockText {
    // In call order, one entry per Render call.
    std::vector<int> heights;
    TexturePtr Render(const std::string& font, int pixelSize, const std::string& utf8, int wrap) override {
        heights.push_back(pixelSize);
        return BlockText::Render(font, pixelSize, utf8, wrap);
    }
};

// The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
// before the path is handed out. A file of the same name is overwritten.
std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path) << text;
    return path;
}

}  // namespace

TEST(GraveEngraving, TheRepositoryListHasAnInventedNameForEveryGrave) {
    const std::string path = std::string(GC_CONTENT_DIR) + "/" + kEngravingsFile;
    std::set<std::string> names;
    GraveEngraving e;
    std::string error;
    int count = 0;
    // Any failure ends the loop, so a malformed entry would stop it as surely as the list's end.
    // The check on the error text after the loop tells the two apart: with 40 good entries it must
    // name engravings[40].
    while (LoadGraveEngraving(path, count, e, error)) {
        EXPECT_NE(e.name.find(' '), std::string::npos) << e.name << ": a first name and a surname";
        EXPECT_FALSE(e.dates.empty() || e.line.empty()) << e.name;
        EXPECT_TRUE(names.insert(e.name).second) << e.name << " is carved twice";
        ++count;
    }
    EXPECT_GE(count, 40);
    EXPECT_NE(error.find("engravings[" + std::to_string(count) + "]: there is no such entry"), std::string::npos) << error;
}

TEST(GraveEngraving, BadFilesNameTheirEntryAndField) {
    // The entry has no "line", the field the error must name.
    const std::string list = WriteFile("gc_engr.json", R"({"engravings": [{"name": "A B", "dates": "1900"}]})");
    // The plaque is left, top, right, bottom as fractions of the picture, so this one has its
    // right edge (0.2) left of its left edge (0.5).
    const std::string notes = WriteFile("gc_notes.json", R"({"plaque": [0.5, 0.1, 0.2, 0.3]})");
    GraveEngraving e;
    glm::vec4 plaque;
    std::string error;
    EXPECT_FALSE(LoadGraveEngraving(list, 0, e, error));
    EXPECT_NE(error.find("gc_engr.json: engravings[0].line: must be a text"), std::string::npos) << error;
    EXPECT_FALSE(LoadGraveEngraving("/nonexistent/e.json", 0, e, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
    EXPECT_FALSE(LoadGravePlaque(notes, plaque, error));
    EXPECT_NE(error.find("gc_notes.json: plaque: "), std::string::npos) << error;
}

TEST(GraveEngraving, CarvesInsideThePlaqueOnly) {
    Engine engine;
    // Carving is given no renderer; it finds the one registered with the current engine.
    engine.MakeCurrent();
    const glm::vec4 plaque{0.25f, 0.25f, 0.75f, 0.5f};
    const GraveEngraving text{"Ada Mossbottle", "1900 - 1980", "At rest"};
    // Without a text renderer the stone stays blank.
    Texture blank(128, 128, Rgba{200, 200, 200, 255});
    CarveGraveEngraving(blank, plaque, text, "font.ttf");
    // The middle of the plaque: x from 32 to 96, y from 32 to 64.
    EXPECT_EQ(blank.At(64, 48), (Rgba{200, 200, 200, 255}));

    engine.AddService(std::make_unique<BlockText>());
    // One stone for each way of carving. On grey 200 a carved texel has blue below 100; on grey 30
    // its red exceeds its blue by more than 40, which bare grey never does.
    for (uint8_t grey : {uint8_t{200}, uint8_t{30}}) {
        Texture stone(128, 128, Rgba{grey, grey, grey, 255});
        CarveGraveEngraving(stone, plaque, text, "font.ttf");
        int carved = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const Rgba c = stone.At(x, y);
                const bool inPlaque = x >= 32 && x < 96 && y >= 32 && y < 64;
                if (!inPlaque) {
                    // ASSERT leaves the test at the first stray texel instead of reporting
                    // thousands.
                    ASSERT_EQ(c, (Rgba{grey, grey, grey, 255})) << "at " << x << "," << y;
                } else if (grey > 100 ? c.b < grey / 2 : c.r > c.b + 40) {
                    ++carved;  // light stone: dark grooves; dark stone: gold letters
                }
            }
        // The cast prints the grey as a number; a uint8_t would be streamed as a character.
        EXPECT_GT(carved, 200) << "stone " << int(grey);
    }
}

TEST(GraveEngraving, DrawsEachLineNoLargerThanItIsCarved) {
    Engine engine;
    engine.MakeCurrent();
    // The engine owns the renderer, so this pointer is good only while the engine lives.
    auto* text = static_cast<SizedText*>(engine.AddService(std::make_unique<SizedText>()));
    Texture stone(1024, 1024, Rgba{200, 200, 200, 255});
    const glm::vec4 plaque{0.2f, 0.2f, 0.8f, 0.6f};  // 410 texels high
    CarveGraveEngraving(stone, plaque, {"Ada Mossbottle", "1900 - 1980", "At rest"}, "font.ttf");
    // Must hold before the loop below indexes four heights.
    ASSERT_EQ(text->heights.size(), 4u);
    // The name, the tallest line, takes 22 % of the plaque's height.
    for (size_t i = 0; i < 4; ++i) EXPECT_LE(text->heights[i], 0.22f * 410.0f + 1.0f) << "line " << i;
}

TEST(GraveLookCheck, EveryShapeAndStoneIsThereAndGapsAreNamed) {
    std::string error;
    for (const std::string& shape : GraveShapes())
        for (const std::string& stone : GraveStones()) {
            CleaningLevel level;
            level.file = "levels/x.json";
            level.look = {shape, stone, 43, 1, "art/backgrounds/churchyard_snow.png"};
            const auto problems = CheckGraveLook(level, GC_CONTENT_DIR);
            // The message is evaluated only on failure, so front() is never called on an empty
            // list.
            EXPECT_TRUE(problems.empty()) << problems.front();
        }

    // A content folder without the generated graves, and an engraving past the list's end.
    const std::string dir = (std::filesystem::temp_directory_path() / "gc_no_graves").string();
    std::filesystem::create_directories(dir + "/graves");
    // With an empty list even engraving 0 is past the end.
    std::ofstream(dir + "/graves/engravings.json") << R"({"engravings": []})";
    setenv("GRAVECARE_GENERATED", dir.c_str(), 1);
    CleaningLevel level;
    level.file = "levels/x.json";
    level.look = {"cross", "blackGranite", 0, 0, "art/backgrounds/moon.png"};
    const auto problems = CheckGraveLook(level, dir);
    // Cleared before the assertions, because a failing ASSERT returns at once and would leave the
    // variable set for later tests in this process.
    unsetenv("GRAVECARE_GENERATED");
    // Beginnings of the messages in the order they must come; the last two stop after the field,
    // leaving the wording open.
    const char* expected[] = {"levels/x.json: graveLook.backdrop: art/backgrounds/moon.png is missing","levels/x.json: graveLook.shape: models/graves/cross.obj is missing",
                              "levels/x.json: graveLook.stone: art/graves/cross_blackGranite_clean.png is missing",
                              "levels/x.json: graveLook.stone: art/graves/cross_blackGranite_wet.png is missing",
                              "levels/x.json: graveLook.shape: ", "levels/x.json: graveLook.engraving: "};
    ASSERT_EQ(problems.size(), std::size(expected));
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    for (size_t i = 0; i < problems.size(); ++i) EXPECT_EQ(problems[i].rfind(expected[i], 0), 0u) << problems[i];
}
