// A first level dressed as each headstone shape (its stone, inscription, seeded dirt and the
// snowy churchyard) builds from the graves the build draws and is washed to its finish by the
// example sweep: every shape's dirt lies where the hose reaches and the bar can fill.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <nlohmann/json.hpp>
#include "tests/app/ExampleRun.h"

namespace {

namespace fs = std::filesystem;

// A content folder that is the repository's but for the first level's grave look.
std::string ContentWithLook(const std::string& shape, const std::string& stone) {
    const fs::path dir = fs::temp_directory_path() / ("gc_look_" + shape + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "levels");
    for (const auto& entry : fs::directory_iterator(GC_CONTENT_DIR))
        if (entry.path().filename() != "levels") fs::create_symlink(entry.path(), dir / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(fs::path(GC_CONTENT_DIR) / "levels"))
        fs::copy_file(entry.path(), dir / "levels" / entry.path().filename());
    std::ifstream in(dir / "levels" / "level01.json");
    nlohmann::json level = nlohmann::json::parse(in);
    for (auto& layer : level["layers"]) layer.erase("mask");  // masks fit only the old model
    level["graveLook"] = {{"shape", shape}, {"stone", stone}, {"engraving", 5}, {"dirtSeed", 17},
                          {"backdrop", "art/backgrounds/churchyard_snow.png"}};
    std::ofstream(dir / "levels" / "level01.json") << level.dump(1);
    return dir.string();
}

struct LookCase {
    const char* shape;
    const char* stone;
};

// A failing case names its grave, not the bytes of two pointers.
void PrintTo(const LookCase& c, std::ostream* out) { *out << c.shape << " in " << c.stone; }

class GraveLookLevel : public ::testing::TestWithParam<LookCase> {};

}  // namespace

TEST_P(GraveLookLevel, IsWashedToItsFinish) {
    const std::string content = ContentWithLook(GetParam().shape, GetParam().stone);
    setenv("GRAVECARE_CONTENT", content.c_str(), 1);
    std::string failure;
    const auto report = RunExample("scripts/examples/clean-level-1.txt", std::string("look-") + GetParam().shape, &failure);
    unsetenv("GRAVECARE_CONTENT");
    ASSERT_TRUE(failure.empty()) << failure;
    bool finished = false;
    for (const auto& e : report["events"]) finished = finished || e["call"] == "MissionCompleted";
    EXPECT_TRUE(finished) << GetParam().shape << " was not washed to its finish";
    for (const auto& line : report["log"]) {
        const std::string text = line.get<std::string>();
        EXPECT_EQ(text.find("CleaningRig"), std::string::npos) << text;
    }
    fs::remove_all(content);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GraveLookLevel,
                         ::testing::Values(LookCase{"rounded", "greyGranite"}, LookCase{"gothic", "whiteMarble"},
                                           LookCase{"slab", "redSandstone"}, LookCase{"cross", "blackGranite"},
                                           LookCase{"obelisk", "blackGranite"}, LookCase{"double", "whiteMarble"}),
                         [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.shape); });
